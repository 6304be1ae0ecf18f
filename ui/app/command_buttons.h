#pragma once
// The buttons of the commands beyond the original layout: conditions
// to and from files, the results out to a spreadsheet. The buttons take the
// free room on page "条件3—十神" between 选择框1 and 查询, so no control of
// the layout moves. Their keys are the menu bar's (menu_bar.h).

class QPushButton;
class QWidget;

namespace bazi::ui {

struct FileCommandButtons {
  QPushButton* openConditions;  // 按钮_打开条件 "打开条件…"
  QPushButton* saveConditions;  // 按钮_保存条件 "保存条件…"
  QPushButton* exportResults;   // 按钮_导出结果 "导出结果…"
};

FileCommandButtons placeFileCommandButtons(QWidget& tenGodsPage);

}  // namespace bazi::ui
