#pragma once
// The buttons and keys of the commands beyond the original layout: conditions
// to and from files, the results out to a spreadsheet. The buttons take the
// free room on page "条件3—十神" between 选择框1 and 查询, so no control of
// the layout moves.

#include <QKeySequence>
#include <functional>

class QPushButton;
class QWidget;

namespace bazi::ui {

struct FileCommandButtons {
  QPushButton* openConditions;  // 按钮_打开条件 "打开条件…"
  QPushButton* saveConditions;  // 按钮_保存条件 "保存条件…"
  QPushButton* exportResults;   // 按钮_导出结果 "导出结果…"
};

FileCommandButtons placeFileCommandButtons(QWidget& tenGodsPage);

// `keys` anywhere in `window` runs `command`.
void addWindowKey(QWidget& window, const QKeySequence& keys, std::function<void()> command);

}  // namespace bazi::ui
