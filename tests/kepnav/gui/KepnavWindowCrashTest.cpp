// The crash sweep in the window: a plugin kills the window's process in a hook of a command that a
// person's clicks reached (a null dereference, an abort, an exception out of a destructor), in a
// process of its own (this program, run again for one row). The process names the crash and the
// line that was running on its error stream; its recovery file holds every action before, then the
// crashed one marked as running, all flushed; the next window offers to restore it and Restore
// brings the product back as it was before the crash, without running the crashed action again
// (this process loads the same plugin, told to crash at the same hook: had it, this test would
// have died). Each test ends with the sessions' platform objects all given back.
#include "CrashReport.h"
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "RecoveryFile.h"

#include <QApplication>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

using namespace kepnav;
using namespace kepnav::gui;

namespace {

struct CrashRow {
  const char* name;
  const char* at;  // Command::Hook, where the plugin kills the process
  const char* by;  // null, abort or destructor
  void (*drive)(GuiDriver&);
  std::vector<std::string> actions;  // the row's actions as the file holds them, the crashed last
  int signal;
  const char* reason;
};

/// What a person does before the command that crashes: a rename through its dialog and a hide,
/// then a click on nothing in the view, so that the command starts with no selection.
void Work(GuiDriver& driver) {
  driver.ClickTree("Bike/Frame/TopTube");
  driver.ClickTool("RenamePartsStr");
  driver.FillField("RenameDialog", "Suffix", "-V2");
  driver.ClickDialogButton("RenameDialog", "Ok");
  driver.ClickTree("Bike/Saddle");
  driver.ClickTool("HideSelectionStr");
  driver.ClickView(QPoint(4, 4));
}
const std::vector<std::string> kWorkActions = {
    "select Bike/Frame/TopTube", "click-starter RenamePartsStr",   "set Suffix -V2", "click Ok",
    "select Bike/Saddle",        "click-starter HideSelectionStr", "select"};

const char* const kByNull = "signal SIGSEGV (an invalid memory access)";
const char* const kByAbort = "signal SIGABRT (an abort: a failed assertion or std::abort)";
const char* const kByDestructor =
    "std::terminate (an exception where none may be thrown, as out of a destructor: the part "
    "cache is corrupt)";

// Hooks of three patterns, each way of dying once.
const std::vector<CrashRow>& Rows() {
  static const std::vector<CrashRow> rows = {
      {"OneSelTreatASelection",
       "ShowProperties::TreatASelection",
       "null",
       [](GuiDriver& d) {
         d.StartFromPalette("CrashShowPropertiesHdr");
         d.ClickTree("Bike/Fork/Crown");
       },
       {"start CrashShowPropertiesHdr", "pick Bike/Fork/Crown"},
       SIGSEGV,
       kByNull},
      {"MultipleSelAndDlgFinalize",
       "RenameParts::Finalize",
       "abort",
       [](GuiDriver& d) {
         d.ClickTree("Bike/Fork/Crown");
         d.StartFromPalette("CrashRenamePartsHdr");
         d.FillField("RenameDialog", "Suffix", "-X");
         d.ClickDialogButton("RenameDialog", "Ok");
       },
       {"select Bike/Fork/Crown", "start CrashRenamePartsHdr", "set Suffix -X", "click Ok"},
       SIGABRT,
       kByAbort},
      {"TwoSelTreatASecondSelection",
       "MeasureDistance::TreatASecondSelection",
       "destructor",
       [](GuiDriver& d) {
         d.StartFromPalette("CrashMeasureDistanceHdr");
         d.ClickTree("Bike/Fork/Crown");
         d.ClickTree("Bike/FrontWheel/FrontTire");
       },
       {"start CrashMeasureDistanceHdr", "pick Bike/Fork/Crown", "pick Bike/FrontWheel/FrontTire"},
       SIGABRT,
       kByDestructor},
  };
  return rows;
}

const CrashRow* RowNamed(const QByteArray& name) {
  for (const CrashRow& row : Rows())
    if (name == row.name) return &row;
  return nullptr;
}

bool IsActionLine(const std::string& line) {
  return !line.empty() && line[0] != '#' && line.rfind("expect ", 0) != 0;
}

/// This program again, for one row, as the window's process that dies; its status as waitpid
/// tells it, its streams into `err` and `out`.
int RunRowInItsOwnProcess(const CrashRow& row, const QString& recovery, const QString& out,
                          const QString& err) {
  std::vector<std::string> variables = {"KEPNAV_WINDOW_CRASH_ROW=" + std::string(row.name),
                                        "KEPNAV_WINDOW_CRASH_FILE=" + recovery.toStdString(),
                                        "KEPNAV_TEST_CRASH_AT=" + std::string(row.at),
                                        "KEPNAV_TEST_CRASH_BY=" + std::string(row.by),
                                        "QT_QPA_PLATFORM=offscreen"};
  for (char** v = environ; *v; ++v) variables.emplace_back(*v);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string self = QCoreApplication::applicationFilePath().toStdString();
  char* argv[] = {self.data(), nullptr};
  const std::string outFile = out.toStdString();
  const std::string errFile = err.toStdString();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

/// The window's process of one row: works, then reaches the crashing hook. Returns only when the
/// plugin did not kill it.
int CrashInTheWindow(const CrashRow& row) {
  int argc = 1;
  char name[] = "kepnav";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  // As kepnav's main installs it before any client code runs.
  InstallCrashReport(CrashForm::Plain);
  GuiDriver driver({}, qEnvironmentVariable("KEPNAV_WINDOW_CRASH_FILE"), {},
                   {KEPNAV_CRASHING_PLUGIN});
  Work(driver);
  row.drive(driver);
  return 3;
}

}  // namespace

class KepnavWindowCrash : public QObject {
  Q_OBJECT

