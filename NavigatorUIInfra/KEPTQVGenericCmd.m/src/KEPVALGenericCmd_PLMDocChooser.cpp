#include "KEPVALGenericCmd_PLMDocChooser.h"

#include "KEPApplicationFrame.h"
#include "KEPDialogAgent.h"
#include "KEPDialogState.h"
#include "KEPDlgWindow.h"
#include "KEPIPLMChooser.h"
#include "KEPIPLMChooserFactory.h"
#include "KEPIntrusivePtr.h"
#include "KEPListPtrKEPBaseUnknown.h"
#include "KEPListValKEPIType_var.h"
#include "KEPPLMUIBasicServices.h"
#include "KEPRawCollint.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPVALGenericCmdSharing.h"
#include "KEPZPNNavOpenParameters.h"

KEPImplementClass(KEPVALGenericCmd_PLMDocChooser, TypeOfClass_Implementation, KEPStateCommand,
                  "KEPNull", "NavigatorUIInfra")

namespace {
constexpr KEPDlgEngBehavior kDialogAgentBehavior = 0x10;  // valued only by the notifications
constexpr int kAlternateOpenMode = 0x6000004;
constexpr int kDefaultOpenMode = 0x4880004;
constexpr int kOpenFlags = 0xC4;
constexpr int kShowChooser = 2;
constexpr int kHideChooser = 4;
}  // namespace

KEPVALGenericCmd_PLMDocChooser::KEPVALGenericCmd_PLMDocChooser(
    const KEPString& name, const KEPString& initialStateName, KEPDlgEngBehavior behavior,
    KEPCommandMode mode, unsigned char includeOptionOne, unsigned char alternateOpenMode)
    : KEPStateCommand(name, behavior, mode),
      _initialStateName(initialStateName),
      _includeOptionOne(includeOptionOne),
      _alternateOpenMode(alternateOpenMode),
      _pOKDlg(nullptr),
      _pCANCELDlg(nullptr),
      _pChooser(nullptr) {}

KEPVALGenericCmd_PLMDocChooser::KEPVALGenericCmd_PLMDocChooser(
    KEPVALGenericCmd_PLMDocChooser& other)
    : KEPStateCommand(other),
      _initialStateName(other._initialStateName),
      _includeOptionOne(other._includeOptionOne),
      _alternateOpenMode(other._alternateOpenMode),
      // Both holders end what they hold: each needs a reference of its own, so that the shared
      // objects are destroyed once, by the last holder.
      _pOKDlg(kep_valgeneric::Share(other._pOKDlg)),
      _pCANCELDlg(kep_valgeneric::Share(other._pCANCELDlg)),
      _pChooser(kep_valgeneric::Share(other._pChooser)) {}

KEPVALGenericCmd_PLMDocChooser::~KEPVALGenericCmd_PLMDocChooser() {
  kep_valgeneric::GiveBack(_pOKDlg);
  kep_valgeneric::GiveBack(_pCANCELDlg);
  if (_pChooser != nullptr) _pChooser->CloseChooser();
  kep_valgeneric::Release(_pChooser);
}

void KEPVALGenericCmd_PLMDocChooser::BuildGraph() {
  KEPDialogState* initialState = GetInitialState(_initialStateName);
  if (initialState == nullptr) return;
  KEPDialogState* chooserState = AddDialogState(KEPString("ChooserState"));
  if (chooserState == nullptr) return;

  // A copy brought its source's agents, which this graph replaces: give those references back.
  kep_valgeneric::GiveBackInheritedAgent(*this, _pOKDlg);
  kep_valgeneric::GiveBackInheritedAgent(*this, _pCANCELDlg);
  _pOKDlg = nullptr;
  _pCANCELDlg = nullptr;
  _pOKDlg = new KEPDialogAgent(KEPString("_pOKDlg"), kDialogAgentBehavior, KEPCommandModeUndefined);
  if (_pOKDlg == nullptr) return;
  chooserState->AddDialogAgent(_pOKDlg);
  _pCANCELDlg =
      new KEPDialogAgent(KEPString("_pCANCELDlg"), kDialogAgentBehavior, KEPCommandModeUndefined);
  if (_pCANCELDlg == nullptr) return;  // the OK agent goes with the destructor
  chooserState->AddDialogAgent(_pCANCELDlg);

  AddTransition(initialState, chooserState, nullptr,
                Action(static_cast<KEPActionMethod>(&KEPVALGenericCmd_PLMDocChooser::LaunchChooser),
                       nullptr, nullptr, nullptr));

  KEPAction* finish = Action(static_cast<KEPActionMethod>(&KEPVALGenericCmd_PLMDocChooser::Finish),
                             nullptr, nullptr, nullptr);
  KEPStateCondition* confirmed = IsOutputSetCondition(_pOKDlg);
  AddTransition(chooserState, nullptr, confirmed, finish);

  KEPAction* quit = Action(static_cast<KEPActionMethod>(&KEPVALGenericCmd_PLMDocChooser::Quit),
                           nullptr, nullptr, nullptr);
  KEPStateCondition* cancelled = IsOutputSetCondition(_pCANCELDlg);
  AddTransition(chooserState, nullptr, cancelled, quit);
}

