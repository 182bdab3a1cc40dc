// KEPEngineListener: what the command engine tells the one who installed it (the session) about
// the commands it runs. The engine calls each method once, at the moment the thing happens, inside
// the event that caused it; the objects passed are borrowed for the call only. Every method does
// nothing by default, so a listener overrides what it needs and a new method breaks no listener.
// A listener must not start, end or value anything from these calls: it observes.
#pragma once

#include <string>
#include <vector>
#include "KEPHostFramework_export.h"

class KEPCommand;
class KEPDialogAgent;
class KEPDialogState;
class KEPPathElement;
class KEPStateCommand;

class KEPHOST_API KEPEngineListener {
 public:
  virtual ~KEPEngineListener() = default;

  /// Started: after the journal line of the start, before the command builds its graph.
  virtual void CommandStarted(const KEPCommand& /*command*/) {}
  /// Suspended by a shared command, or by the session; resumed once nothing runs above it.
  virtual void CommandSuspended(const KEPCommand& /*command*/) {}
  virtual void CommandResumed(const KEPCommand& /*command*/) {}
  /// Ended: once per command, when it asks for its end or takes a transition to no state.
  virtual void CommandEnded(const KEPCommand& /*command*/) {}
  /// A client command said that one of its hooks ran, with what the hook received.
  virtual void HookNoted(const KEPCommand& /*command*/, const std::string& /*hook*/,
                         const std::vector<std::string>& /*args*/) {}
  /// A pick was made: `taker` is the agent of the active command that took it, or null when none
  /// did or no command waits for a pick.
  virtual void PickOffered(const KEPPathElement& /*path*/, const KEPDialogAgent* /*taker*/) {}
  /// A state command entered a state: its initial one on activation, or a transition's target.
  virtual void StateEntered(const KEPStateCommand& /*command*/, const KEPDialogState& /*state*/) {}
};
