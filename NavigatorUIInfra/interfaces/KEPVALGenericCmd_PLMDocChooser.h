/// @class KEPVALGenericCmd_PLMDocChooser
/// Base of commands that let the user choose PLM documents in the
/// platform's PLM document chooser and treat the first one chosen.
///
/// When the engine starts the command, BuildGraph makes the initial state, the state "ChooserState"
/// with two dialog agents, and three transitions. The first has no guard: LaunchChooser runs at
/// once, asks the client for the chooser's title (GetTitle) and types (GetComponentInfo), makes the
/// chooser under the name "KEPVALGenericCmd_PLMDocChooser", connects its OK and Cancel
/// notifications to the agents and shows it. On OK, Finish hands the first chosen object to the
/// client's Finalize, shows the message Finalize wrote, releases every chosen object and hides the
/// chooser; on Cancel, Quit only hides the chooser. Either ends the command.
///
/// Ownership: the command owns its two agents (ended by RequestDelayedDestruction) and holds one
/// reference on its chooser (closed and released by the destructor). A chosen object lives only as
/// long as Finalize runs: a client that keeps it must take its own reference. A copy shares the
/// agents and the chooser with its source and takes its own reference on each. Each holder's
/// destructor closes the chooser and gives its reference back; the chooser counts its holders, so
/// that only the last one's close ends its use and the other holder is never left with a closed
/// chooser.
///
/// With no application frame the chooser is made without a parent window.
#pragma once

#include "KEPStateCommand.h"
#include "KEPTQVGenericCmd_export.h"

class KEPDialogAgent;
class KEPIPLMChooser;
class KEPListValKEPIType_var;
class KEPUnicodeString;

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmd_PLMDocChooser : public KEPStateCommand {
  KEPDeclareClass;

 public:
  /// `includeOptionOne`: the chooser's option list holds 0 and 1 (else 0 alone).
  /// `alternateOpenMode`: the open parameters' mode value is 0x6000004 (else 0x4880004).
  KEPVALGenericCmd_PLMDocChooser(const KEPString& name, const KEPString& initialStateName,
                                 KEPDlgEngBehavior behavior, KEPCommandMode mode,
                                 unsigned char includeOptionOne, unsigned char alternateOpenMode);
  /// Shares the source's agents and chooser, with a reference of its own on each.
  KEPVALGenericCmd_PLMDocChooser(KEPVALGenericCmd_PLMDocChooser& other);
  KEPVALGenericCmd_PLMDocChooser& operator=(const KEPVALGenericCmd_PLMDocChooser&) = delete;
  ~KEPVALGenericCmd_PLMDocChooser() override;

  /// Builds the states, agents and transitions. Stops, adding no transition, when the engine gives
  /// no initial state or no "ChooserState", or an agent cannot be allocated.
  void BuildGraph() override;

 protected:
  /// Fills the chooser's title, handed to the chooser whatever the status. Default: E_NOTIMPL,
  /// title untouched (empty).
  virtual HRESULT GetTitle(KEPUnicodeString& title);
  /// Fills the types the chooser lists; handed to the chooser only on success with at least one
  /// type (else it lists every type). Default: E_NOTIMPL, list untouched.
  virtual HRESULT GetComponentInfo(KEPListValKEPIType_var& types);
  /// Treats the first chosen object (borrowed for the call) and may write the end message.
  /// Called at most once per confirmation, never when nothing was chosen; its status is not looked
  /// at. Default: E_NOTIMPL, message untouched.
  virtual HRESULT Finalize(KEPBaseUnknown* object, KEPUnicodeString& message);

 private:
  unsigned char LaunchChooser(void* data);
  unsigned char Finish(void* data);
  unsigned char Quit(void* data);

  KEPString _initialStateName;
  unsigned char _includeOptionOne;
  unsigned char _alternateOpenMode;
  KEPDialogAgent* _pOKDlg;      // owned; valued by the chooser's OK
  KEPDialogAgent* _pCANCELDlg;  // owned; valued by the chooser's Cancel
  KEPIPLMChooser* _pChooser;    // one reference; null until LaunchChooser has made one
};
