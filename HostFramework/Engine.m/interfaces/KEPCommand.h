// KEPCommand: the unit of interaction of the engine. Dialogs, widgets and agents are commands too.
//
// Ownership: a command started by the engine (KEPCommandEngine::Start) is held by the engine,
// which took over the creator's reference; its RequestDelayedDestruction ends it, once, and the
// engine gives its reference back at the end of the event. For any other command (an agent, a
// dialog, a box) each RequestDelayedDestruction gives back one reference at the end of the event.
// A request made from inside the object's own destructor is ignored.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPEngineTypes.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"
#include "KEPString.h"

class KEPNotification;
class KEPCommand;
class KEPStateCommand;

/// A notification handler: sender, notification, the data given at subscription.
using KEPCommandMethod = void (KEPCommand::*)(KEPCommand* sender, KEPNotification* notification,
                                              void* data);
/// Identifies a subscription; 0 when none was made.
using KEPCallbackId = unsigned long;

class KEPHOST_API KEPCommand : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  explicit KEPCommand(const KEPString& name = KEPString(),
                      KEPCommandMode mode = KEPCommandModeExclusive);
  /// Copies the name and the mode; the copy has no father and no subscriptions.
  KEPCommand(const KEPCommand& other);
  KEPCommand& operator=(const KEPCommand& other);
  ~KEPCommand() override;

  /// Called by the engine when it starts (or resumes) the command.
  virtual KEPStatusChangeRC Activate(KEPCommand* fromClient, KEPNotification* notification);
  /// Called by the engine when another command takes over; the default only suspends.
  virtual KEPStatusChangeRC Desactivate(KEPCommand* fromClient, KEPNotification* notification);
  /// Called by the engine to cancel the command; the default requests its delayed destruction.
  virtual KEPStatusChangeRC Cancel(KEPCommand* fromClient, KEPNotification* notification);

  /// Destroyed later, never during the call (see the class comment).
  virtual void RequestDelayedDestruction();

  /// Runs `handler` on this command whenever `sender` sends `notification`.
  KEPCallbackId AddAnalyseNotificationCB(KEPCommand* sender, KEPNotification* notification,
                                         KEPCommandMethod handler, void* data);
  /// Sends a notification: subscribed handlers run, accepting agents get a value.
  void SendNotification(KEPNotification* notification);

  /// Records the father: the child's events reach it. Confers no ownership.
  void SetFather(KEPCommand* father);
  KEPCommand* GetFather() const { return _pFather; }

  /// A copy of the command's name.
  KEPString GetName() const;
  /// The name, without a journal line (for the engine, the session and tools).
  const KEPString& Name() const { return _name; }
  KEPCommandMode GetMode() const { return _mode; }

  std::string JournalName() const override;

  /// True once the engine's cancellation has ended this command: a session's cancellation, an
  /// exclusive command taking over, an exception out of its code, also when that happened from
  /// inside one of its own hooks (the hook started an exclusive command). What it changed has been
  /// taken back and its work is over: the library runs none of its hooks and shows nothing for it
  /// any more, and the product services refuse its changes. A command that asked for its own end
  /// is not cancelled. Not journalled: a reading of the engine's bookkeeping.
  bool IsCancelledByEngine() const { return _cancelledByEngine; }

  /// The command as a state command, or null: the engine's kind test on its event paths, cheaper
  /// than a dynamic_cast.
  virtual KEPStateCommand* AsStateCommand() { return nullptr; }

 private:
  KEPString _name;
  KEPCommandMode _mode;
  // Set by the engine while it holds the command (from Start until the command is destroyed), so
  // that asking whether an agent or a dialog is held, or whether a held command has ended, costs
  // no search; never copied.
  friend class KEPCommandEngine;
  bool _heldByEngine = false;
  bool _endedByEngine = false;
  // Ended while the engine's cancellation of it ran; set only at the end of a held command, and
  // cleared again by its start.
  bool _cancelledByEngine = false;
  KEPCommand* _pFather = nullptr;
};
