// KEPHostSession: the headless host, one per process, used by the thread that opened it. It owns
// the frame, the editor and the engine, runs each user action as one event, keeps the journal, the
// fault switches and the live-object count (back where it began once the session ends), and owns
// one part per other job, each behind its accessor:
//   auto owned = KEPHostSession::Open();  // null, with a status, while another session lives
//   owned->Model().AddObject("Bike", "Product"); owned->Model().AddObject("Bike/Frame", "Part");
//   owned->Start(new MyCommand(...));  // the session takes over the creator's reference
//   owned->Picks().Pick("Bike/Frame");
// The host's and the tests' alone: command code never includes this header.
#pragma once

#include "KEPFaults.h"
#include "KEPHostFramework_export.h"
#include "KEPSessionChooser.h"
#include "KEPSessionClaim.h"
#include "KEPSessionCompare.h"
#include "KEPSessionDialogs.h"
#include "KEPSessionHistory.h"
#include "KEPSessionMenu.h"
#include "KEPSessionModel.h"
#include "KEPSessionObservers.h"
#include "KEPSessionPicks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KEPApplicationFrame;
class KEPCommand;
class KEPCommandEngine;
class KEPFrmEditor;

class KEPHOST_API KEPHostSession : private KEPSessionClaim::Held {
 public:
  /// Null, and nothing made, while a session lives in any thread; `status` (may be null) says so.
  [[nodiscard]] static std::unique_ptr<KEPHostSession> Open(
      KEPSessionClaim::Status* status = nullptr);
  /// Made by Open alone, which holds the claim first.
  class OpenKey {
    friend class KEPHostSession;
    OpenKey() = default;
  };
  explicit KEPHostSession(OpenKey key);
  KEPHostSession(const KEPHostSession&) = delete;
  KEPHostSession& operator=(const KEPHostSession&) = delete;
  /// Ends every command held, releases all the session made; the claim goes last.
  ~KEPHostSession();
  /// The session that lives, or null; only its own thread may use it.
  static KEPHostSession* Current();

  void SetJournal(bool on);
  const std::vector<std::string>& Journal() const;
  void ClearJournal();
  KEPFaults& Faults();
  static long LiveObjects();
  /// See KEPBaseUnknown::TrackLiveObjects: on before the session is made, to name what it left.
  static void TrackLiveObjects(bool on);
  /// Alive and made from `fromSerial` on, oldest first, as "Class JournalName#serial".
  static std::vector<std::string> TrackedLiveObjects(unsigned long fromSerial = 0);
  static unsigned long NextSerial();
  /// What the session left is TrackedLiveObjects(FirstSerial()).
  unsigned long FirstSerial() const { return _firstSerial; }
  long LiveAtStart() const { return _liveAtStart; }

  /// Starts a command as one event; the session takes over the creator's reference.
  void Start(KEPCommand* command);
  void CancelRunning();
  /// As when a shared command takes over; ResumeRunning activates it again.
  void DeactivateRunning();
  void ResumeRunning();
  /// The suspended command that ResumeRunning would activate again, or null.
  KEPCommand* Suspended() const;
  /// Activates the running command object a second time.
  void ActivateRunningAgain();
  /// The command that user actions reach, or null.
  KEPCommand* Running() const;
  /// Runs any code as one event.
  void RunEvent(const std::function<void()>& action);

  KEPApplicationFrame* Frame() const { return _pFrame; }
  KEPFrmEditor* Editor() const { return _pEditor; }
  KEPCommandEngine& Engine() const { return *_engine; }

  KEPSessionModel& Model() { return _model; }
  const KEPSessionModel& Model() const { return _model; }
  KEPSessionPicks& Picks() { return _picks; }
  const KEPSessionPicks& Picks() const { return _picks; }
  KEPSessionDialogs& Dialogs() { return _dialogs; }
  const KEPSessionDialogs& Dialogs() const { return _dialogs; }
  KEPSessionChooser& Chooser() { return _chooser; }
  const KEPSessionChooser& Chooser() const { return _chooser; }
  KEPSessionCompare& Compare() { return _compare; }
  const KEPSessionCompare& Compare() const { return _compare; }
  KEPSessionHistory& History() { return _history; }
  const KEPSessionHistory& History() const { return _history; }
  KEPSessionObservers& Observers() { return _observers; }
  const KEPSessionObservers& Observers() const { return _observers; }
  KEPSessionMenu& Menu() { return _menu; }
  const KEPSessionMenu& Menu() const { return _menu; }

 private:
  /// Before anything of the session is made (Open holds the claim): faults and journal reset.
  static long Begin();

  // In the order made; the destructor ends them in its own order.
  long _liveAtStart;
  unsigned long _firstSerial;
  KEPApplicationFrame* _pFrame;  // one reference
  KEPFrmEditor* _pEditor;        // one reference
  std::unique_ptr<KEPCommandEngine> _engine;
  KEPSessionObservers _observers;
  KEPSessionHistory _history;
  KEPSessionModel _model;
  KEPSessionPicks _picks;
  KEPSessionDialogs _dialogs;
  KEPSessionChooser _chooser;
  KEPSessionMenu _menu;  // its root made before compare's hook, as the serials always were
  KEPSessionCompare _compare;
};
