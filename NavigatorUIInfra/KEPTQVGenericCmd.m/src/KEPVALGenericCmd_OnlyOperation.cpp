#include "KEPVALGenericCmd_OnlyOperation.h"

#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdSharing.h"

KEPImplementClass(KEPVALGenericCmd_OnlyOperation, TypeOfClass_Implementation, KEPCommand, "KEPNull",
                  "NavigatorUIInfra")

KEPVALGenericCmd_OnlyOperation::KEPVALGenericCmd_OnlyOperation(const KEPString& name,
                                                               KEPCommandMode mode)
    : KEPCommand(name, mode) {}

KEPVALGenericCmd_OnlyOperation::KEPVALGenericCmd_OnlyOperation(
    KEPVALGenericCmd_OnlyOperation& other)
    : KEPCommand(other) {}

KEPVALGenericCmd_OnlyOperation& KEPVALGenericCmd_OnlyOperation::operator=(
    const KEPVALGenericCmd_OnlyOperation& other) {
  KEPCommand::operator=(other);
  return *this;
}

KEPVALGenericCmd_OnlyOperation::~KEPVALGenericCmd_OnlyOperation() = default;

KEPStatusChangeRC KEPVALGenericCmd_OnlyOperation::Activate(KEPCommand* /*fromClient*/,
                                                           KEPNotification* /*notification*/) {
  KEPUnicodeString message;
  Finalize(message);  // its status changes nothing: the command ends the same way
  kep_valgeneric::CloseWithMessage(*this, message);
  return static_cast<KEPStatusChangeRC>(0);
}

KEPStatusChangeRC KEPVALGenericCmd_OnlyOperation::Cancel(KEPCommand* /*fromClient*/,
                                                         KEPNotification* /*notification*/) {
  RequestDelayedDestruction();
  return static_cast<KEPStatusChangeRC>(0);
}

// The default does no work and leaves the message as constructed; since Activate ignores the
// status, E_NOTIMPL still leads to the display and the destruction request.
HRESULT KEPVALGenericCmd_OnlyOperation::Finalize(KEPUnicodeString& /*message*/) {
  return E_NOTIMPL;
}
