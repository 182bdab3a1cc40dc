// The session's typed events for Python: each becomes an instance of its class in kep.events,
// appended to the session's list and handed to the callbacks registered for its kind. A callback
// runs inside the session action that caused the event; what it raises is kept and raised again by
// that action once it has returned, never thrown into the engine.
#pragma once

#include "KEPSessionObserver.h"

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace kep_python {

namespace py = pybind11;

class EventRecorder : public KEPSessionObserver {
 public:
  EventRecorder();
  ~EventRecorder() override;
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  /// The events so far, oldest first (a Python list of kep.events objects).
  const py::list& Events() const { return _events; }
  void Clear();
  /// `kind`: a class of kep.events or its name; None for every event.
  void On(const py::object& kind, const py::object& callback);
  /// Drops every callback (the session's end).
  void DropCallbacks();

  /// A message box record as a kep.events.MessageBox.
  static py::object MessageBox(const KEPMessageBoxRecord& box);

  void OnCommandStarted(const KEPCommandEvent& event) override;
  void OnCommandSuspended(const KEPCommandEvent& event) override;
  void OnCommandResumed(const KEPCommandEvent& event) override;
  void OnCommandEnded(const KEPCommandEvent& event) override;
  void OnHookNoted(const KEPHookEvent& event) override;
  void OnPickAccepted(const KEPPickEvent& event) override;
  void OnPickRefused(const KEPPickEvent& event) override;
  void OnSelectionChanged(const KEPSelectionEvent& event) override;
  void OnDialogShown(const KEPDialogEvent& event) override;
  void OnDialogHidden(const KEPDialogEvent& event) override;
  void OnMessageBox(const KEPMessageBoxEvent& event) override;
  void OnChooserShown(const KEPChooserEvent& event) override;
  void OnChooserHidden(const KEPChooserEvent& event) override;
  void OnDocumentsChosen(const KEPChosenEvent& event) override;
  void OnChooserClosed(const KEPChooserEvent& event) override;
  void OnCompareChanged(const KEPCompareEvent& event) override;
  void OnStateEntered(const KEPStateEvent& event) override;
  void OnObjectChanged(const KEPObjectChangedEvent& event) override;
  void OnFieldChanged(const KEPFieldChangedEvent& event) override;
  void OnHistoryChanged(const KEPHistoryEvent& event) override;

 private:
  void Emit(const char* kind, py::dict fields);

  py::list _events;
  std::vector<std::pair<std::string, py::object>> _callbacks;  // kind ("" every one), callback
};

}  // namespace kep_python
