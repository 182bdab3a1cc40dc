#include "KEPModelLibrary.h"

#include <mutex>
#include <string>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace {

constinit KEPReadModelFileFn* gReader = nullptr;
constinit KEPWriteModelFileFn* gWriter = nullptr;

#if !defined(_WIN32)
/// Constant-initialised, as every static of the stand-in's lower modules.
constinit std::mutex gLoading;
constinit bool gTried = false;

/// The library's file name beside the stand-in's own, or the bare name for the loader's search.
std::string LibraryPath() {
  static constexpr const char* kName = "libKEPModelFormats.so";
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&KEPModelLibrary::Reader), &self) == 0 ||
      self.dli_fname == nullptr)
    return kName;
  const std::string path = self.dli_fname;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? kName : path.substr(0, slash + 1) + kName;
}

void Load() {
  // Beside the stand-in only: a library of that name elsewhere on the loader's path is not taken.
  void* handle = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return;
  auto* version =
      reinterpret_cast<KEPModelLibraryVersionFn*>(dlsym(handle, kKEPModelLibraryVersionSymbol));
  auto* reader = reinterpret_cast<KEPReadModelFileFn*>(dlsym(handle, kKEPReadModelFileSymbol));
  auto* writer = reinterpret_cast<KEPWriteModelFileFn*>(dlsym(handle, kKEPWriteModelFileSymbol));
  if (version == nullptr || reader == nullptr || writer == nullptr ||
      version() != kKEPModelLibraryVersion) {
    dlclose(handle);
    return;
  }
  // Kept loaded for the process: its readers' state lives as long.
  gReader = reader;
  gWriter = writer;
}
void LoadOnce() {
  std::lock_guard<std::mutex> lock(gLoading);
  if (gTried) return;
  gTried = true;
  Load();
}
#else
// The Windows build has no model-format library (no MinGW build of Open CASCADE).
void LoadOnce() {}
#endif

}  // namespace

KEPReadModelFileFn* KEPModelLibrary::Reader() {
  LoadOnce();
  return gReader;
}

KEPWriteModelFileFn* KEPModelLibrary::Writer() {
  LoadOnce();
  return gWriter;
}
