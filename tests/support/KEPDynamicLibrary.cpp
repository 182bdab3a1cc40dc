/*
 * Wraps the system's run-time loader so that a successful load has one owner that gives it back.
 * Open fills a holder with a handle or an error text, Symbol looks names up through that handle,
 * and Close or the destructor releases it. Moving hands the handle over and leaves the source
 * empty, so one load is not released twice.
 */
#include "KEPDynamicLibrary.h"

#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {
#if defined(_WIN32)
std::string LastSystemError() {
  // Read before any other system call, since a later one may overwrite the code.
  const DWORD code = GetLastError();
  char* text = nullptr;
  // FormatMessageA allocates the buffer itself, hence the address of `text` and the LocalFree
  // below; a length of 0 leaves just the code, as in "system error 126".
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : std::string();
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return "system error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}
#else
std::string LastSystemError() {
  const char* text = dlerror();
  return text ? text : "unknown dynamic loader error";
}
#endif
}  // namespace

KEPLoadedLibrary KEPLoadedLibrary::Open(const std::string& path) {
  KEPLoadedLibrary library;
#if defined(_WIN32)
  library._handle = LoadLibraryA(path.c_str());
#else
  // RTLD_NOW resolves undefined functions here, so a missing one fails Open instead of a later
  // call.
  library._handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
  if (!library._handle) library._error = path + ": " + LastSystemError();
  return library;
}

KEPLoadedLibrary::KEPLoadedLibrary(KEPLoadedLibrary&& other) noexcept
    : _handle(std::exchange(other._handle, nullptr)), _error(std::move(other._error)) {}

KEPLoadedLibrary& KEPLoadedLibrary::operator=(KEPLoadedLibrary&& other) noexcept {
  // Without this test a self-assignment would unload the library it is meant to keep.
  if (this != &other) {
    Close();
    _handle = std::exchange(other._handle, nullptr);
    _error = std::move(other._error);
  }
  return *this;
}

KEPLoadedLibrary::~KEPLoadedLibrary() { Close(); }

void* KEPLoadedLibrary::Symbol(const char* name) {
  if (!_handle) {
    _error = std::string("no library loaded to look up ") + name;
    return nullptr;
  }
#if defined(_WIN32)
  void* address = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(_handle), name));
#else
  dlerror();  // a null symbol is not an error by itself: only dlerror() tells
  void* address = dlsym(_handle, name);
#endif
  _error = address ? std::string() : std::string(name) + ": " + LastSystemError();
  return address;
}

void KEPLoadedLibrary::Close() {
  if (!_handle) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(_handle));
#else
  dlclose(_handle);
#endif
  _handle = nullptr;
}
