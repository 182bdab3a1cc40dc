/// @class KEPVALGenericCmd_OnlyOperation
/// Base of commands that do their whole work at activation, with
/// no dialog and no selection.
///
/// When the engine activates the command, it calls the client's Finalize with an empty message,
/// shows the message that Finalize left (nothing when it left none), and asks for its own delayed
/// destruction, all within Activate. The status of Finalize is not looked at. The engine's Cancel
/// only requests the destruction.
#pragma once

#include "KEPCommand.h"
#include "KEPTQVGenericCmd_export.h"

class KEPUnicodeString;

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmd_OnlyOperation : public KEPCommand {
  KEPDeclareClass;

 public:
  /// A command named `name`, started in `mode`.
  KEPVALGenericCmd_OnlyOperation(const KEPString& name, KEPCommandMode mode);
  /// Copies what the command base copies; the class holds nothing of its own.
  KEPVALGenericCmd_OnlyOperation(KEPVALGenericCmd_OnlyOperation& other);
  /// Assigns what the command base assigns.
  KEPVALGenericCmd_OnlyOperation& operator=(const KEPVALGenericCmd_OnlyOperation& other);
  ~KEPVALGenericCmd_OnlyOperation() override;

  /// Runs the whole command: Finalize, the message, the destruction request.
  KEPStatusChangeRC Activate(KEPCommand* fromClient, KEPNotification* notification) override;
  /// The engine's cancellation: requests the destruction; no hook, no message.
  KEPStatusChangeRC Cancel(KEPCommand* fromClient, KEPNotification* notification) override;

 protected:
  /// Performs the operation and may write the end message. Default: E_NOTIMPL, message untouched.
  virtual HRESULT Finalize(KEPUnicodeString& message);
};
