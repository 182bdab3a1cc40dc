#include "KEPVALGenericCmdServices.h"

#include "KEPAfrCommandHeaderArg.h"
#include "KEPApplicationFrame.h"
#include "KEPBaseUnknown_var.h"
#include "KEPBoxingOfKEPUnicodeString.h"
#include "KEPCmdContainer.h"
#include "KEPCmdSeparator.h"
#include "KEPCmdStarter.h"
#include "KEPCommandHeader.h"
#include "KEPDlgNotify.h"
#include "KEPDlgWindow.h"
#include "KEPError.h"
#include "KEPIDataLCLink_var.h"
#include "KEPISACManager.h"
#include "KEPIntrusivePtr.h"
#include "KEPSACServices.h"
#include "KEPString.h"
#include "KEPTQVPersistencyServices.h"
#include "KEPUnicodeString.h"
#include "KEPViewer.h"

namespace {
constexpr KEPDlgStyle kInformationBoxStyle = 0x4004000;
constexpr auto kAccessPersistence = static_cast<KEPCmdAccess::Persistence>(2);
constexpr int kStarterCommandOptions = 0;
constexpr int kFirstStarterLookup = 0;
constexpr int kNextStarterLookup = 1;
constexpr const char* kCompareViewerName = "NAVCompareViewer";

// The starter of a header, named after it with "Hdr" made "Str", that starts the header's command.
// Null when there is no memory for it.
KEPCmdStarter* MakeStarter(const KEPString& headerName) {
  KEPString starterName(headerName);
  starterName.ReplaceSubString("Hdr", "Str");  // a name without "Hdr" is kept as it is
  auto* starter = new KEPCmdStarter(starterName, kAccessPersistence);
  if (starter == nullptr) return nullptr;
  starter->SetCommand(headerName, kStarterCommandOptions);
  return starter;
}
}  // namespace

void KEPVALGenericCmdServices::DisplayMessage(const KEPUnicodeString& message) {
  if (message.GetLengthInChar() <= 0) return;

  KEPApplicationFrame* frame = KEPApplicationFrame::GetFrame();
  if (frame == nullptr) return;

  auto* box =
      new KEPDlgNotify(frame->GetApplicationDocument(), KEPString("Notif"), kInformationBoxStyle);
  if (box == nullptr) return;

  const KEPUnicodeString title("Information");
  box->DisplayBlocked(message, title);  // whatever the user pressed, the same steps follow
  box->RequestDelayedDestruction();
}

HRESULT KEPVALGenericCmdServices::AddFirstStarter(KEPString headerName, KEPCmdAccess*& first,
                                                  KEPCmdAccess*& last) {
  const HRESULT failure = KEPError::GetReturn(0, nullptr, nullptr, __FILE__, __LINE__);
  if (KEPCommandHeader::GetHeaderFromList(headerName, kFirstStarterLookup) == nullptr)
    return failure;
  KEPCmdStarter* starter = MakeStarter(headerName);
  if (starter == nullptr) return failure;
  // Attached nowhere: the caller owns it until it places it.
  first = starter;
  last = starter;
  return S_OK;
}

HRESULT KEPVALGenericCmdServices::AddStarter(KEPString headerName, KEPCmdAccess*& end,
                                             KEPCmdContainer* container) {
  const HRESULT failure = KEPError::GetReturn(0, nullptr, nullptr, __FILE__, __LINE__);
  if (end == nullptr) return failure;
  if (KEPCommandHeader::GetHeaderFromList(headerName, kNextStarterLookup) == nullptr)
    return failure;
  KEPCmdStarter* starter = MakeStarter(headerName);
  if (starter == nullptr) return failure;
  // A new starter is placed nowhere yet and reaches nothing, so the tree always takes it over.
  if (container != nullptr)
    container->AddChild(starter, nullptr);
  else
    end->SetNext(starter);
  end = starter;
  return S_OK;
}

HRESULT KEPVALGenericCmdServices::AddSeparator(KEPCmdContainer*& container, KEPString name,
                                               KEPCmdAccess*& separator) {
  const HRESULT failure = KEPError::GetReturn(0, nullptr, nullptr, __FILE__, __LINE__);
  if (container == nullptr) return failure;
  auto* made = new KEPCmdSeparator(name, kAccessPersistence);
  if (made == nullptr) return failure;
  container->AddChild(made, nullptr);
  separator = made;
  return S_OK;
}

HRESULT KEPVALGenericCmdServices::GetCmdStrArg(KEPAfrCommandHeaderArg argument,
                                               KEPUnicodeString& text) {
  const KEPBaseUnknown_var value = argument.GetValue();
  KEPUnicodeString unboxed;
  HRESULT result = KEPBoxingOfKEPUnicodeString::Unbox(value, unboxed);
  if (SUCCEEDED(result)) text = unboxed;
  // The caller's text decides: a failed unboxing into a text that was already set keeps it.
  if (text.GetLengthInChar() == 0) result = E_FAIL;
  return result;
}

HRESULT KEPVALGenericCmdServices::IsCompareActive(KEPViewer*& viewer) {
  // Each service hands out its object with a reference for us; the handles give them back, the
  // innermost first, on every path (also with a failure status).
  KEPBaseUnknown* hookOut = nullptr;
  HRESULT result =
      KEPTQVPersistencyServices::GetEditedHook(CLSID_KEPBaseUnknown, &hookOut, nullptr);
  if (FAILED(result)) return result;
  const auto hook = KEPIntrusivePtr<KEPBaseUnknown>::Adopt(hookOut);

  KEPISACManager* managerOut = nullptr;
  result = KEPSACServices::GetManager(hook.Get(), &managerOut);  // a null hook is the platform's
  const auto manager = KEPIntrusivePtr<KEPISACManager>::Adopt(managerOut);
  if (FAILED(result) || !manager) return result;

  KEPBaseUnknown* objectOut = nullptr;
  result = manager->GetDataLinkObject(&objectOut);
  const auto object = KEPIntrusivePtr<KEPBaseUnknown>::Adopt(objectOut);
  if (FAILED(result) || !object) return result;

  const KEPIDataLCLink_var link(object.Get());
  if (!link) return result;  // without the data-link interface the status of GetDataLinkObject
  KEPViewer* found = nullptr;
  const HRESULT lookup = link->GetNamedViewer(kCompareViewerName, &found);
  if (FAILED(lookup) || found == nullptr) return E_FAIL;
  viewer = found;
  return S_OK;
}

KEPVALGenericCmdServices& KEPVALGenericCmdServices::operator=(
    const KEPVALGenericCmdServices& /*other*/) {
  return *this;
}
