// Each runner holds one headless session with a small product (Bike/Frame, Frame a Part), builds
// the picked path once, and drives the engine as the session does: every pick, start and button
// is one event of the engine (RunEvent), with the dispatch, the clearing of agents and the flush
// of delayed destructions that follow it.
#include "KEPBenchOurs.h"

#include "KEPBenchHeap.h"
#include "KEPCommandEngine.h"
#include "KEPDlgDialog.h"
#include "KEPFrmEditor.h"
#include "KEPHostSession.h"
#include "KEPPathElement.h"
#include "KEPSO.h"
#include "KEPStateCommand.h"
#include "KEPUnicodeString.h"

#include "KEPVALGenericCmd_DlgThenOperation.h"
#include "KEPVALGenericCmd_OneSelAndDlgThenOperation.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {
std::string Expect(const char* what, long got, long wanted) {
  if (got == wanted) return {};
  return std::string(what) + " ran " + std::to_string(got) + " times, not " +
         std::to_string(wanted);
}

long g_destroyed = 0;  // client commands destroyed

/// The session and the path every runner picks.
class Fixture {
 public:
  Fixture() {
    const auto before = KEPBenchHeapNow();
    KEPSessionClaim::Status status{};
    _session = KEPHostSession::Open(&status);
    if (_session == nullptr) {
      std::fprintf(stderr, "%s\n", KEPSessionClaim::Describe(status));
      std::abort();
    }
    _session->Model().AddObject("Bike", "Product");
    _session->Model().AddObject("Bike/Frame", "Part");
    _hostBytes = static_cast<long>(KEPBenchHeapNow().liveBytes - before.liveBytes);
    _path = _session->Model().MakePath("Bike/Frame");
    KEPBenchHookCount() = {};
    g_destroyed = 0;
  }
  ~Fixture() {
    _session.reset();
    _path->Release();
  }
  KEPHostSession& Session() { return *_session; }
  KEPCommandEngine& Engine() const { return _session->Engine(); }
  void Pick() { Engine().Pick(*_path); }
  long HostBytes() const { return _hostBytes; }
  /// Drops the selection and the highlight, as the user's next selection would.
  void ClearEditor() {
    KEPFrmEditor* editor = _session->Editor();
    editor->CSO()->Empty();
    editor->HSO()->Empty();
  }

 private:
  std::unique_ptr<KEPHostSession> _session;
  KEPPathElement* _path = nullptr;  // one reference
  long _hostBytes = 0;
};

/// A one-selection command that ignores the current selection at its start (the agent's
/// no-prevaluation bit), so that the selection earlier picks left behind cannot end it at once.
class OneSelClient final : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  explicit OneSelClient(KEPCommandMode mode)
      : KEPVALGenericCmd_OneSelThenOperation("BenchOneSel", "Waiting", "Part",
                                             KEPDlgEngNoPrevaluation, 0, mode) {}
  ~OneSelClient() override { ++g_destroyed; }

 protected:
  unsigned char IsSelectionValid(void* /*data*/) override {
    ++KEPBenchHookCount().validations;
    return 1;
  }
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    ++KEPBenchHookCount().selections;
    return object ? S_OK : E_FAIL;
  }
  HRESULT Finalize(KEPUnicodeString& /*message*/) override {
    ++KEPBenchHookCount().finalizes;
    return S_OK;
  }
};

class LifecycleRunner final : public KEPBenchRunner {
 public:
  LifecycleRunner()
      : _start([this] { _f.Engine().Start(new OneSelClient(KEPCommandModeExclusive)); }),
        _pick([this] {
          _f.Pick();
          _beforeFlush = KEPBenchHeapNow().allocations;
        }) {}
  void Event() override {
    _f.Engine().RunEvent(_start);
    _f.Engine().RunEvent(_pick);
    _flushAllocations += KEPBenchHeapNow().allocations - _beforeFlush;
  }
  void Housekeep() override { _f.ClearEditor(); }
  std::string Check(long events) const override {
    const KEPBenchHooks& h = KEPBenchHookCount();
    std::string error = Expect("TreatASelection", h.selections, events);
    if (error.empty()) error = Expect("Finalize", h.finalizes, events);
    if (error.empty()) error = Expect("the destructor", g_destroyed, events);
    if (error.empty() && _f.Engine().HeldCount() != 0) error = "a command is still held";
    return error;
  }
  long HostBytes() const override { return _f.HostBytes(); }
  double PartAllocations() const override { return static_cast<double>(_flushAllocations); }

 private:
  Fixture _f;
  std::function<void()> _start;
  std::function<void()> _pick;
  std::int64_t _beforeFlush = 0;
  std::int64_t _flushAllocations = 0;
};

