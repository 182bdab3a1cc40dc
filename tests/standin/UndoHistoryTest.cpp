// The history at its depth: the oldest steps go, the newest stay in their order, and undo and
// redo still walk them as they came. The steps here are made by no command (each change a step
// of its own), so that nothing but the history's own bookkeeping is under test.
#include "KEPHostSession.h"
#include "KEPUndoHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

KEPProductChange NoteNumbered(int i) {
  KEPProductChange change;
  change.kind = KEPProductChange::Kind::Note;
  change.after = std::to_string(i);
  return change;
}

std::vector<std::string> Kept(const KEPUndoHistory& history) {
  std::vector<std::string> notes;
  for (const KEPHistoryStep& step : history.UndoSteps()) notes.push_back(step.changes[0].after);
  return notes;
}

TEST(UndoHistory, PastItsDepthKeepsTheNewestStepsInTheirOrder) {
  const long live = KEPHostSession::LiveObjects();
  KEPUndoHistory history;
  history.SetDepth(3);
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(history.Record(nullptr, "", NoteNumbered(i)));
  EXPECT_EQ(Kept(history), (std::vector<std::string>{"6", "7", "8"}));

  history.SetDepth(2);
  EXPECT_EQ(Kept(history), (std::vector<std::string>{"7", "8"})) << "a smaller depth drops at once";
  history.SetDepth(5);
  EXPECT_TRUE(history.Record(nullptr, "", NoteNumbered(9)));
  EXPECT_EQ(Kept(history), (std::vector<std::string>{"7", "8", "9"})) << "dropped steps stay gone";

  history.SetDepth(0);
  EXPECT_TRUE(history.Record(nullptr, "", NoteNumbered(10)));
  EXPECT_FALSE(history.CanUndo()) << "a depth of 0 keeps no step";
  EXPECT_EQ(KEPHostSession::LiveObjects(), live);
}

}  // namespace
