/*
 * Shows a tooltip with the full text only when a grid cell or column title is wider than the room
 * its column leaves. One event filter is installed on both the cell viewport and the title
 * viewport. On each ToolTip event, it measures the cell or the title, depending on which viewport
 * sent the event, and then either shows the text or hides any tooltip.
 */
#include "grids/cut_text_tips.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QTableView>
#include <QToolTip>

namespace bazi::ui {
namespace {

// The room a cell leaves its text: the style's margin on either side.
int textRoom(const QWidget& widget, int width) {
  // The focus-frame margin plus one pixel, on each side. With a 2-pixel metric, a 30-pixel column
  // leaves 30 - 2 × 3 = 24 pixels.
  const int margin =
      widget.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &widget) + 1;
  return width - 2 * margin;
}

}  // namespace

CutTextTips::CutTextTips(QTableView& grid) : QObject(&grid), grid_(grid) {
  grid_.viewport()->installEventFilter(this);
  grid_.horizontalHeader()->viewport()->installEventFilter(this);
}

QString CutTextTips::cutCellText(const QTableView& grid, QPoint viewportPos) {
  const QModelIndex index = grid.indexAt(viewportPos);
  if (!index.isValid()) return {};
  const QString text = index.data(Qt::DisplayRole).toString();
  const int width = grid.columnWidth(index.column());
  // Text that fits exactly gives an empty result, and so no tooltip.
  return grid.fontMetrics().horizontalAdvance(text) > textRoom(grid, width) ? text : QString();
}

QString CutTextTips::cutTitleText(const QHeaderView& titles, QPoint viewportPos) {
  const int section = titles.logicalIndexAt(viewportPos);
  if (section < 0) return {};
  const QString title =
      titles.model()->headerData(section, titles.orientation(), Qt::DisplayRole).toString();
  const int width = titles.sectionSize(section);
  return titles.fontMetrics().horizontalAdvance(title) > textRoom(titles, width) ? title
                                                                                 : QString();
}

bool CutTextTips::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QHeaderView& titles = *grid_.horizontalHeader();
  const QString text = watched == titles.viewport() ? cutTitleText(titles, help->pos())
                                                    : cutCellText(grid_, help->pos());
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(help->globalPos(), text, qobject_cast<QWidget*>(watched));
  }
  // Every ToolTip event is consumed, empty or not, so the view's own tooltip handling never shows
  // one over the grid.
  return true;
}

}  // namespace bazi::ui
