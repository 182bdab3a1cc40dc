/*
 * Defines the client hooks and the objects that all peers share: counters, client, path and
 * editor. Each shared object is a function-local static, built on first use and kept from one case
 * to the next, so counts and editor contents carry over unless a caller clears them.
 */
#include "KEPBenchWorld.h"

#include "KEPBenchCase.h"

KEPBenchHooks& KEPBenchHookCount() {
  static KEPBenchHooks hooks;
  return hooks;
}

KEPBenchClient::~KEPBenchClient() = default;

bool KEPBenchClient::IsSelectionValid() {
  ++KEPBenchHookCount().validations;
  return true;
}

// Counts the call even for a null object, which gives -1; the actions read a negative result as
// failure.
int KEPBenchClient::TreatASelection(KEPBenchObject* object) {
  ++KEPBenchHookCount().selections;
  return object != nullptr ? 0 : -1;
}

int KEPBenchClient::Finalize(std::string& /*message*/) {
  ++KEPBenchHookCount().finalizes;
  return 0;
}

KEPBenchDialog* KEPBenchClient::BuildDialog() {
  ++KEPBenchHookCount().dialogs;
  return new KEPBenchDialog;
}

KEPBenchClient& KEPBenchTheClient() {
  static KEPBenchClient client;
  return client;
}

const KEPBenchPath& KEPBenchThePath() {
  static KEPBenchObject bike{"Bike"};
  static KEPBenchObject frame{"Frame"};
  // With size 2, Leaf() returns elements[1], the frame.
  static const KEPBenchPath path{{&bike, &frame, nullptr, nullptr}, 2};
  return path;
}

void KEPBenchDisplayMessage(const std::string& message) {
  if (message.empty()) return;
  static std::string shown;
  shown = message;
}

KEPBenchEditor& KEPBenchTheEditor() {
  static KEPBenchEditor editor = [] {
    // Reserving here keeps push_back from reallocating until a vector outgrows KEPBenchMaxBatch +
    // 16 entries.
    KEPBenchEditor e;
    e.selection.reserve(KEPBenchMaxBatch + 16);
    e.highlight.reserve(KEPBenchMaxBatch + 16);
    return e;
  }();
  return editor;
}
