// The cost of hooks written in Python: one pick of a one-selection command whose TreatASelection
// and Finalize are Python (kep.OneSelThenOperation), beside the same command in C++, both started
// through their headers and picked from C++, so that the difference is the hooks' crossing into
// Python alone (two calls a pick). Beside them: the same pick driven from Python (session.start and
// session.pick called from a Python function), and the GIL's share, a held GIL taken again as each
// hook call does.
//
//   kep_python_bench [Google Benchmark options]      (the kep package of this build is used)
#include "KEPCommandHeader.h"
#include "KEPHostSession.h"
#include "KEPProductServices.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <benchmark/benchmark.h>
#include <pybind11/embed.h>

#include <string>

namespace py = pybind11;

namespace {

class CppPick : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  CppPick()
      : KEPVALGenericCmd_OneSelThenOperation("CppPick", "PickPart", "Part", 0, 0,
                                             KEPCommandModeExclusive) {}

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    _name = KEPProductServices::Name(dynamic_cast<KEPProductObject*>(object));
    return S_OK;
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    message = KEPUnicodeString(_name + " picked");
    return S_OK;
  }

 private:
  std::string _name;
};

constexpr const char* kPython = R"(
import sys
sys.path.insert(0, PACKAGES)
import kep

class PyPick(kep.OneSelThenOperation):
    def __init__(self):
        super().__init__("PyPick", "PickPart", "Part")
        self.picked = ""

    def TreatASelection(self, object):
        self.picked = object.name

    def Finalize(self):
        return self.picked + " picked"

session = kep.Session(events=False)  # what a C++ host pays, no more
session.load_text('{"types": {"Product": null, "Part": null}, "products": [{"name": "Bike", '
                  '"type": "Product", "children": [{"name": "Saddle", "type": "Part"}]}]}')
session.register_header("PyPickHdr", PyPick)

def step():
    session.select([])
    session.start("CppPickHdr")
    session.pick("Bike/Saddle")
)";

/// The interpreter, the kep session it opened and the C++ header beside the Python one.
struct World {
  World() {
    py::initialize_interpreter(false);
    globals = py::module_::import("__main__").attr("__dict__");
    globals["PACKAGES"] = KEP_BENCH_PYTHON_PACKAGES;
    py::exec(kPython, globals);
    session = KEPHostSession::Current();
    session->Menu().RegisterHeader("CppPickHdr", [] { return new CppPick; });
  }
  py::object globals;
  KEPHostSession* session = nullptr;
};

World& TheWorld() {
  // One interpreter and one session for the process; ended with it.
  static World* world = new World;
  return *world;
}

/// Starts the header's command and picks the saddle, as a user would; checks what it showed.
void StartAndPick(benchmark::State& state, const char* header) {
  KEPHostSession& session = *TheWorld().session;
  KEPCommandHeader* found = KEPCommandHeader::Find(header);
  // The pick joins the current selection, which would value the next command's agent at its start:
  // each round clears it first, as a user does.
  const auto once = [&] {
    session.Picks().Select({});
    session.RunEvent([&] { session.Start(found->CreateCommand()); });
    session.Picks().Pick("Bike/Saddle");
  };
  once();
  const long live = KEPHostSession::LiveObjects();
  for (auto _ : state) once();
  if (session.Observers().MessageBoxes().back().text != "Saddle picked")
    state.SkipWithError("the command showed another message");
  if (KEPHostSession::LiveObjects() != live) state.SkipWithError("platform objects were left");
  session.Observers().ClearMessageBoxes();
  state.SetItemsProcessed(state.iterations());
}

void PickWithCppHooks(benchmark::State& state) { StartAndPick(state, "CppPickHdr"); }
void PickWithPythonHooks(benchmark::State& state) { StartAndPick(state, "PyPickHdr"); }

/// The C++ command's start and pick driven from Python.
void PickDrivenFromPython(benchmark::State& state) {
  const py::object step = TheWorld().globals["step"];
  for (auto _ : state) step();
  TheWorld().session->Observers().ClearMessageBoxes();
  state.SetItemsProcessed(state.iterations());
}

/// What each hook call pays to take the GIL that its thread holds already.
void GilTakenAgain(benchmark::State& state) {
  TheWorld();
  for (auto _ : state) {
    py::gil_scoped_acquire gil;
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(PickWithCppHooks);
BENCHMARK(PickWithPythonHooks);
BENCHMARK(PickDrivenFromPython);
BENCHMARK(GilTakenAgain);

BENCHMARK_MAIN();
