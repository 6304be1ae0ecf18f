/*
 * Keeps the window's geometry and frame margins, per-kind window sizes, the last files and the
 * reopen choice, and dragged column widths in the application's QSettings, and fits windows back
 * onto their screen. Every reader and writer opens its own QSettings through store(), so nothing
 * is held between calls. DraggedColumnWidths loads its widths when built, overrides the table's
 * widths after each fill, records only mouse drags, and writes them back only when save() is
 * called. keepOnScreen uses fittedInto on the framed rectangle that frameMarginsOf or the kept
 * margins describe.
 */
#include "app/window_settings.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <algorithm>

#include "grids/chart_table_model.h"

namespace bazi::ui {
namespace {

// Each call builds a fresh QSettings for the same organization and application, so separate calls
// read and write one store.
QSettings store() { return QSettings(QStringLiteral("Yalvik"), QStringLiteral("bazi-query")); }

QString widthsKey(const QString& key) { return QStringLiteral("columnWidths/") + key; }
QString sizeKey(const QString& key) { return QStringLiteral("windowSizes/") + key; }

}  // namespace

// A missing or malformed frame entry leaves the margins at zero, and the caller gets only the
// saved geometry bytes.
KeptWindowGeometry rememberedWindowGeometry() {
  const QSettings settings = store();
  const QList<QVariant> frame = settings.value(QStringLiteral("window/frame")).toList();
  KeptWindowGeometry kept{settings.value(QStringLiteral("window/geometry")).toByteArray(), {}};
  // The margins are stored as a four-item list in the order left, top, right, bottom, so any other
  // length is ignored.
  if (frame.size() == 4) {
    kept.frame = QMargins(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
  }
  return kept;
}

// The place and outer size kept by earlier versions went wrong under a window
// manager; they are dropped.
void rememberWindowGeometry(const KeptWindowGeometry& kept) {
  QSettings settings = store();
  settings.setValue(QStringLiteral("window/geometry"), kept.geometry);
  const QMargins& m = kept.frame;
  settings.setValue(QStringLiteral("window/frame"),
                    QList<QVariant>{m.left(), m.top(), m.right(), m.bottom()});
  // Removing these keys clears the older entries so they are not read back at the next start.
  settings.remove(QStringLiteral("window/position"));
  settings.remove(QStringLiteral("window/outerSize"));
}

QSize rememberedSize(const QString& key) {
  const QSize size = store().value(sizeKey(key)).toSize();
  // A stored size that is invalid or has a zero side reads as "none kept", so callers test
  // isValid() alone.
  return size.isValid() && !size.isEmpty() ? size : QSize();
}

void rememberSize(const QString& key, QSize size) { store().setValue(sizeKey(key), size); }

QStringList rememberedFiles() { return store().value(QStringLiteral("files/last")).toStringList(); }

void rememberFiles(const QStringList& paths) {
  store().setValue(QStringLiteral("files/last"), paths);
}

// When the key has never been written, the default of true makes a start reopen the last files.
bool reopensLastFiles() { return store().value(QStringLiteral("files/reopen"), true).toBool(); }

void setReopensLastFiles(bool reopen) { store().setValue(QStringLiteral("files/reopen"), reopen); }

QRect fittedInto(QRect frame, QRect available) {
  // The rectangle is shrunk first so that the clamp's upper bound never falls below its lower
  // bound. For example, a 2000-wide frame in a 1024-wide area becomes 1024 wide, and its left edge
  // is clamped to exactly available.left().
  frame.setSize(frame.size().boundedTo(available.size()));
  // QRect::right() is left + width - 1, hence the +1. For a frame 800 wide in 0..1023, a left edge
  // of 500 is clamped to 224, so the frame's right edge lands on 1023.
  frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
  frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
  return frame;
}

DraggedColumnWidths::DraggedColumnWidths(QTableView& grid, const QString& key)
    : QObject(&grid), grid_(grid), key_(key) {
  const QVariantMap saved = store().value(widthsKey(key_)).toMap();
  for (auto it = saved.begin(); it != saved.end(); ++it) {
    bool isColumn = false;
    const int column = it.key().toInt(&isColumn);
    const int width = it.value().toInt();
    // Saved entries whose keys are not column numbers, whose columns are out of range, or whose
    // widths are not positive are skipped.
    if (isColumn && column >= 0 && column < kFieldCount && width > 0) dragged_[column] = width;
  }
  applyDragged();
  connect(grid_.horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int newWidth) { noteResize(column, newWidth); });
}

void DraggedColumnWidths::applyAfterFill(const ChartTable& table) {
  applyColumnWidths(grid_, table);
  // The dragged widths are applied after the table's, so a user's drag wins over the widths a fill
  // computes.
  applyDragged();
}

void DraggedColumnWidths::applyDragged() {
  // The flag marks these setColumnWidth calls so noteResize does not record them as user drags.
  applying_ = true;
  for (const auto& [column, width] : dragged_) grid_.setColumnWidth(column, width);
  applying_ = false;
}

// Only a resize while the mouse button is held is the user's: the fills and
// the model's resets resize columns too.
void DraggedColumnWidths::noteResize(int column, int newWidth) {
  if (applying_ || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  if (newWidth > 0) dragged_[column] = newWidth;
}

void DraggedColumnWidths::save() const {
  QVariantMap widths;
  // Columns are keyed by their decimal number, the same form the constructor parses back with
  // toInt.
  for (const auto& [column, width] : dragged_) widths[QString::number(column)] = width;
  store().setValue(widthsKey(key_), widths);
}

QMargins frameMarginsOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  // Each margin is the gap between the outer frame and the client area. For example, a 30-pixel
  // title bar gives top = 30.
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

void keepOnScreen(QWidget& window, QMargins frame) {
  const QScreen* shownOn = window.screen();
  if (shownOn == nullptr || window.isMaximized() || window.isFullScreen()) return;
  // The client geometry is grown by the frame margins, so the whole framed window is fitted, not
  // just its inside.
  const QRect framed = window.geometry().marginsAdded(frame);
  const QRect fitted = fittedInto(framed, shownOn->availableGeometry());
  // The geometry is set only when fitting actually moved or shrank the frame, so a window already
  // on screen is left alone.
  if (fitted != framed) window.setGeometry(fitted.marginsRemoved(frame));
}

}  // namespace bazi::ui
