// Test support: a shared library loaded at run time, as a client program loads a module it does not
// link against: dlopen / dlsym on Linux, LoadLibrary / GetProcAddress on Windows.
#pragma once

#include <string>

class KEPLoadedLibrary {
 public:
  /// Loads the library at `path` (on Windows a bare file name is looked for next to the .exe
  /// first). On failure the result is not loaded and Error() says why.
  static KEPLoadedLibrary Open(const std::string& path);

  KEPLoadedLibrary(KEPLoadedLibrary&& other) noexcept;
  KEPLoadedLibrary& operator=(KEPLoadedLibrary&& other) noexcept;
  KEPLoadedLibrary(const KEPLoadedLibrary&) = delete;
  KEPLoadedLibrary& operator=(const KEPLoadedLibrary&) = delete;
  /// Closes the library if it is still loaded.
  ~KEPLoadedLibrary();

  bool Loaded() const { return _handle != nullptr; }
  /// Why the last Open or Symbol failed; empty when it did not.
  const std::string& Error() const { return _error; }

  /// The address of the symbol exported under exactly `name`, or null (then Error() says why).
  void* Symbol(const char* name);
  /// Gives back this holder's load of the library; the handle is then empty.
  void Close();

 private:
  KEPLoadedLibrary() = default;

  void* _handle = nullptr;  // the system's module handle, owned: one load of the library
  std::string _error;
};
