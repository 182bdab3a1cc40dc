// KEPHostSession: the headless host. It owns the application frame, the editor with its current
// selection and the command engine, runs each user action as one event of the engine, and keeps
// the journal, the fault switches and the count of live platform objects: when a session ends, the
// count is back where it started. Each other job is a part it owns, one accessor each:
//   KEPHostSession session;
//   session.Model().AddObject("Bike", "Product"); session.Model().AddObject("Bike/Frame", "Part");
//   session.Start(new MyCommand(...));  // the session takes over the creator's reference
//   session.Picks().Pick("Bike/Frame");
//   EXPECT_EQ(session.Observers().MessageBoxes().back().text, "Frame");
// The host's and the tests' alone, one at a time: command code never includes this header.
#pragma once

#include "KEPFaults.h"
#include "KEPHostFramework_export.h"
#include "KEPSessionChooser.h"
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

class KEPHOST_API KEPHostSession {
 public:
  KEPHostSession();
  KEPHostSession(const KEPHostSession&) = delete;
  KEPHostSession& operator=(const KEPHostSession&) = delete;
  /// Ends every command still held, releases everything the session made.
  ~KEPHostSession();
  static KEPHostSession* Current();

  void SetJournal(bool on);
  const std::vector<std::string>& Journal() const;
  void ClearJournal();
  KEPFaults& Faults();
  static long LiveObjects();
  /// While on, every platform object made is remembered until destroyed, so that what is left
  /// can be named (see KEPBaseUnknown::TrackLiveObjects). Turn it on before the session is made.
  static void TrackLiveObjects(bool on);
  /// Those made from the serial `fromSerial` on and still alive, oldest first, each as
  /// "Class JournalName#serial".
  static std::vector<std::string> TrackedLiveObjects(unsigned long fromSerial = 0);
  static unsigned long NextSerial();
  /// The serial of the first object this session made: what it left is TrackedLiveObjects(it).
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
  /// Before anything of the session is made: no other session, faults and journal reset.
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
