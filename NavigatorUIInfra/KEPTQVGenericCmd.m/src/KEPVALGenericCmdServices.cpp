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
  KEPBaseUnknown* hook = nullptr;
  HRESULT result = KEPTQVPersistencyServices::GetEditedHook(CLSID_KEPBaseUnknown, &hook, nullptr);
  if (FAILED(result)) return result;

  KEPISACManager* manager = nullptr;
  result = KEPSACServices::GetManager(hook, &manager);  // a null hook is the platform's to judge
  if (SUCCEEDED(result) && manager != nullptr) {
    KEPBaseUnknown* object = nullptr;
    result = manager->GetDataLinkObject(&object);
    if (SUCCEEDED(result) && object != nullptr) {
      const KEPIDataLCLink_var link(object);
      if (link) {
        KEPViewer* found = nullptr;
        const HRESULT lookup = link->GetNamedViewer(kCompareViewerName, &found);
        if (SUCCEEDED(lookup) && found != nullptr) {
          viewer = found;
          result = S_OK;
        } else {
          result = E_FAIL;
        }
      }
      // Without the data-link interface the status of GetDataLinkObject stands.
      object->Release();
    } else if (object != nullptr) {
      object->Release();  // a reference that came with a failure is given back all the same
    }
    manager->Release();
  } else if (manager != nullptr) {
    manager->Release();
  }
  if (hook != nullptr) hook->Release();
  return result;
}

KEPVALGenericCmdServices& KEPVALGenericCmdServices::operator=(
    const KEPVALGenericCmdServices& /*other*/) {
  return *this;
}
