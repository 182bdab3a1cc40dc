// The extension module kep._kep: the session, the wrappers of platform objects, the C++ halves of
// commands written in Python. The package kep (kep/__init__.py) is its Python face.
#include "PyBridge.h"
#include "PyCommands.h"
#include "PyHandles.h"
#include "PySession.h"

PYBIND11_MODULE(_kep, module) {
  module.doc() = "The C++ half of the kep package: sessions and commands of KEPTQVGenericCmd.";
  kep_python::BindErrors(module);
  kep_python::BindCommands(module);
  kep_python::BindHandles(module);
  kep_python::BindSession(module);
  kep_python::BindRegistrar(module);
}