unsigned char KEPVALGenericCmd_PLMDocChooser::LaunchChooser(void* /*data*/) {
  // A chooser of an earlier launch is only given back: its use is not closed here.
  kep_valgeneric::Release(_pChooser);

  // Whether a factory came back is told by the pointer; the status adds nothing.
  KEPIPLMChooserFactory* factoryOut = nullptr;
  KEPPLMUIBasicServices::GetPLMChooserFactory(factoryOut);
  if (factoryOut != nullptr) {
    // Given back once the chooser is set up, or when a hook below throws.
    const auto factory = KEPIntrusivePtr<KEPIPLMChooserFactory>::Adopt(factoryOut);
    const KEPString chooserName("KEPVALGenericCmd_PLMDocChooser");
    // Without an application frame there is no main window: the chooser gets no parent.
    KEPApplicationFrame* frame = KEPApplicationFrame::GetFrame();
    KEPDlgWindow* parent = frame != nullptr ? frame->GetMainWindow() : nullptr;
    factory->CreateChooser(parent, chooserName, _pChooser);
    if (_pChooser != nullptr) {
      KEPUnicodeString title;
      GetTitle(title);  // the title goes to the chooser as the hook left it
      // A hook that ended the command leaves the chooser made but not shown; the destructor
      // closes it and gives it back.
      if (kep_valgeneric::CancelledMeanwhile(*this)) return 1;
      _pChooser->SetChooserTitle(title);

      KEPListValKEPIType_var types;
      const HRESULT listed = GetComponentInfo(types);
      if (kep_valgeneric::CancelledMeanwhile(*this)) return 1;
      if (SUCCEEDED(listed) && types.Size() > 0) _pChooser->SetComponentTypes(types);

      KEPZPNNavOpenParameters openParameters;
      const int openMode = _alternateOpenMode ? kAlternateOpenMode : kDefaultOpenMode;
      openParameters.SetModeValue(openMode);
      _pChooser->SetOpenParameters(openParameters, kOpenFlags);

      KEPRawCollint options(0);
      options.Append(0);
      if (_includeOptionOne) options.Append(1);
      int optionValue = 1;
      _pChooser->SetOptionList(options, optionValue);
      // Destroyed here in reverse order of making: options, open parameters, types, title.
    }
  }

  if (_pChooser != nullptr) {
    KEPCommand* dialog = nullptr;
    const HRESULT status = _pChooser->GetChooserDialog(dialog);
    if (SUCCEEDED(status) && dialog != nullptr) {
      dialog->SetFather(this);
      KEPNotification* confirm = nullptr;
      _pChooser->GetOKNotification(confirm);
      if (_pOKDlg != nullptr) _pOKDlg->AcceptOnNotify(dialog, confirm);
      KEPNotification* cancel = nullptr;
      _pChooser->GetCancelNotification(cancel);
      if (_pCANCELDlg != nullptr) _pCANCELDlg->AcceptOnNotify(dialog, cancel);
    }
    _pChooser->SetChooserVisibility(kShowChooser);
  }
  return 1;
}

unsigned char KEPVALGenericCmd_PLMDocChooser::Finish(void* /*data*/) {
  if (_pChooser == nullptr) return 1;

  KEPListPtrKEPBaseUnknown chosen(0);
  _pChooser->GetSelectedObjects(chosen);
  // Every chosen object came with a reference for us, the first one (lent to Finalize) included;
  // the guard gives them all back, in the list's order, also when Finalize throws.
  kep_valgeneric::ReleaseEachOnExit references(chosen);
  if (chosen.Size() >= 1) {
    KEPUnicodeString message;
    Finalize(chosen[1], message);  // its status changes nothing: the command ends the same way
    if (kep_valgeneric::CancelledMeanwhile(*this)) return 1;  // the guard gives the objects back
    KEPVALGenericCmdServices::DisplayMessage(message);
  }
  references.ReleaseNow();
  _pChooser->SetChooserVisibility(kHideChooser);
  return 1;
}

unsigned char KEPVALGenericCmd_PLMDocChooser::Quit(void* /*data*/) {
  if (_pChooser != nullptr) _pChooser->SetChooserVisibility(kHideChooser);
  return 1;
}

HRESULT KEPVALGenericCmd_PLMDocChooser::GetTitle(KEPUnicodeString& /*title*/) { return E_NOTIMPL; }

HRESULT KEPVALGenericCmd_PLMDocChooser::GetComponentInfo(KEPListValKEPIType_var& /*types*/) {
  return E_NOTIMPL;
}

HRESULT KEPVALGenericCmd_PLMDocChooser::Finalize(KEPBaseUnknown* /*object*/,
                                                 KEPUnicodeString& /*message*/) {
  return E_NOTIMPL;
}
