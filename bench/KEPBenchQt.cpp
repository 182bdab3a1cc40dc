/*
 * Builds each command as a small QStateMachine whose transitions call shared guard and action
 * functions on one Context of client, agent and dialog. A path is first offered to the agent; then
 * an event of the matching type is posted and delivered before the call returns, so the state can
 * be queried right away. A command must be started before its input, since a stopped machine takes
 * no events. The identity part at the end uses no machine and reads a QState's type through Qt's
 * meta-objects.
 */
#include "KEPBenchQt.h"

#include <QAbstractTransition>
#include <QCoreApplication>
#include <QEvent>
#include <QFinalState>
#include <QState>
#include <QStateMachine>

namespace {
// Custom types start at QEvent::User, which is 1000, so kPick is 1001 and kOk is 1002, apart from
// Qt's own events.
const QEvent::Type kPick = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type kOk = static_cast<QEvent::Type>(QEvent::User + 2);

struct Context {
  explicit Context(KEPBenchClient& c) : client(&c) {}
  KEPBenchClient* client;
  KEPBenchAgent agent;
  KEPBenchDialog* dialog = nullptr;
};

/// A transition on one event type, with the shared guard and action.
class Transition final : public QAbstractTransition {
 public:
  enum class Kind { Pick, SelectThenFinish, Finish };
  Transition(Context& context, Kind kind, QEvent::Type type)
      : _context(context), _kind(kind), _type(type) {}

 protected:
  bool eventTest(QEvent* event) override {
    // The machine also tests transitions against events of other types, so the type is compared
    // first and the guard runs only for a pick. Finish has no guard and leaves the agent alone.
    if (event->type() != _type) return false;
    return _kind == Kind::Finish || KEPBenchSelectionGuard(_context.agent, *_context.client);
  }
  void onTransition(QEvent* /*event*/) override {
    switch (_kind) {
      case Kind::Pick:
        KEPBenchPickAction(_context.agent, *_context.client);
        break;
      case Kind::SelectThenFinish:
        KEPBenchSelectThenFinishAction(_context.agent, *_context.client);
        break;
      case Kind::Finish:
        KEPBenchFinishAction(*_context.client, _context.dialog);
        break;
    }
  }

 private:
  Context& _context;
  Kind _kind;
  QEvent::Type _type;
};

// As the event loop would: every posted event is delivered, the machine's and any other one that
// its processing posted, so that nothing piles up in the application's queue.
void Deliver(QStateMachine& machine, QEvent::Type type) {
  // The machine takes ownership of the event, hence new without delete.
  machine.postEvent(new QEvent(type));
  QCoreApplication::sendPostedEvents();
}

// start() only queues the start; the initial state is entered when the posted events are
// delivered.
void StartMachine(QStateMachine& machine) {
  machine.start();
  QCoreApplication::sendPostedEvents();
}
}  // namespace

// QCoreApplication keeps referring to argc and argv, so both are static and stay valid as long as
// it does. An application that already exists is used as it is, and later calls change nothing.
void KEPBenchQtApplication() {
  static int argc = 1;
  static char name[] = "kep_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* application =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)application;
}

// --- The one-selection-and-dialog command
// ---------------------------------------------------------

struct KEPBenchQtPick::Parts {
  explicit Parts(KEPBenchClient& client) : context(client) {
    KEPBenchQtApplication();
    waiting = new QState(&machine);
    auto* pick = new Transition(context, Transition::Kind::Pick, kPick);
    pick->setTargetState(waiting);
    waiting->addTransition(pick);
    machine.setInitialState(waiting);
  }
  ~Parts() { delete context.dialog; }
  // Declared before the machine and so destroyed after it, because the transitions the machine
  // owns hold a reference to it.
  Context context;
  QStateMachine machine;
  QState* waiting;  // owned by the machine
};

