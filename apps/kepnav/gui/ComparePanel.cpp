/*
 * A dock panel with a colour legend over a list of product differences. The constructor makes one
 * legend label for each kind, and Show refills the list and rewrites the counts in those labels.
 * TintsOf gives the 3D view its colours through TintOf, the same mapping the swatches use, so
 * panel and view agree. The numeric value of a Difference indexes both the counters and the
 * labels, which ties the enum to the order of kKinds.
 */
#include "ComparePanel.h"

#include "ModelView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kepnav::gui {
namespace {

// Must stay in the order of the enum's values, from 0 up: the labels are pushed in this order but
// looked up by value in Show.
constexpr Difference kKinds[] = {Difference::OnlyInContext, Difference::OnlyInCompared,
                                 Difference::Changed};

Tint TintOf(Difference kind) {
  switch (kind) {
    case Difference::OnlyInContext:
      return Tint::OnlyInContext;
    case Difference::OnlyInCompared:
      return Tint::OnlyInCompared;
    case Difference::Changed:
      return Tint::Changed;
  }
  return Tint::None;
}

QPixmap Swatch(Difference kind, int size) {
  QPixmap swatch(size, size);
  swatch.fill(Qt::transparent);
  QPainter painter(&swatch);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(60, 60, 60));
  painter.setBrush(ModelView::TintColour(TintOf(kind)));
  // The half-pixel inset puts the one-pixel outline on pixel centres: at size 16 it runs from 0.5
  // to 15.5 and is not cut at the edge.
  painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
  return swatch;
}

}  // namespace

QString ComparePanel::KindText(Difference kind) {
  switch (kind) {
    case Difference::OnlyInContext:
      return tr("Only in the context");
    case Difference::OnlyInCompared:
      return tr("Only in the compared product");
    case Difference::Changed:
      return tr("In both, changed");
  }
  return {};
}

ComparePanel::ComparePanel(QWidget* parent)
    : QDockWidget(tr("Compare"), parent), _list(new QTreeWidget) {
  setObjectName("ComparePanel");
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(6, 4, 6, 4);
  auto* legend = new QHBoxLayout;
  const int size = fontMetrics().height();
  for (Difference kind : kKinds) {
    auto* swatch = new QLabel;
    swatch->setPixmap(Swatch(kind, size));
    auto* text = new QLabel(KindText(kind));
    text->setObjectName(QString("Legend%1").arg(static_cast<int>(kind)));
    legend->addWidget(swatch);
    legend->addWidget(text);
    legend->addSpacing(16);
    _counts.push_back(text);
  }
  legend->addStretch();
  column->addLayout(legend);
  _list->setObjectName("Differences");
  _list->setRootIsDecorated(false);
  _list->setUniformRowHeights(true);
  _list->setHeaderLabels({tr("Difference"), tr("Part"), tr("What")});
  column->addWidget(_list);
  setWidget(body);
  connect(_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    emit Looked(item->data(1, Qt::UserRole).toString().toStdString());
  });
}

std::unordered_map<std::string, Tint> ComparePanel::TintsOf(
    const std::vector<ProductDifference>& differences) {
  std::unordered_map<std::string, Tint> tints;
  for (const ProductDifference& d : differences) {
    // Differences that are not listed are tinted too. When a path comes up more than once, the
    // last difference decides its tint.
    tints[d.path] = TintOf(d.kind);
    // An object with a counterpart is coloured on both sides.
    if (!d.other.empty()) tints[d.other] = TintOf(d.kind);
  }
  return tints;
}

void ComparePanel::Show(const std::vector<ProductDifference>& differences) {
  _list->clear();
  int counts[3] = {0, 0, 0};
  const int size = fontMetrics().height() - 4;
  for (const ProductDifference& d : differences) {
    // Left out of the rows and of the counts alike, so each number in the legend matches the rows
    // below it.
    if (!d.listed) continue;
    ++counts[static_cast<int>(d.kind)];
    const QString what =
        d.kind == Difference::Changed
            ? QString::fromStdString(d.what) + tr(" (in %1)").arg(QString::fromStdString(d.other))
            : QString();
    auto* item = new QTreeWidgetItem(
        _list, QStringList{KindText(d.kind), QString::fromStdString(d.path), what});
    item->setIcon(0, QIcon(Swatch(d.kind, size)));
    // Kept on the path's column, where the click handler reads it whichever column was clicked.
    item->setData(1, Qt::UserRole, QString::fromStdString(d.path));
  }
  for (Difference kind : kKinds) {
    const int k = static_cast<int>(kind);
    // The text is built anew from KindText, so a second Show replaces the old number and does not
    // add another after it. A kind without rows reads "(0)".
    _counts[static_cast<std::size_t>(k)]->setText(KindText(kind) + QString(" (%1)").arg(counts[k]));
  }
  // The last column is left out, since a tree's header stretches it over the remaining width.
  for (int c = 0; c < 2; ++c) _list->resizeColumnToContents(c);
}

}  // namespace kepnav::gui
