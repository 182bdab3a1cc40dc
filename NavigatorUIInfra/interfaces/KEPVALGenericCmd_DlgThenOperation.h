/// @class KEPVALGenericCmd_DlgThenOperation
/// Base of commands that show a dialog of the client's making and
/// perform the operation when the user presses OK.
///
/// When the engine activates the command, it asks the client's BuildDialog for a dialog under the
/// application's main window, shows it and listens to its OK, Cancel and close notifications. OK
/// runs Finalize, Cancel and close run the Cancel hook; either way the message that the hook left
/// is shown (nothing when it left none) while the dialog is still visible, then the dialog is
/// hidden and the command asks for its own delayed destruction. The engine's Cancel hides the
/// dialog and ends the command without any hook or message. Without a frame, a main window or a
/// dialog, Activate does nothing and the command waits for the engine's Cancel.
///
/// Ownership: the command owns the dialog that BuildDialog returns (the creator's reference) and
/// gives it back in its destructor; finishing only hides it. A copy, or the target of an
/// assignment, shares the dialog and takes a reference of its own on it, so that each holder gives
/// back its own and the dialog is destroyed once, by the last.
#pragma once

#include "KEPTQVGenericCmd_export.h"
#include "KEPVALGenericCmd_OnlyOperation.h"

class KEPDialog;
class KEPDlgDialog;

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmd_DlgThenOperation
    : public KEPVALGenericCmd_OnlyOperation {
  KEPDeclareClass;

 public:
  /// A command named `name`, started in `mode`; no dialog until Activate.
  KEPVALGenericCmd_DlgThenOperation(const KEPString& name, KEPCommandMode mode);
  /// Shares the source's dialog and takes a reference of its own on it.
  KEPVALGenericCmd_DlgThenOperation(KEPVALGenericCmd_DlgThenOperation& other);
  /// Gives back its own dialog, then shares the source's as the copy does.
  KEPVALGenericCmd_DlgThenOperation& operator=(const KEPVALGenericCmd_DlgThenOperation& other);
  ~KEPVALGenericCmd_DlgThenOperation() override;

  /// Builds and shows the dialog. A further activation of the same object ends the dialog it
  /// showed before and builds a new one.
  KEPStatusChangeRC Activate(KEPCommand* fromClient, KEPNotification* notification) override;
  /// The engine's cancellation: hides the dialog and ends the command; no hook, no message.
  KEPStatusChangeRC Cancel(KEPCommand* fromClient, KEPNotification* notification) override;

 protected:
  /// Writes the message for a user who abandons the dialog. Default: S_OK, message untouched.
  virtual HRESULT Cancel(KEPUnicodeString& message);
  /// Creates and builds the dialog under `parent` (the main window); the command takes it over.
  /// Default: null (nothing is shown).
  virtual KEPDlgDialog* BuildDialog(KEPDialog* parent);

 private:
  void Finish(KEPCommand* sender, KEPNotification* notification, void* data);
  void Quit(KEPCommand* sender, KEPNotification* notification, void* data);
  /// The end shared by Finish and Quit, after the hook: message, dialog hidden, destruction asked.
  void CloseWithMessage(const KEPUnicodeString& message);
  /// Ends the dialog given to the command: hidden, its reference given back.
  void EndDialog();

  KEPDlgDialog* _pDialog;  ///< owned (one reference), shared with copies; null until Activate
};
