// The session's side of the lower modules' hooks: it listens to the engine, the dialog toolkit and
// the choosers, and tells the session's observers each thing as a typed event. Internal to
// KEPSessionObservers, which installs it while it has an observer: an unobserved session costs the
// lower modules one branch on a null listener per thing that happens.
#pragma once

#include "KEPChooserListener.h"
#include "KEPDialogListener.h"
#include "KEPEngineListener.h"
#include "KEPSessionObservers.h"

class KEPSessionObservers::Publisher final : public KEPEngineListener,
                                             public KEPDialogListener,
                                             public KEPChooserListener {
 public:
  explicit Publisher(const KEPSessionObservers& observers) : _observers(observers) {}

  void CommandStarted(const KEPCommand& command) override;
  void CommandSuspended(const KEPCommand& command) override;
  void CommandResumed(const KEPCommand& command) override;
  void CommandEnded(const KEPCommand& command) override;
  void HookNoted(const KEPCommand& command, const std::string& hook,
                 const std::vector<std::string>& args) override;
  void PickOffered(const KEPPathElement& path, const KEPDialogAgent* taker) override;
  void StateEntered(const KEPStateCommand& command, const KEPDialogState& state) override;

  void DialogShown(const KEPDialog& dialog) override;
  void DialogHidden(const KEPDialog& dialog) override;
  void FieldChanged(const KEPDialogField& field, const std::string& before) override;

  void ChooserShown(const KEPIPLMChooser& chooser) override;
  void ChooserHidden(const KEPIPLMChooser& chooser) override;
  void ChooserClosed(const KEPIPLMChooser& chooser) override;

 private:
  const KEPSessionObservers& _observers;
};
