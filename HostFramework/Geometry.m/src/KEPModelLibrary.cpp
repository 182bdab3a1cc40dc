#include "KEPModelLibrary.h"

#include <mutex>
#include <string>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace {

/// Constant-initialised, as every static of the stand-in's lower modules (a std::mutex is not, on
/// every system: MinGW's has no constant constructor; a once flag is).
constinit std::once_flag gLoaded;
constinit KEPReadModelFileFn* gReader = nullptr;

#if !defined(_WIN32)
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

KEPReadModelFileFn* Load() {
  // Beside the stand-in only: a library of that name elsewhere on the loader's path is not taken.
  void* handle = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  auto* version =
      reinterpret_cast<KEPModelLibraryVersionFn*>(dlsym(handle, kKEPModelLibraryVersionSymbol));
  auto* reader = reinterpret_cast<KEPReadModelFileFn*>(dlsym(handle, kKEPReadModelFileSymbol));
  if (version == nullptr || reader == nullptr || version() != kKEPModelLibraryVersion) {
    dlclose(handle);
    return nullptr;
  }
  return reader;  // kept loaded for the process: its readers' state lives as long
}
#else
KEPReadModelFileFn* Load() { return nullptr; }
#endif

}  // namespace

KEPReadModelFileFn* KEPModelLibrary::Reader() {
  std::call_once(gLoaded, [] { gReader = Load(); });
  return gReader;
}
