/*
 * Opens model files chosen in a dialog, picked from the recent list or dropped on the window, and
 * reports what came of it. These ways meet in Open, which asks about unsaved work, puts up the
 * loading indicator with Busy and hands the window a "load" action. The result comes back
 * separately through Acted, which takes the indicator down and either explains the failure or
 * counts the new products. The visible loading label, the timer and the product count set in Busy
 * link the two halves.
 */
#include "ModelOpener.h"

#include "FileActions.h"
#include "KEPHostSession.h"
#include "KEPModelFormats.h"
#include "KEPProductObject.h"
#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>

#include <set>

namespace kepnav::gui {
namespace {

constexpr int kRecentKept = 8;

QSettings Settings() { return QSettings("kepnav", "kepnav"); }

// A file already in the list is taken out before it goes to the front, so reopening C in A, B, C
// gives C, A, B with no double entry. Paths are compared as plain text.
void KeepRecent(const QString& file) {
  QStringList recent = ModelOpener::Recent();
  recent.removeAll(file);
  recent.prepend(file);
  while (recent.size() > kRecentKept) recent.removeLast();
  Settings().setValue("models/recent", recent);
  Settings().setValue("folders/model", QFileInfo(file).absolutePath());
}

/// The patterns of a format's extensions: ".step .stp" → "*.step *.stp".
QString Patterns(const KEPModelFormat& format) {
  QStringList patterns;
  // Skipping empty parts matters: two blanks in a row would otherwise yield a bare "*", which
  // matches files of any kind.
  for (const QString& extension : QString(format.extensions).split(' ', Qt::SkipEmptyParts))
    patterns << "*" + extension;
  return patterns.join(' ');
}

struct Counts {
  std::size_t objects = 0;
  std::size_t triangles = 0;
};

/// A part's whole mesh counts its triangles once; its faces name runs of the same triangles.
void Count(const KEPProductObject& object, Counts& counts) {
  // Every node counts as one object, with or without a mesh, and the recursion adds the whole
  // subtree.
  ++counts.objects;
  if (object.Mesh() && object.MeshFace() == KEPProductObject::kWholeMesh) {
    const auto range = object.MeshRange();
    // The range's end is exclusive: 12 to 36 is 24 triangles.
    counts.triangles += range[1] - range[0];
  }
  for (const KEPProductObject* child : object.Children()) Count(*child, counts);
}

QString UnitText(std::string_view unit) {
  return unit.empty() ? QObject::tr("unit not given") : QString::fromUtf8(unit.data(), unit.size());
}

}  // namespace

ModelOpener::ModelOpener(MainWindow& window, InteractiveSession& session, FileActions& files)
    : QObject(&files),
      _window(window),
      _session(session),
      _files(files),
      _unit(new QLabel),
      _busy(new QLabel) {
  _unit->setObjectName("StatusUnit");
  _busy->setObjectName("StatusLoading");
  // Hidden before it joins the status bar, since Idle and Acted take a visible label to mean that
  // a load from Open is running.
  _busy->hide();
  _window.statusBar()->addPermanentWidget(_busy);
  _window.statusBar()->addPermanentWidget(_unit);
  _window.setAcceptDrops(true);
  _window.installEventFilter(this);
  ShowUnit();
}

QStringList ModelOpener::Recent() { return Settings().value("models/recent").toStringList(); }

QString ModelOpener::Filter() {
  QStringList all;
  QStringList each;
  for (const KEPModelFormat& format : KEPModelFormats::All()) {
    if (!KEPModelFormats::CanRead(format)) continue;
    all << Patterns(format);
    each << QString("%1 (%2)").arg(format.name, Patterns(format));
  }
  all.removeDuplicates();
  return QObject::tr("Models (%1)").arg(all.join(' ')) + ";;" + each.join(";;") + ";;" +
         QObject::tr("All files (*)");
}

void ModelOpener::AddTo(QMenu& file) {
  QAction* open = file.addAction(tr("&Open..."), QKeySequence::Open, this, [this] {
    const QString name = QFileDialog::getOpenFileName(
        &_window, tr("Open a model"), Settings().value("folders/model").toString(), Filter());
    if (!name.isEmpty()) Open(name);
  });
  open->setObjectName("OpenModel");
  _recent = file.addMenu(tr("Open &Recent"));
  _recent->setObjectName("OpenRecent");
  connect(_recent, &QMenu::aboutToShow, this, &ModelOpener::FillRecent);
  FillRecent();
  file.addSeparator();
}

void ModelOpener::FillRecent() {
  _recent->clear();
  const QStringList recent = Recent();
  for (const QString& name : recent)
    _recent->addAction(QFileInfo(name).fileName() + "   " + QFileInfo(name).absolutePath(), this,
                       [this, name] { Open(name); });
  _recent->setEnabled(!recent.isEmpty());
}

// True means the load was handed over, not that it succeeded. The path is made absolute so that
// the recorded line does not depend on the current folder.
bool ModelOpener::Open(const QString& file) {
  if (!_files.MayLeave()) return false;
  const QString absolute = QFileInfo(file).absoluteFilePath();
  Busy(absolute);
  _window.Act({"load", absolute.toStdString()});
  return true;
}

void ModelOpener::Busy(const QString& file) {
  // Acted treats products from this index on as the ones the load added.
  _productsBefore = _session.Session().Model().Products().size();
  _took.start();
  // The readers tell no progress and run on the window's thread: the indicator is drawn before
  // the load starts and stays until it is over.
  _busy->setText(tr("Loading %1...").arg(QFileInfo(file).fileName()));
  _busy->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // repaint() draws at once, while update() would wait for the event loop that the load holds up.
  _window.statusBar()->repaint();
}

void ModelOpener::Idle() {
  // Override cursors stack up in Qt, so one is taken off just when Busy put one on; a load started
  // elsewhere has none.
  if (!_busy->isVisible()) return;
  _busy->hide();
  QApplication::restoreOverrideCursor();
}

void ModelOpener::Acted(const std::vector<std::string>& words,
                        const InteractiveSession::Result& result) {
  if (words.size() != 2 || words[0] != "load") return;
  // Read before Idle hides the label. A load that did not come through Open is told as 0.00 s.
  const bool fromHere = _busy->isVisible();
  const double seconds = fromHere ? _took.elapsed() / 1000.0 : 0.0;
  Idle();
  ShowUnit();
  const QString name = QString::fromStdString(words[1]);
  if (result.refused || result.outcome == Outcome::Error) {
    QString why = result.refused ? tr("Close the message box first: the command waits for it.")
                                 : tr("The file could not be loaded.");
    if (!result.refused && !result.events.empty())
      why = QString::fromStdString(result.events.back().text);
    QMessageBox box(QMessageBox::Warning, tr("Model not opened"),
                    tr("%1 was not opened; the session is as it was.").arg(name), QMessageBox::Ok,
                    &_window);
    box.setObjectName("ModelNotOpened");
    box.setInformativeText(why);
    box.exec();
    return;
  }
  KeepRecent(name);
  const auto& products = _session.Session().Model().Products();
  Counts counts;
  std::set<std::string> units;
  // With two products before and three after, index 2 alone is counted. The minimum keeps the loop
  // from running when the list has become shorter.
  for (std::size_t i = std::min(_productsBefore, products.size()); i < products.size(); ++i) {
    Count(*products[i], counts);
    units.insert(std::string(products[i]->Unit()));
  }
  QStringList unitTexts;
  for (const std::string& unit : units) unitTexts << UnitText(unit);
  _window.statusBar()->showMessage(
      tr("Loaded %1: %2 objects, %3 triangles, %4, in %5 s")
          .arg(QFileInfo(name).fileName())
          .arg(counts.objects)
          .arg(counts.triangles)
          .arg(unitTexts.isEmpty() ? tr("no product") : unitTexts.join(", "))
          .arg(seconds, 0, 'f', 2),
      15000);
}

void ModelOpener::ShowUnit() {
  std::set<std::string> units;
  // Unlike the message in Acted, this covers all products of the session and leaves out those
  // without a unit: mm, inch and none read as "Unit: inch, mm".
  for (const KEPProductObject* product : _session.Session().Model().Products())
    if (!product->Unit().empty()) units.insert(std::string(product->Unit()));
  QStringList texts;
  for (const std::string& unit : units) texts << QString::fromStdString(unit);
  _unit->setText(texts.isEmpty() ? tr("Unit: not given") : tr("Unit: %1").arg(texts.join(", ")));
}

bool ModelOpener::Dropped(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return false;
  // The path is copied out now, because the drag's data need not outlive its event.
  const QString file = urls.front().toLocalFile();
  // Not inside the drop's own event: the question and the load come after it.
  QMetaObject::invokeMethod(
      this, [this, file] { Open(file); }, Qt::QueuedConnection);
  return true;
}

bool ModelOpener::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &_window) return false;
  if (event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    const QList<QUrl> urls = drag->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile()) drag->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (Dropped(*drop->mimeData())) drop->acceptProposedAction();
    return true;
  }
  return false;
}

}  // namespace kepnav::gui
