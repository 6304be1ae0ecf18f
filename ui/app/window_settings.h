#pragma once
// What the window keeps between runs, with QSettings: its place and size,
// the size a user gave the other windows (a chart's view), and the column
// widths a user dragged. The file dialogs' folders: dialog_places.h.
// The conditions are never kept here; they live in the files a user saves.

#include <QByteArray>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>

class QTableView;
class QWidget;

namespace bazi {
class ChartTable;
}

namespace bazi::ui {

// The window's place, size and state as QWidget::saveGeometry gave them
// (empty when none is kept), for QWidget::restoreGeometry, which knows the
// window manager's frame; and that frame's margins around the window, which
// are unknown at the next start until the window is shown.
struct KeptWindowGeometry {
  QByteArray geometry;
  QMargins frame;
};
KeptWindowGeometry rememberedWindowGeometry();
void rememberWindowGeometry(const KeptWindowGeometry& kept);

// The size the user last gave the windows of kind `key`; invalid when none
// is kept.
QSize rememberedSize(const QString& key);
void rememberSize(const QString& key, QSize size);

// The chart files loaded when the window last closed, and whether a start
// loads them again (yes unless the user said no).
QStringList rememberedFiles();
void rememberFiles(const QStringList& paths);
bool reopensLastFiles();
void setReopensLastFiles(bool reopen);

// `frame` made no larger than `available` and moved as little as it takes
// to lie inside it.
QRect fittedInto(QRect frame, QRect available);

// The window manager's frame around `window`.
QMargins frameMarginsOf(const QWidget& window);
// Moves (and shrinks) `window`, framed by `frame`, onto the screen it is on,
// unless it is maximized or full screen.
void keepOnScreen(QWidget& window, QMargins frame);

// The widths a user gave the columns of one grid by dragging their edges.
// They win over the widths a fill sets, now and in later runs.
class DraggedColumnWidths : public QObject {
 public:
  DraggedColumnWidths(QTableView& grid, const QString& key);

  // The table's widths after a fill, then the dragged ones over them.
  void applyAfterFill(const ChartTable& table);
  void save() const;

 private:
  void applyDragged();
  void noteResize(int column, int newWidth);

  QTableView& grid_;
  QString key_;
  std::map<int, int> dragged_;  // column -> width
  bool applying_ = false;
};

}  // namespace bazi::ui
