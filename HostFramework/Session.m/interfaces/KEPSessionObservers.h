// KEPSessionObservers: who is told what happens in a session, and the message boxes the user saw.
// A part of KEPHostSession (session.Observers()), which makes it and ends it.
//
// Observers (see KEPSessionObserver.h) are told every event, in the order they were registered.
// While none is registered, the lower modules' listeners (the engine's, the dialog toolkit's and
// the catalogue's) stay null, so that an unobserved session costs them one branch on a null
// pointer per thing that happens. Every message box is recorded here first, then handed to the
// policy in force (the interactive shell draws boxes) or to the presenter (the window), if any.
// The session's other parts publish their events through Publish.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPSessionObserver.h"

#include <cstddef>
#include <memory>
#include <vector>

class KEPCommandEngine;
class KEPDialogPresenter;
class KEPMessageBoxPolicy;

class KEPHOST_API KEPSessionObservers {
 public:
  KEPSessionObservers(const KEPSessionObservers&) = delete;
  KEPSessionObservers& operator=(const KEPSessionObservers&) = delete;

  /// Registers an observer of the session's events, told after those registered before it;
  /// registering one twice, or null, does nothing. Not owned: remove it before it is destroyed.
  /// Observers are told nothing once the session's end has begun.
  void Add(KEPSessionObserver* observer);
  void Remove(KEPSessionObserver* observer);
  /// True while an observer is registered: an event that costs something to build is built only
  /// then.
  bool Any() const { return !_observers.empty(); }

  /// Every box shown so far, in order (the parent, name, style, title, text and the dialogs that
  /// were visible beside it).
  const std::vector<KEPMessageBoxRecord>& MessageBoxes() const { return _boxes; }
  /// Forgets the boxes recorded so far (a host that has told them already).
  void ClearMessageBoxes() { _boxes.clear(); }
  /// Replaces the policy that shows boxes once they are recorded (borrowed; null: none, each box
  /// is closed at once as in a script). Every box is recorded in any case.
  void SetMessageBoxPolicy(KEPMessageBoxPolicy* policy);
  /// Installs who draws the toolkit's windows (borrowed; null: nobody, as headless). The presenter
  /// also shows the message boxes: it takes the place of the policy. Removed when the session's end
  /// begins, so that nothing the end destroys reaches it.
  void SetDialogPresenter(KEPDialogPresenter* presenter);

  /// Tells every observer, in the order registered.
  template <class Event>
  void Publish(void (KEPSessionObserver::*method)(const Event&), const Event& event) const {
    // By index: an observer may be added or removed from an event without upsetting the walk.
    for (std::size_t i = 0; i < _observers.size(); ++i) (_observers[i]->*method)(event);
  }

 private:
  friend class KEPHostSession;
  /// Installs the recorder of message boxes.
  explicit KEPSessionObservers(KEPCommandEngine& engine);
  ~KEPSessionObservers();
  /// The session's end begins: the observers are forgotten (perhaps gone already), the lower
  /// modules' listeners, the presenter, the policy and the recorder removed.
  void End();
  /// Installs the publisher as the lower modules' listener (while there is an observer), or not.
  void Listen(bool on);

  class Recorder;
  class Publisher;
  KEPCommandEngine& _engine;
  std::vector<KEPSessionObserver*> _observers;  // not owned
  KEPMessageBoxPolicy* _pPolicy = nullptr;      // not owned
  std::vector<KEPMessageBoxRecord> _boxes;
  std::unique_ptr<Recorder> _recorder;
  std::unique_ptr<Publisher> _publisher;
};
