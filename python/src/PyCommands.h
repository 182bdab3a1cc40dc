// Commands written in Python. A Python class derives from one of the eight patterns of kep
// (kep.OnlyOperation, ...) and overrides its hooks; when the command is started (session.start, or
// a header's factory), the module makes the C++ command of that pattern, whose hooks call the
// Python object's. The C++ command keeps its Python object alive for as long as the platform's
// count says the command lives, and lets it go in its destructor: the Python object is the
// command's client half, so its hooks run for the whole life of the command whatever Python code
// keeps of it, and nothing is held past the end (no cycle through the Python object).
//
// A hook that a Python class does not override runs the pattern's default and is not noted; one it
// overrides is noted to the engine as kepnav notes a C++ command's (the transcript shows it).
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

class KEPCommand;

namespace kep_python {

namespace py = pybind11;

/// What the Python object of a command holds (its _kep_link): whether the command lives.
struct LinkState {
  KEPCommand* command = nullptr;  // borrowed; null once the command has ended
  std::string name;               // the command's journal name
};

class CommandLink {
 public:
  /// The command's Python object, its C++ half, and the hooks (HookBit) its class overrides.
  CommandLink(py::object self, KEPCommand* command, unsigned overridden);
  /// Lets go of the handles made for the command and of the Python object, which is told that
  /// the command ended.
  virtual ~CommandLink();
  CommandLink(const CommandLink&) = delete;
  CommandLink& operator=(const CommandLink&) = delete;

  /// The command's journal name ("Count#12").
  std::string Name() const;
  bool Overrides(unsigned hook) const { return (_overridden & hook) != 0; }
  const py::object& Self() const { return _self; }
  KEPCommand* Command() const { return _pCommand; }

 private:
  py::object _self;
  KEPCommand* _pCommand;
  unsigned _overridden;
  std::shared_ptr<LinkState> _state;
};

/// The C++ command for the Python command object `self` (an instance of a kep pattern class), with
/// the creator's reference; raises when `self` is not one, or was started before.
KEPCommand* MakeCommand(const py::object& self);

/// Binds what the Python pattern classes need of their C++ halves (kep._kep.LinkState, the status
/// values).
void BindCommands(py::module_& module);

}  // namespace kep_python
