#pragma once
// The controls of the main window's client area at their places: the load
// and about buttons, the file list, the status and count labels, the note
// under the pages, and the tab control with the records grid, the condition
// pages (with 查询 and the file buttons on "条件3—十神"), the results grid and
// the page 统计. Also how they follow the window's size (resize_rule.h).
//
// Used from the window's thread only.

#include <QRect>
#include <array>

#include "app/command_buttons.h"
#include "app/resize_rule.h"
#include "conditions/panel_controls.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QWidget;

namespace bazi::ui {

class TabCanvas;
class WholeTextLabel;

struct WindowParts {
  QPushButton* load = nullptr;   // 按钮_载入数据库
  QPushButton* about = nullptr;  // 按钮1
  QPushButton* query = nullptr;  // 按钮_查询
  FileCommandButtons fileButtons{};
  QTreeWidget* tree = nullptr;      // 树型框1
  QLabel* status = nullptr;         // 标签18
  WholeTextLabel* count = nullptr;  // 标签19
  QLabel* note = nullptr;           // 标签157
  QTabWidget* tabs = nullptr;       // 高级选择夹1
  QTableView* recordsGrid = nullptr;
  QTableView* resultsGrid = nullptr;
  TabCanvas* statsCanvas = nullptr;  // the page 统计
  PanelControls controls;
  // The seven condition pages, each with room for the live count.
  std::array<QWidget*, 7> conditionPages{};
};

// Builds the client area on `client`. The grids have no model yet.
WindowParts buildWindowLayout(QWidget& client);

MainGeometry geometryOf(const WindowParts& parts);
void applyGeometry(WindowParts& parts, const MainGeometry& geometry);

}  // namespace bazi::ui
