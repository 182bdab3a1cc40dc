/*
 * Owns one system handle at a time, null after a move or Close, and leaves loading, lookup and
 * unloading to the System functions, whose error text it prefixes with the path or symbol name.
 */
#include "LoadedLibrary.h"

#include <utility>

namespace kepnav {

LoadedLibrary LoadedLibrary::Open(const std::string& path) {
  LoadedLibrary library;
  library._handle = SystemOpen(path, library._error);
  if (!library._handle) library._error = path + ": " + library._error;
  return library;
}

LoadedLibrary::LoadedLibrary(LoadedLibrary&& other) noexcept
    : _handle(std::exchange(other._handle, nullptr)), _error(std::move(other._error)) {}

LoadedLibrary& LoadedLibrary::operator=(LoadedLibrary&& other) noexcept {
  if (this != &other) {
    // Gives up the library held so far; overwriting the handle first would leak its load.
    Close();
    _handle = std::exchange(other._handle, nullptr);
    _error = std::move(other._error);
  }
  return *this;
}

LoadedLibrary::~LoadedLibrary() { Close(); }

void* LoadedLibrary::Symbol(const char* name) {
  if (!_handle) {
    _error = std::string("no library loaded to look up ") + name;
    return nullptr;
  }
  _error.clear();
  void* address = SystemSymbol(_handle, name, _error);
  if (!address) _error = std::string(name) + ": " + _error;
  return address;
}

void LoadedLibrary::Close() {
  // The member is null before the system call runs, so a second Close or the destructor does
  // nothing.
  if (_handle) SystemClose(std::exchange(_handle, nullptr));
}

}  // namespace kepnav
