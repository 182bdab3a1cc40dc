// A plugin that kills kepnav where a test tells it to, as client code may: at a hook of a sample
// command (its own copies of them, which ask first), or in its own registration; by a null
// dereference, by an abort, or by an exception out of a destructor (std::terminate). Told by the
// environment: KEPNAV_TEST_CRASH_AT="Command::Hook" or "registration", KEPNAV_TEST_CRASH_BY=null,
// abort or destructor (default null), or hang: then it writes a file named after its process into
// the folder KEPNAV_TEST_HANG_MARKS and waits until it is killed. It registers no command of its
// own but these copies.
#include "CollectPartsCmd.h"
#include "CountPartsCmd.h"
#include "HideSelectionCmd.h"
#include "KepnavPlugin.h"
#include "MeasureDistanceCmd.h"
#include "OpenDocumentsCmd.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "SettingsCmd.h"
#include "ShowPropertiesCmd.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <process.h>
#define ProcessId _getpid
#else
#include <unistd.h>
#define ProcessId getpid
#endif

namespace {

[[gnu::noinline]] void ThrowCorruption() { throw std::runtime_error("the part cache is corrupt"); }

struct ThrowsWhenDestroyed {
  // A destructor may not throw: what leaves it ends the program through std::terminate.
  ~ThrowsWhenDestroyed() { ThrowCorruption(); }
};

// The null dereference is meant: the undefined-behaviour sanitizer would otherwise end the
// program first, by its own report instead of by the fault.
#if defined(__GNUC__)
__attribute__((no_sanitize("undefined")))
#endif
void Crash() {
  const char* by = std::getenv("KEPNAV_TEST_CRASH_BY");
  const std::string way = by ? by : "null";
  if (way == "abort") std::abort();
  if (way == "destructor") {
    ThrowsWhenDestroyed dying;
    return;
  }
  if (way == "hang") {
    const char* marks = std::getenv("KEPNAV_TEST_HANG_MARKS");
    std::ofstream(std::string(marks ? marks : ".") + "/hanging-" + std::to_string(ProcessId()));
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  volatile int* nothing = nullptr;
  *nothing = 1;
}

bool IsTheTarget(const std::string& what) {
  const char* at = std::getenv("KEPNAV_TEST_CRASH_AT");
  return at != nullptr && what == at;
}

// Each sample command, its hooks first asking whether to crash: registered beside the samples as
// "Crash" and the sample's header ("CrashShowPropertiesHdr"), named as the sample is.
#define KEPNAV_CRASHING_HOOK(Result, hook, params, args) \
  Result hook params override {                          \
    CrashIfTarget(#hook);                                \
    return Sample::hook args;                            \
  }

template <class Sample>
class Crashing : public Sample {
 protected:
  void CrashIfTarget(const char* hook) const {
    const std::string name = this->JournalName();
    if (IsTheTarget(name.substr(0, name.find('#')) + "::" + hook)) Crash();
  }
};

class CrashingCountParts : public Crashing<CountPartsCmd> {
  using Sample = CountPartsCmd;

 protected:
  KEPNAV_CRASHING_HOOK(HRESULT, Finalize, (KEPUnicodeString & message), (message))
};
class CrashingSettings : public Crashing<SettingsCmd> {
  using Sample = SettingsCmd;

 protected:
  KEPNAV_CRASHING_HOOK(KEPDlgDialog*, BuildDialog, (KEPDialog * parent), (parent))
  KEPNAV_CRASHING_HOOK(HRESULT, Finalize, (KEPUnicodeString & message), (message))
  using Sample::Cancel;  // the engine's, beside the hook
  KEPNAV_CRASHING_HOOK(HRESULT, Cancel, (KEPUnicodeString & message), (message))
};
class CrashingShowProperties : public Crashing<ShowPropertiesCmd> {
  using Sample = ShowPropertiesCmd;

 protected:
  KEPNAV_CRASHING_HOOK(HRESULT, TreatASelection, (KEPBaseUnknown * object), (object))
  KEPNAV_CRASHING_HOOK(HRESULT, Finalize, (KEPUnicodeString & message), (message))
};
class CrashingCollectParts : public Crashing<CollectPartsCmd> {
  using Sample = CollectPartsCmd;

 protected:
  KEPNAV_CRASHING_HOOK(KEPDlgDialog*, BuildDialog, (KEPDialog * parent), (parent))
  KEPNAV_CRASHING_HOOK(HRESULT, TreatASelection, (KEPBaseUnknown * object), (object))
  KEPNAV_CRASHING_HOOK(HRESULT, Finalize, (KEPUnicodeString & message), (message))
  using Sample::Cancel;  // the engine's, beside the hook
  KEPNAV_CRASHING_HOOK(HRESULT, Cancel, (KEPUnicodeString & message), (message))
};
class CrashingMeasureDistance : public Crashing<MeasureDistanceCmd> {
  using Sample = MeasureDistanceCmd;

 protected:
  KEPNAV_CRASHING_HOOK(HRESULT, TreatASelection, (KEPBaseUnknown * object), (object))
  KEPNAV_CRASHING_HOOK(HRESULT, TreatASecondSelection, (KEPBaseUnknown * object), (object))
  KEPNAV_CRASHING_HOOK(HRESULT, Finalize, (KEPUnicodeString & message), (message))
};
class CrashingHideSelection : public Crashing<HideSelectionCmd> {
  using Sample = HideSelectionCmd;

 protected:
  KEPNAV_CRASHING_HOOK(HRESULT, TreatASelection, (KEPListValKEPBaseUnknown_var * objects),
                       (objects))
  KEPNAV_CRASHING_HOOK(HRESULT, Finalize, (KEPUnicodeString & message), (message))
};
class CrashingRenameParts : public Crashing<RenamePartsCmd> {
  using Sample = RenamePartsCmd;

 protected:
  KEPNAV_CRASHING_HOOK(HRESULT, TreatASelection, (KEPListValKEPBaseUnknown_var * objects),
                       (objects))
  KEPNAV_CRASHING_HOOK(KEPVidFraDialog*, BuildDialog, (), ())
  KEPNAV_CRASHING_HOOK(HRESULT, Finalize, (KEPUnicodeString & message), (message))
  using Sample::Cancel;  // the engine's, beside the hook
  KEPNAV_CRASHING_HOOK(HRESULT, Cancel, (KEPUnicodeString & message), (message))
};
class CrashingOpenDocuments : public Crashing<OpenDocumentsCmd> {
  using Sample = OpenDocumentsCmd;

 protected:
  KEPNAV_CRASHING_HOOK(HRESULT, GetTitle, (KEPUnicodeString & title), (title))
  KEPNAV_CRASHING_HOOK(HRESULT, GetComponentInfo, (KEPListValKEPIType_var & types), (types))
  KEPNAV_CRASHING_HOOK(HRESULT, Finalize, (KEPBaseUnknown * object, KEPUnicodeString& message),
                       (object, message))
};
class CrashingReviewPart : public Crashing<ReviewPartCmd> {
  using Sample = ReviewPartCmd;

 protected:
  KEPNAV_CRASHING_HOOK(unsigned char, IsSelectionValid, (void* data), (data))
  KEPNAV_CRASHING_HOOK(HRESULT, TreatASelection, (KEPBaseUnknown * object), (object))
  KEPNAV_CRASHING_HOOK(HRESULT, Finalize, (KEPUnicodeString & message), (message))
};

}  // namespace

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
  if (IsTheTarget("registration")) Crash();
  registrar.Describe({"Crashing", "1.0.0", "kepnav's tests", "Kills kepnav where it is told to"});
  const bool registered =
      KepnavRegister<CrashingCountParts>(registrar, "CrashCountPartsHdr") &&
      KepnavRegister<CrashingSettings>(registrar, "CrashSettingsHdr") &&
      KepnavRegister<CrashingShowProperties>(registrar, "CrashShowPropertiesHdr") &&
      KepnavRegister<CrashingCollectParts>(registrar, "CrashCollectPartsHdr") &&
      KepnavRegister<CrashingMeasureDistance>(registrar, "CrashMeasureDistanceHdr") &&
      KepnavRegister<CrashingHideSelection>(registrar, "CrashHideSelectionHdr") &&
      KepnavRegister<CrashingRenameParts>(registrar, "CrashRenamePartsHdr") &&
      KepnavRegister<CrashingOpenDocuments>(registrar, "CrashOpenDocumentsHdr") &&
      KepnavRegister<CrashingReviewPart>(registrar, "CrashReviewPartHdr");
  return registered ? 0 : static_cast<int>(E_FAIL);
}
