#pragma once
// The find box of the records grid, at the right end of the menu bar, above
// the pages: 编辑_查找 takes a text, 组合框_查找范围 says where to look (姓名,
// or 全部字段), and the grid of "八字记录" shows only the records that hold
// the text as whole characters (the workbench's find), in its own order,
// while 标签_找到 says "找到 N 条". The find follows every change of the
// records, and the label with it. The records table and its order stay as
// they are. Esc (or an empty box) shows every record again; a new load
// empties the box.
//
// Used from the window's thread only.

#include <QObject>
#include <QTimer>

#include "workbench/workbench.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QTabWidget;
class QTableView;

namespace bazi::ui {

class ChartTableModel;

// Typing waits this long for the next key before the grid follows.
inline constexpr int kFindDelayMs = 150;

class FindBar : public QObject, private WorkbenchObserver {
  Q_OBJECT

 public:
  FindBar(QMenuBar& bar, QTabWidget& tabs, QTableView& grid, ChartTableModel& model,
          Workbench& bench);

  // Ctrl+F: the records page, and the cursor in the box.
  void focus();
  // Shows what the box asks for now, without waiting.
  void applyNow();
  void clear();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showRecords();
  void showFound();
  void findChanged() override;
  void loadEnded() override;

  QTabWidget& tabs_;
  QTableView& grid_;
  ChartTableModel& model_;
  Workbench& bench_;
  QLineEdit* box_ = nullptr;
  QComboBox* scope_ = nullptr;
  QLabel* found_ = nullptr;
  QTimer delay_;
  Observation observation_;
};

}  // namespace bazi::ui
