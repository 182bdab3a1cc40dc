/*
 * Loads Python plugins and runs the Python console through a bridge library opened at run time.
 * TheBridge() finds that library and looks up its functions once; LoadPythonPlugin and
 * RunPythonConsole both ask it first and return its error text when there is one. A loaded plugin
 * comes back as a Plugin whose registerCommands calls into the bridge later, when it is invoked.
 */
#include "PythonPlugin.h"

#include "KepnavDefaults.h"
#include "LoadedLibrary.h"
#include "Platform.h"
#include "PythonBridge.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace kepnav {

namespace {

// An empty error means all three functions were found; with an error set some may be null, so
// callers test it before calling any.
struct Bridge {
  KepnavPythonLoadFunction load = nullptr;
  KepnavPythonRegisterFunction registerPlugin = nullptr;
  KepnavPythonConsoleFunction console = nullptr;
  std::string packages;  // where the package kep lies
  std::string error;     // why there is none
};

/// Beside the program when installed, else as built here.
std::string Installed(const char* fromProgram, const char* built) {
  std::error_code ec;
  const std::filesystem::path program = RunningProgram();
  // An empty fromProgram goes straight to the built path. Passing ec makes a failed look at the
  // disk count as not installed instead of throwing.
  if (!program.empty() && *fromProgram != '\0') {
    const std::filesystem::path installed = program.parent_path() / fromProgram;
    if (std::filesystem::exists(installed, ec)) return Utf8FromPath(installed.lexically_normal());
  }
  return built;
}

const Bridge& TheBridge() {
  // Loaded once, on the first Python plugin, and kept: the commands it registers run in it.
  static const Bridge bridge = [] {
    // A failure is kept as well: later calls get the same error without another try.
    Bridge b;
    const std::string path = Installed(KEPNAV_INSTALLED_PYTHON_BRIDGE, KEPNAV_BUILT_PYTHON_BRIDGE);
    if (path.empty()) {
      b.error = "this kepnav was built without Python (KEP_BUILD_PYTHON=OFF)";
      return b;
    }
    LoadedLibrary library = LoadedLibrary::Open(path);
    if (!library.Loaded()) {
      b.error = "the Python bridge cannot be loaded: " + library.Error();
      return b;
    }
    b.load =
        reinterpret_cast<KepnavPythonLoadFunction>(library.Symbol(KEPNAV_PYTHON_LOAD_FUNCTION));
    b.registerPlugin = reinterpret_cast<KepnavPythonRegisterFunction>(
        library.Symbol(KEPNAV_PYTHON_REGISTER_FUNCTION));
    b.console = reinterpret_cast<KepnavPythonConsoleFunction>(
        library.Symbol(KEPNAV_PYTHON_CONSOLE_FUNCTION));
    if (!b.load || !b.registerPlugin || !b.console) {
      b.error = path + " is not kepnav's Python bridge";
      return b;
    }
    // The function pointers outlive this local library object, so the library has to stay loaded.
    library.KeepForever();
    b.packages = Installed(KEPNAV_INSTALLED_PYTHON_PACKAGES, KEPNAV_BUILT_PYTHON_PACKAGES);
    return b;
  }();
  return bridge;
}

}  // namespace

bool IsPythonPlugin(const std::string& path) {
  // The size test refuses a bare ".py", and the comparison minds case: "a.py" passes, "a.PY" does
  // not.
  return path.size() > 3 && path.compare(path.size() - 3, 3, ".py") == 0;
}

PluginResult LoadPythonPlugin(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(PathFromUtf8(path), ec))
    return {std::nullopt, path + ": no such plugin file (expected a Python module of commands)"};
  const Bridge& bridge = TheBridge();
  if (!bridge.error.empty()) return {std::nullopt, path + ": " + bridge.error};
  std::string error;
  if (!bridge.load(path.c_str(), bridge.packages.c_str(), &error)) return {std::nullopt, error};
  Plugin plugin;
  plugin.path = path;
  // The path is captured by copy because this runs after LoadPythonPlugin has returned.
  plugin.registerCommands = [path, registerPlugin = bridge.registerPlugin](KepnavRegistrar& r) {
    std::string failure;
    // Reported as an exception out of a C++ plugin's registration is, with the Python frame.
    if (!registerPlugin(path.c_str(), &r, &failure)) throw std::runtime_error(failure);
    return 0;
  };
  return {plugin, std::nullopt};
}

std::optional<std::string> RunPythonConsole(KEPHostSession& session) {
  const Bridge& bridge = TheBridge();
  if (!bridge.error.empty()) return bridge.error;
  std::string error;
  if (!bridge.console(&session, bridge.packages.c_str(), &error)) return error;
  return std::nullopt;
}

}  // namespace kepnav