 private slots:
  void crashKeptNamedAndRestoredUpToIt_data();
  void crashKeptNamedAndRestoredUpToIt();
};

void KepnavWindowCrash::crashKeptNamedAndRestoredUpToIt_data() {
  QTest::addColumn<QByteArray>("row");
  for (const CrashRow& row : Rows()) QTest::newRow(row.name) << QByteArray(row.name);
}

void KepnavWindowCrash::crashKeptNamedAndRestoredUpToIt() {
  QFETCH(QByteArray, row);
  const CrashRow& c = *RowNamed(row);
  std::vector<std::string> actions = kWorkActions;
  actions.insert(actions.end(), c.actions.begin(), c.actions.end());
  const std::string crashed = actions.back();

  QTemporaryDir dir;
  const QString path = dir.filePath("recovery.kepsession");
  const int status = RunRowInItsOwnProcess(c, path, dir.filePath("stdout"), dir.filePath("stderr"));
  const QString err = ReadAll(dir.filePath("stderr"));
  QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == c.signal, qPrintable(err));

  // (a) The report names the window's line that was running, and why the process died.
  const QString named = QString("kepnav: <window>:%1: the line \"%2\" crashed kepnav: %3")
                            .arg(actions.size())
                            .arg(QString::fromStdString(crashed), c.reason);
  QVERIFY2(err.contains(named), qPrintable(err));

  // (b) Every action is on disk, the crashed one last, marked as the one running.
  const QString kept = ReadAll(path);
  QVERIFY2(kept.endsWith(QString(RecoveryFile::kRunning) + QString::fromStdString(crashed) + "\n"),
           qPrintable(kept));
  const std::optional<RecoveryFile::Left> left = RecoveryFile::Read(path.toStdString());
  QVERIFY(left);
  QCOMPARE(left->running, std::optional<std::string>(crashed));
  std::vector<std::string> done;
  for (const std::string& line : left->lines)
    if (IsActionLine(line)) done.push_back(line);
  QCOMPARE(done, std::vector<std::string>(actions.begin(), actions.end() - 1));
  QCOMPARE(left->actions, actions.size() - 1);
  QVERIFY2(kept.contains("\nexpect object Bike/Frame/TopTube-V2\n"), qPrintable(kept));
  QVERIFY2(kept.contains("\nexpect hidden Bike/Saddle\n"), qPrintable(kept));

  // (c) The next window, its plugin still set to crash there, restores up to the crash.
  qputenv("KEPNAV_TEST_CRASH_AT", c.at);
  qputenv("KEPNAV_TEST_CRASH_BY", c.by);
  {
    GuiDriver next({}, path, [](GuiDriver& d) { d.AnswerNextBox(QMessageBox::Yes); },
                   {KEPNAV_CRASHING_PLUGIN});
    const std::vector<SeenBox> boxes = next.TakeBoxes();
    QCOMPARE(boxes.size(), std::size_t{1});
    QVERIFY2(boxes[0].text.contains("It ended while this action was running:\n\n    " +
                                    QString::fromStdString(crashed)),
             qPrintable(boxes[0].text));
    KEPHostSession& session = next.Session().Session();
    QVERIFY(session.Model().FindObject("Bike/Frame/TopTube-V2") != nullptr);
    QVERIFY(!session.Model().FindObject("Bike/Saddle")->IsVisible());
    QVERIFY2(session.Running() != nullptr, "the command the crash ended runs again, as it was");
    QVERIFY2(next.Window().statusBar()->currentMessage().contains(
                 "Not played back, as it was running when kepnav ended: " +
                 QString::fromStdString(crashed)),
             qPrintable(next.Window().statusBar()->currentMessage()));
    // The new file keeps what the crash ended, as a comment a play back passes over.
    const std::optional<RecoveryFile::Left> again = RecoveryFile::Read(path.toStdString());
    QVERIFY(again && !again->running);
    QCOMPARE(again->actions, actions.size() - 1);
    QVERIFY(ReadAll(path).contains(QString::fromStdString(crashed)));
    QVERIFY(next.Close());
  }
  qunsetenv("KEPNAV_TEST_CRASH_AT");
  qunsetenv("KEPNAV_TEST_CRASH_BY");
}

// The window needs no display: the offscreen platform unless the caller chose another. Run with
// KEPNAV_WINDOW_CRASH_ROW, this program is the window's process of that row.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (const CrashRow* row = RowNamed(qgetenv("KEPNAV_WINDOW_CRASH_ROW")))
    return CrashInTheWindow(*row);
  QApplication app(argc, argv);
  KepnavWindowCrash test;
  return RunTests(test, argc, argv);
}
#include "KepnavWindowCrashTest.moc"
