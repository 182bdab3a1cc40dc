// kep._kep.Registrar: kepnav's KepnavRegistrar as a Python plugin's register(session) sees it,
// with the names of kep.Session (register_header, add_toolbar, describe), so that one plugin
// registers in kepnav and in a test's session alike. Valid while register runs only.
#include "KepnavPlugin.h"
#include "PyBridge.h"
#include "PyCommands.h"
#include "PySession.h"

#include <pybind11/stl.h>

#include <memory>

namespace kep_python {

namespace {

class Registrar {
 public:
  explicit Registrar(KepnavRegistrar* registrar) : _pRegistrar(registrar) {}
  KepnavRegistrar& Get(const char* call) const {
    if (_pRegistrar == nullptr)
      Raise("EndedError",
            std::string("Registrar.") + call + ": the registrar is valid while register runs only");
    return *_pRegistrar;
  }
  void End() { _pRegistrar = nullptr; }

  void RegisterHeader(const std::string& name, const py::object& factory) {
    KepnavRegistrar& registrar = Get("register_header");
    if (!PyCallable_Check(factory.ptr())) throw py::type_error("the factory must be callable");
    const std::string what = "the factory of the header " + name;
    const HRESULT status = registrar.RegisterHeader(name.c_str(), [factory, what]() -> KEPCommand* {
      return CallPython(nullptr, nullptr, &what, [&] { return MakeCommand(factory()); });
    });
    if (FAILED(status))
      Raise("SessionError", "the header \"" + name + "\" cannot be registered (taken or empty)");
  }
  void AddToolbar(const std::string& name, const std::vector<std::string>& headers) {
    if (auto error = kep_python::AddToolbar(Get("add_toolbar").MenuRoot(), name, headers))
      Raise("SessionError", *error);
  }
  void Describe(const std::string& name, const std::string& version, const std::string& vendor,
                const std::string& description) {
    Get("describe").Describe({name.c_str(), version.c_str(), vendor.c_str(), description.c_str()});
  }

 private:
  KepnavRegistrar* _pRegistrar;  // kepnav's, borrowed while register runs
};

}  // namespace

void BindRegistrar(py::module_& module) {
  py::class_<Registrar, std::shared_ptr<Registrar>>(module, "Registrar",
                                                    "What kepnav hands a Python plugin's register.")
      .def("register_header", &Registrar::RegisterHeader, py::arg("name"), py::arg("factory"))
      .def("add_toolbar", &Registrar::AddToolbar, py::arg("name"), py::arg("headers"))
      .def("describe", &Registrar::Describe, py::arg("name"), py::arg("version") = "",
           py::arg("vendor") = "", py::arg("description") = "");
  // kepnav's bridge: registers the plugin loaded from `path` through the registrar (a capsule of
  // KepnavRegistrar*); the registrar is ended when register returns, however it returns.
  module.def("_register_plugin", [](const std::string& path, const py::capsule& capsule) {
    SetKeepPendingErrors(false);  // kepnav reports hook errors itself; no session raises them
    auto registrar =
        std::make_shared<Registrar>(static_cast<KepnavRegistrar*>(capsule.get_pointer()));
    struct Ender {
      Registrar& r;
      ~Ender() { r.End(); }
    } ender{*registrar};
    py::module_::import("kep._plugin").attr("register")(path, registrar);
  });
}

}  // namespace kep_python
