// A shared library loaded at run time, as a host program loads a module it does not link against:
// a plugin of commands, or a library looked up by name in a test. One interface for every
// target; what differs (dlopen / dlsym, LoadLibrary / GetProcAddress) is in the platform's file.
#pragma once

#include <string>

namespace kepnav {

class LoadedLibrary {
 public:
  /// Loads the library at `path`. A path without a folder is the file in the current folder, not
  /// a name searched along the loader's path. On failure the result is not loaded and Error()
  /// says why, in the system's words.
  static LoadedLibrary Open(const std::string& path);

  LoadedLibrary(LoadedLibrary&& other) noexcept;
  LoadedLibrary& operator=(LoadedLibrary&& other) noexcept;
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  /// Closes the library if it is still loaded.
  ~LoadedLibrary();

  bool Loaded() const { return _handle != nullptr; }
  /// Why the last Open or Symbol failed; empty when it did not.
  const std::string& Error() const { return _error; }

  /// The address of the symbol exported under exactly `name`, or null (then Error() says why).
  void* Symbol(const char* name);
  /// Gives back this holder's load of the library; the handle is then empty.
  void Close();
  /// Keeps the library loaded until the program ends, whatever becomes of this holder: code of
  /// the library (a command a plugin registered) may still run after it.
  void KeepForever() { _handle = nullptr; }

 private:
  LoadedLibrary() = default;

  // The platform's part, in its own file.
  static void* SystemOpen(const std::string& path, std::string& error);
  static void* SystemSymbol(void* handle, const char* name, std::string& error);
  static void SystemClose(void* handle);

  void* _handle = nullptr;  // the system's module handle, owned: one load of the library
  std::string _error;
};

}  // namespace kepnav
