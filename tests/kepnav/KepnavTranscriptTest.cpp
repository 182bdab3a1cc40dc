// The transcript printer: the line each event gets, and a run's held lines written in their order
// around the errors that go to the other stream.
#include "Transcript.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kepnav;

namespace {

// An event and the exact plain text it must give, line ends included.
struct PlainLine {
  const char* name;
  Event event;
  const char* text;
};

// Found by GoogleTest through the argument's type; it shows a case by its name instead of its
// bytes.
void PrintTo(const PlainLine& c, std::ostream* os) { *os << c.name; }

class PrintsEvent : public testing::TestWithParam<PlainLine> {};

TEST_P(PrintsEvent, AsItsLine) {
  std::ostringstream out;
  std::ostringstream err;
  // The last argument chooses the format: false gives plain lines, true one JSON object per line.
  TranscriptPrinter printer(out, err, false);
  printer.Print(GetParam().event);
  EXPECT_EQ(out.str(), GetParam().text);
  EXPECT_EQ(err.str(), "");
}

// Indented lines pad their first word to eight columns and add one space: "hook" gets five spaces,
// "undone" three, while "suspended" and "rollbacked" are longer and keep just the one. A Failed
// event takes the expected value from name and the actual one from args.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrintsEvent,
    testing::Values(
        PlainLine{"Action",
                  {.kind = EventKind::Action, .file = "s.kepsession", .line = 12, .text = "ok"},
                  "s.kepsession:12: ok\n"},
        PlainLine{"Passed",
                  {.kind = EventKind::Passed, .file = "s", .line = -3, .text = "expect ended"},
                  "s:-3: expect ended  ok\n"},
        PlainLine{"Hook",
                  {.kind = EventKind::Hook, .subject = "Cmd", .name = "Pick", .args = {"A", "B"}},
                  "    hook     Cmd::Pick(A, B)\n"},
        PlainLine{"Suspended",
                  {.kind = EventKind::Suspended, .subject = "Cmd#2"},
                  "    suspended Cmd#2\n"},
        PlainLine{"Resumed", {.kind = EventKind::Resumed, .subject = "Cmd"}, "    resumed  Cmd\n"},
        PlainLine{"Changed",
                  {.kind = EventKind::Changed, .text = "Bike: name \"A\" -> \"B\""},
                  "    changed  Bike: name \"A\" -> \"B\"\n"},
        PlainLine{"HistoryPadded",
                  {.kind = EventKind::History, .name = "undone", .text = "Rename: 1 change"},
                  "    undone   Rename: 1 change\n"},
        PlainLine{"HistoryLongName",
                  {.kind = EventKind::History, .name = "rollbacked", .text = "x"},
                  "    rollbacked x\n"},
        PlainLine{"Failed",
                  {.kind = EventKind::Failed,
                   .file = "s",
                   .line = 2,
                   .name = "a box",
                   .text = "expect message x",
                   .args = {"none"}},
                  "s:2: expect message x  FAILED\n    expected a box\n    actual   none\n"}),
    [](const auto& i) { return std::string(i.param.name); });

// One stream for both, as a terminal or `2>&1` has it: the order is what a person reads.
TEST(TranscriptPrinter, HoldsLinesUntilFlushedAndWritesThemBeforeAnError) {
  std::ostringstream both;
  {
    TranscriptPrinter printer(both, both, false);
    // From here plain lines stay in the printer until a flush, an error or its destruction.
    printer.SetHolding(true);
    printer.Print({.kind = EventKind::Action, .file = "s", .line = 1, .text = "ok"});
    EXPECT_EQ(both.str(), "");
    // An error is not held in plain mode: it first pushes out the waiting "s:1: ok", then writes
    // itself with the "kepnav: " prefix, so the cause stays below the step it followed.
    printer.Print({.kind = EventKind::Error, .text = "s:2: no such header"});
    EXPECT_EQ(both.str(), "s:1: ok\nkepnav: s:2: no such header\n");
    printer.Print({.kind = EventKind::Note, .text = "kept"});
    printer.Flush();
    EXPECT_EQ(both.str(), "s:1: ok\nkepnav: s:2: no such header\n    note     kept\n");
    // Left without a Flush on purpose: the closing brace destroys the printer, which must write
    // this last line. The stream is declared outside the block because it has to outlive the
    // printer.
    printer.Print({.kind = EventKind::Note, .text = "at the end"});
  }
  EXPECT_EQ(both.str(),
            "s:1: ok\nkepnav: s:2: no such header\n    note     kept\n    note     at the end\n");
}

// With JSON an error is a line like the others: it is held too, and goes to the output stream
// instead of the error stream.
TEST(TranscriptPrinter, HoldsJsonLinesErrorsIncluded) {
  std::ostringstream out;
  std::ostringstream err;
  TranscriptPrinter printer(out, err, true);
  printer.SetHolding(true);
  printer.Print({.kind = EventKind::Error, .file = "s", .line = 2, .text = "bad"});
  EXPECT_EQ(out.str(), "");
  printer.Flush();
  // Fields the event leaves unset, such as subject, name and args, do not appear as keys.
  EXPECT_EQ(out.str(), R"({"event":"error","file":"s","line":2,"text":"bad"})"
                       "\n");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