KEPBenchQtPick::KEPBenchQtPick(KEPBenchClient& client) : _parts(std::make_unique<Parts>(client)) {}
// Defaulted here, where Parts is complete, as unique_ptr needs in order to delete it.
KEPBenchQtPick::~KEPBenchQtPick() = default;
void KEPBenchQtPick::Start() {
  // Opened here and not on entry of waiting, which each accepted pick leaves and enters again.
  // Call Start once, since a second call overwrites the pointer.
  _parts->context.dialog = KEPBenchOpenDialog(*_parts->context.client);
  StartMachine(_parts->machine);
}
void KEPBenchQtPick::Pick(const KEPBenchPath* path) {
  _parts->context.agent.Offer(path);
  Deliver(_parts->machine, kPick);
  if (_parts->context.agent.HasValue()) _parts->context.agent.Rearm();
}
bool KEPBenchQtPick::Waiting() const {
  return _parts->machine.configuration().contains(_parts->waiting);
}

// --- The one-selection command
// --------------------------------------------------------------------

struct KEPBenchQtOneSel::Parts {
  explicit Parts(KEPBenchClient& client) : context(client) {
    KEPBenchQtApplication();
    auto* waiting = new QState(&machine);
    // Entering a top-level final state stops the machine, which is what Ended tests.
    done = new QFinalState(&machine);
    auto* pick = new Transition(context, Transition::Kind::SelectThenFinish, kPick);
    pick->setTargetState(done);
    waiting->addTransition(pick);
    machine.setInitialState(waiting);
  }
  Context context;
  QStateMachine machine;
  QFinalState* done;  // owned by the machine
};

KEPBenchQtOneSel::KEPBenchQtOneSel(KEPBenchClient& client)
    : _parts(std::make_unique<Parts>(client)) {}
KEPBenchQtOneSel::~KEPBenchQtOneSel() = default;
void KEPBenchQtOneSel::Start() { StartMachine(_parts->machine); }
void KEPBenchQtOneSel::Pick(const KEPBenchPath* path) {
  _parts->context.agent.Offer(path);
  Deliver(_parts->machine, kPick);
  if (_parts->context.agent.HasValue()) _parts->context.agent.Rearm();
}
// A machine not yet started is not running either, so ask only after Start.
bool KEPBenchQtOneSel::Ended() const { return !_parts->machine.isRunning(); }

// --- The dialog-then-operation command
// ------------------------------------------------------------

struct KEPBenchQtDialog::Parts {
  explicit Parts(KEPBenchClient& client) : context(client) {
    KEPBenchQtApplication();
    open = new QState(&machine);
    auto* done = new QFinalState(&machine);
    auto* ok = new Transition(context, Transition::Kind::Finish, kOk);
    ok->setTargetState(done);
    open->addTransition(ok);
    machine.setInitialState(open);
  }
  ~Parts() { delete context.dialog; }
  Context context;
  QStateMachine machine;
  QState* open;  // owned by the machine
  bool started = false;
};

KEPBenchQtDialog::KEPBenchQtDialog(KEPBenchClient& client)
    : _parts(std::make_unique<Parts>(client)) {}
KEPBenchQtDialog::~KEPBenchQtDialog() = default;
void KEPBenchQtDialog::Start() {
  _parts->context.dialog = KEPBenchOpenDialog(*_parts->context.client);
  StartMachine(_parts->machine);
  _parts->started = true;
}
void KEPBenchQtDialog::PressOK() { Deliver(_parts->machine, kOk); }
bool KEPBenchQtDialog::Open() const {
  return _parts->machine.configuration().contains(_parts->open) && _parts->context.dialog &&
         _parts->context.dialog->shown;
}
// Without the started flag, a command that was never started would count as ended.
bool KEPBenchQtDialog::Ended() const { return _parts->started && !_parts->machine.isRunning(); }

// --- Identity
// --------------------------------------------------------------------------------------

KEPBenchQtIdentity::KEPBenchQtIdentity()
    : _object(new QState),
      _name(QState::staticMetaObject.className()),
      _meta(&QState::staticMetaObject) {}
// The QState was made without a parent, so nothing else deletes it.
KEPBenchQtIdentity::~KEPBenchQtIdentity() { delete _object; }
// metaObject() is virtual, so the call through a QObject pointer still yields QState's name.
const char* KEPBenchQtIdentity::IsA() const { return _object->metaObject()->className(); }
// inherits() compares class names up the chain of bases: QState does not match, its base
// QAbstractState does, so the result is 1.
int KEPBenchQtIdentity::KindByName() const { return _object->inherits("QAbstractState") ? 1 : 0; }
const void* KEPBenchQtIdentity::MetaObject() const { return _object->metaObject(); }
