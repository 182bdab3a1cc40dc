// The work that every implementation does per event, written once for the peers of the library:
// the same client hooks through virtual dispatch, the same agent value, highlight, selection and
// dialog bookkeeping as the library's commands do on the engine. The hooks are defined in another
// translation unit, so that no implementation can inline or devirtualise them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

struct KEPBenchObject {
  const char* name;
};

/// A picked path, root first; built once, before any timed loop.
struct KEPBenchPath {
  KEPBenchObject* elements[4];
  int size;
  KEPBenchObject* Leaf() const { return size > 0 ? elements[size - 1] : nullptr; }
};

struct KEPBenchDialog {
  bool shown = false;
};

/// The hooks a client command overrides; every call is counted (KEPBenchHookCount).
class KEPBenchClient {
 public:
  virtual ~KEPBenchClient();
  virtual bool IsSelectionValid();
  virtual int TreatASelection(KEPBenchObject* object);
  virtual int Finalize(std::string& message);
  /// A dialog of the client's making, owned by the caller.
  virtual KEPBenchDialog* BuildDialog();
};

KEPBenchClient& KEPBenchTheClient();
/// The path every peer picks: Bike/Frame.
const KEPBenchPath& KEPBenchThePath();
/// Shows the message; nothing for an empty one.
void KEPBenchDisplayMessage(const std::string& message);

/// The editor of the peers: the current selection and the highlight, with room reserved.
struct KEPBenchEditor {
  std::vector<const KEPBenchPath*> selection;
  std::vector<const KEPBenchPath*> highlight;
};
KEPBenchEditor& KEPBenchTheEditor();

/// A selection agent: a value and the highlight of the picked path.
class KEPBenchAgent {
 public:
  void Offer(const KEPBenchPath* path) {
    _value = path;
    KEPBenchTheEditor().highlight.push_back(path);
  }
  bool HasValue() const { return _value != nullptr; }
  const KEPBenchPath* Value() const { return _value; }
  void RemoveFromHighlight() {
    auto& highlight = KEPBenchTheEditor().highlight;
    highlight.erase(std::remove(highlight.begin(), highlight.end(), _value), highlight.end());
  }
  void Rearm() { _value = nullptr; }

 private:
  const KEPBenchPath* _value = nullptr;
};

// --- The guards and actions, shared by every peer ----------------------------------------------

inline bool KEPBenchSelectionGuard(const KEPBenchAgent& agent, KEPBenchClient& client) {
  return agent.HasValue() && client.IsSelectionValid();
}

/// A pick while the dialog is open: highlight off, hook, re-arm; the command stays.
inline bool KEPBenchPickAction(KEPBenchAgent& agent, KEPBenchClient& client) {
  const KEPBenchPath* path = agent.Value();
  agent.RemoveFromHighlight();
  bool ok = true;
  if (KEPBenchObject* object = path ? path->Leaf() : nullptr)
    ok = client.TreatASelection(object) >= 0;
  agent.Rearm();
  return ok;
}

/// The one pick of a one-selection command: the path joins the selection, hook, end message.
inline bool KEPBenchSelectThenFinishAction(KEPBenchAgent& agent, KEPBenchClient& client) {
  const KEPBenchPath* path = agent.Value();
  bool ok = true;
  if (path != nullptr) {
    KEPBenchTheEditor().selection.push_back(path);
    if (KEPBenchObject* object = path->Leaf()) ok = client.TreatASelection(object) >= 0;
  }
  std::string message;
  client.Finalize(message);
  KEPBenchDisplayMessage(message);
  agent.Rearm();
  return ok;
}

inline KEPBenchDialog* KEPBenchOpenDialog(KEPBenchClient& client) {
  KEPBenchDialog* dialog = client.BuildDialog();
  if (dialog) dialog->shown = true;
  return dialog;
}

/// OK of a dialog-then-operation command: hook, end message, dialog hidden.
inline void KEPBenchFinishAction(KEPBenchClient& client, KEPBenchDialog* dialog) {
  std::string message;
  client.Finalize(message);
  KEPBenchDisplayMessage(message);
  if (dialog) dialog->shown = false;
}