/// Sessions are one per process in the stand-in, so the batch waits in one session: each command
/// is started in shared mode, which suspends the one before it; a pick reaches the last started,
/// which ends, and the engine resumes the one below it.
class ScaleRunner final : public KEPBenchRunner {
 public:
  ScaleRunner()
      : _start([this] { _f.Engine().Start(new OneSelClient(KEPCommandModeShared)); }),
        _pick([this] { _f.Pick(); }) {}
  void Prepare(long count) override {
    // Ends what an earlier batch left waiting, one event each: the end of each event resumes the
    // command below.
    for (std::size_t left = _f.Engine().HeldCount(); left > 0; --left)
      _f.Engine().RunEvent([this] {
        if (KEPCommand* running = _f.Engine().Active()) running->RequestDelayedDestruction();
      });
    _f.ClearEditor();
    KEPBenchHookCount() = {};
    g_destroyed = 0;
    _count = count;
    for (long i = 0; i < count; ++i) _f.Engine().RunEvent(_start);
  }
  void Event() override { _f.Engine().RunEvent(_pick); }
  std::string Check(long events) const override {
    const KEPBenchHooks& h = KEPBenchHookCount();
    std::string error = Expect("TreatASelection", h.selections, events);
    if (error.empty()) error = Expect("Finalize", h.finalizes, events);
    if (error.empty()) error = Expect("the destructor", g_destroyed, events);
    if (error.empty() && static_cast<long>(_f.Engine().HeldCount()) != _count - events)
      error = "the engine holds " + std::to_string(_f.Engine().HeldCount()) + " commands, not " +
              std::to_string(_count - events);
    return error;
  }
  long HostBytes() const override { return _f.HostBytes(); }

 private:
  Fixture _f;
  std::function<void()> _start;
  std::function<void()> _pick;
  long _count = 0;
};

class PickClient final : public KEPVALGenericCmd_OneSelAndDlgThenOperation {
 public:
  PickClient()
      : KEPVALGenericCmd_OneSelAndDlgThenOperation("BenchPick", "Waiting", "Part", 0, 0,
                                                   KEPCommandModeExclusive) {}

 protected:
  unsigned char IsSelectionValid(void* /*data*/) override {
    ++KEPBenchHookCount().validations;
    return 1;
  }
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    ++KEPBenchHookCount().selections;
    return object ? S_OK : E_FAIL;
  }
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    ++KEPBenchHookCount().dialogs;
    return new KEPDlgDialog(parent, "BenchPickDialog");
  }
};

class PickRunner final : public KEPBenchRunner {
 public:
  PickRunner() : _pick([this] { _f.Pick(); }) { _f.Session().Start(_command = new PickClient); }
  void Event() override { _f.Engine().RunEvent(_pick); }
  void Housekeep() override { _f.ClearEditor(); }
  std::string Check(long events) const override {
    const KEPBenchHooks& h = KEPBenchHookCount();
    std::string error = Expect("TreatASelection", h.selections, events);
    if (error.empty()) error = Expect("IsSelectionValid", h.validations, events);
    if (error.empty()) error = Expect("BuildDialog", h.dialogs, 1);
    if (error.empty() && (_f.Engine().Active() != _command || _command->CurrentState() == nullptr ||
                          _command->CurrentState() != _command->InitialState()))
      error = "the command left its state";
    return error;
  }
  long HostBytes() const override { return _f.HostBytes(); }

 private:
  Fixture _f;
  std::function<void()> _pick;
  PickClient* _command = nullptr;  // held by the engine
};

KEPDlgDialog* g_lastDialog = nullptr;

class DialogClient final : public KEPVALGenericCmd_DlgThenOperation {
 public:
  DialogClient() : KEPVALGenericCmd_DlgThenOperation("BenchDialog", KEPCommandModeExclusive) {}
  ~DialogClient() override { ++g_destroyed; }

 protected:
  HRESULT Finalize(KEPUnicodeString& /*message*/) override {
    ++KEPBenchHookCount().finalizes;
    return S_OK;
  }
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    ++KEPBenchHookCount().dialogs;
    return g_lastDialog = new KEPDlgDialog(parent, "BenchDialog");
  }
};

class DialogRunner final : public KEPBenchRunner {
 public:
  DialogRunner()
      : _open([] { KEPCommandEngine::Current()->Start(new DialogClient); }),
        _ok([this] { _dialog->SendNotification(_dialog->GetDiaOKNotification()); }) {
    Open();
  }
  void Event() override {
    const auto before = KEPBenchHeapNow().allocations;
    _f.Engine().RunEvent(_ok);
    _okAllocations += KEPBenchHeapNow().allocations - before;
    Open();
  }
  std::string Check(long events) const override {
    const KEPBenchHooks& h = KEPBenchHookCount();
    std::string error = Expect("Finalize", h.finalizes, events);
    if (error.empty()) error = Expect("BuildDialog", h.dialogs, events + 1);
    if (error.empty()) error = Expect("the destructor", g_destroyed, events);
    if (error.empty() && (_dialog == nullptr || !_dialog->IsShown()))
      error = "the new command shows no dialog";
    return error;
  }
  long HostBytes() const override { return _f.HostBytes(); }
  double PartAllocations() const override { return static_cast<double>(_okAllocations); }

 private:
  void Open() {
    g_lastDialog = nullptr;
    _f.Engine().RunEvent(_open);
    _dialog = g_lastDialog;
  }
  Fixture _f;
  std::function<void()> _open;
  std::function<void()> _ok;
  KEPDlgDialog* _dialog = nullptr;  // the shown dialog, owned by its command
  std::int64_t _okAllocations = 0;
};

template <class R>
std::unique_ptr<KEPBenchRunner> Make() {
  return std::make_unique<R>();
}
}  // namespace

std::unique_ptr<KEPBenchRunner> KEPBenchOursPick() { return Make<PickRunner>(); }
std::unique_ptr<KEPBenchRunner> KEPBenchOursLifecycle() { return Make<LifecycleRunner>(); }
std::unique_ptr<KEPBenchRunner> KEPBenchOursScale() { return Make<ScaleRunner>(); }
std::unique_ptr<KEPBenchRunner> KEPBenchOursDialog() { return Make<DialogRunner>(); }
