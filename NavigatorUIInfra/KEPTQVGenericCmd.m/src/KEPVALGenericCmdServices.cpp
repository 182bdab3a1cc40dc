#include "KEPVALGenericCmdServices.h"

#include "KEPApplicationFrame.h"
#include "KEPDlgNotify.h"
#include "KEPDlgWindow.h"
#include "KEPString.h"
#include "KEPUnicodeString.h"

namespace {
constexpr KEPDlgStyle kInformationBoxStyle = 0x4004000;
}  // namespace

void KEPVALGenericCmdServices::DisplayMessage(const KEPUnicodeString& message) {
  if (message.GetLengthInChar() <= 0) return;

  KEPApplicationFrame* frame = KEPApplicationFrame::GetFrame();
  if (frame == nullptr) return;

  auto* box = new KEPDlgNotify(frame->GetApplicationDocument(), KEPString("Notif"),
                               kInformationBoxStyle);
  if (box == nullptr) return;

  const KEPUnicodeString title("Information");
  box->DisplayBlocked(message, title);  // whatever the user pressed, the same steps follow
  box->RequestDelayedDestruction();
}

KEPVALGenericCmdServices& KEPVALGenericCmdServices::operator=(
    const KEPVALGenericCmdServices& /*other*/) {
  return *this;
}
