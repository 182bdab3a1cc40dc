// kep.Session (PySession.cpp) and what kepnav's Python plugins share with it.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

class KEPCmdContainer;

namespace kep_python {

namespace py = pybind11;

void BindSession(py::module_& module);
/// kep._kep.Registrar and kepnav's entry to it (PyRegistrar.cpp).
void BindRegistrar(py::module_& module);

/// Places a toolbar `name` under `root` holding a starter of each header in turn ("-": a
/// separator), as kepnav's plugins build theirs; an error text at the first failure.
std::optional<std::string> AddToolbar(KEPCmdContainer* root, const std::string& name,
                                      const std::vector<std::string>& headers);

}  // namespace kep_python
