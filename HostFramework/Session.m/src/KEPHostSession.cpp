#include "KEPHostSession.h"

#include "KEPApplicationFrame.h"
#include "KEPCommandEngine.h"
#include "KEPEventLoop.h"
#include "KEPFrmEditor.h"
#include "KEPJournal.h"
#include "KEPSO.h"

#include <cassert>

namespace {
KEPHostSession* g_session = nullptr;
}  // namespace

std::unique_ptr<KEPHostSession> KEPHostSession::Open(KEPSessionClaim::Status* status) {
  const KEPSessionClaim::Status claimed = KEPSessionClaim::Claim();
  if (status != nullptr) *status = claimed;
  if (claimed != KEPSessionClaim::Status::Claimed) return nullptr;
  try {
    return std::make_unique<KEPHostSession>(OpenKey());
  } catch (...) {
    // Not made (the base, once made, gave the claim back as it went): the next Open may try again.
    if (KEPSessionClaim::IsHeldHere()) KEPSessionClaim::GiveBack();
    throw;
  }
}

long KEPHostSession::Begin() {
  assert(g_session == nullptr && "Open holds the claim: no other session lives");
  KEPFaults::Get().Reset();
  KEPJournal::SetOn(false);
  KEPJournal::Clear();
  return KEPBaseUnknown::LiveObjects();
}

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPHostSession::KEPHostSession(OpenKey /*key: Open holds the claim*/)
    : _liveAtStart(Begin()),
      _firstSerial(KEPBaseUnknown::NextSerial()),
      _pFrame(::new KEPApplicationFrame),
      _pEditor(::new KEPFrmEditor),
      _engine(std::make_unique<KEPCommandEngine>()),
      _observers(*_engine),
      _history(*_engine, _observers),
      _model(_observers, _history),
      _picks(*_engine, *_pEditor, _model, _observers),
      _dialogs(*_engine),
      _chooser(*_engine, _observers),
      _menu(*_engine),
      _compare(_observers) {
  g_session = this;
  KEPApplicationFrame::Install(_pFrame);
  KEPFrmEditor::Install(_pEditor);
}

KEPHostSession::~KEPHostSession() {
  // The teardown is not what a user did: observers (perhaps gone already) are told nothing of it,
  // and what it destroys is no longer drawn (the presenter may be gone before the session).
  _observers.End();
  KEPJournal::SetOn(false);
  KEPFaults::Get().Reset();
  _history.End();
  _engine.reset();
  {
    KEPEventScope teardown;
    _pEditor->CSO()->Empty();
    _pEditor->HSO()->Empty();
  }
  KEPFrmEditor::Install(nullptr);
  KEPApplicationFrame::Install(nullptr);
  _compare.End();
  _menu.End();
  _pEditor->Release();
  _pFrame->Release();
  _model.End();
  _chooser.End();  // after the commands: their destructors close and release choosers
  KEPEventLoop::Flush();
  g_session = nullptr;
}

KEPHostSession* KEPHostSession::Current() { return g_session; }

void KEPHostSession::SetJournal(bool on) { KEPJournal::SetOn(on); }
const std::vector<std::string>& KEPHostSession::Journal() const { return KEPJournal::Lines(); }
void KEPHostSession::ClearJournal() { KEPJournal::Clear(); }
KEPFaults& KEPHostSession::Faults() { return KEPFaults::Get(); }
long KEPHostSession::LiveObjects() { return KEPBaseUnknown::LiveObjects(); }
unsigned long KEPHostSession::NextSerial() { return KEPBaseUnknown::NextSerial(); }
void KEPHostSession::TrackLiveObjects(bool on) { KEPBaseUnknown::TrackLiveObjects(on); }

// Each entry reads "Class JournalName#serial". A caller that notes NextSerial before some work and
// passes it here gets the objects made since that are still alive.
std::vector<std::string> KEPHostSession::TrackedLiveObjects(unsigned long fromSerial) {
  std::vector<std::string> names;
  for (const KEPBaseUnknown* object : KEPBaseUnknown::TrackedLiveObjects(fromSerial))
    names.push_back(object->DynamicClassName() + " " + object->JournalName() + "#" +
                    std::to_string(object->Serial()));
  return names;
}

void KEPHostSession::RunEvent(const std::function<void()>& action) { _engine->RunEvent(action); }

void KEPHostSession::Start(KEPCommand* command) {
  RunEvent([&] { _engine->Start(command); });
}
void KEPHostSession::CancelRunning() {
  RunEvent([&] { _engine->CancelActive(); });
}
void KEPHostSession::DeactivateRunning() {
  RunEvent([&] { _engine->DeactivateActive(); });
}
void KEPHostSession::ResumeRunning() {
  RunEvent([&] { _engine->ResumeSuspended(); });
}
void KEPHostSession::ActivateRunningAgain() {
  RunEvent([&] { _engine->ActivateActiveAgain(); });
}
KEPCommand* KEPHostSession::Running() const { return _engine->Active(); }
KEPCommand* KEPHostSession::Suspended() const { return _engine->Suspended(); }
