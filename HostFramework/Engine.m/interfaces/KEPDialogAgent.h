// KEPDialogAgent: an agent of a state command. It gets a value when a sender it listens to sends
// the notification it accepts (or, for path-element agents, when the user picks). Transitions test
// that value with IsOutputSetCondition.
//
// The value stays until InitializeAcquisition, or until the end of an event in which the agent was
// valued and no transition of its command's current state fired: the engine then clears it through
// ResetAcquisition, its internal path.
#pragma once

#include "KEPCommand.h"
#include "KEPEngineTypes.h"
#include "KEPHostFramework_export.h"

class KEPPathElementAgent;

class KEPHOST_API KEPDialogAgent : public KEPCommand {
  KEPDeclareClass;

 public:
  explicit KEPDialogAgent(const KEPString& name, KEPDlgEngBehavior behavior = 0,
                          KEPCommandMode mode = KEPCommandModeUndefined);
  KEPDialogAgent(const KEPDialogAgent& other);
  ~KEPDialogAgent() override;

  /// The agent gets a value whenever `sender` sends `notification`.
  void AcceptOnNotify(KEPCommand* sender, KEPNotification* notification);
  /// Ready to acquire again: the value is cleared.
  virtual void InitializeAcquisition();
  /// Replaces the behaviour word (see KEPEngineTypes.h for the bits the engine reads).
  void SetBehavior(KEPDlgEngBehavior behavior);
  KEPDlgEngBehavior GetBehavior() const { return _behavior; }
  /// 0: off. On a state command, a transition to no state then restarts at the initial state
  /// instead of ending the command.
  void SetRepeatMode(int mode);
  int GetRepeatMode() const { return _repeatMode; }

  int IsOutputSet() const { return _valued ? 1 : 0; }
  /// How many agents are valued now, in the whole process: none, and a guard that needs an agent
  /// valued cannot hold.
  static unsigned ValuedAgents() { return _valuedAgents; }
  /// The notification that valued the agent last, or null.
  KEPNotification* GetValuedNotification() const { return _pValuedBy; }

  // --- Engine side -----------------------------------------------------------------------------
  /// Values the agent as if `notification` had come (also the tests' seam for direct valuing).
  void ValueFromNotification(KEPNotification* notification);
  /// Clears the value without a journal line (the engine's re-arming).
  virtual void ResetAcquisition();
  /// The agent as a path-element agent, or null (the engine's kind test, as AsStateCommand).
  virtual KEPPathElementAgent* AsPathElementAgent() { return nullptr; }

 protected:
  /// For subclasses, which write their own construction line.
  struct QuietConstruction {};
  KEPDialogAgent(QuietConstruction, const KEPString& name, KEPDlgEngBehavior behavior,
                 KEPCommandMode mode);
  void SetValued(bool valued);

 private:
  KEPDlgEngBehavior _behavior;
  int _repeatMode = 0;
  static unsigned _valuedAgents;  // the agents whose _valued is set

  bool _valued = false;
  KEPNotification* _pValuedBy = nullptr;
};
