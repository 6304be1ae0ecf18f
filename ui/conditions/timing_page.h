#pragma once
// The page "条件7—运程": the six rows of group L (group box "运程"), each
// the events it reads (事件), what it looks at in their 流年 or 大运 (项目),
// the subject (内容) and the count, with the widths and font of the other
// condition pages. Built with Qt layouts, as the page "条件6—关系", so it
// grows with the window and scrolls when the window is smaller than its rows.
//
// Controls of row k (k from 1), by object name: 组合框_事件运程k (事件, an
// editable combo), 组合框_项目运程k (项目), 组合框_运程k (内容, the subject),
// 组合框_运程数量k (数量), in group box 分组框_运程.
//
// Used from the window's thread only.

#include "conditions/panel_controls.h"

class QTabWidget;
class QWidget;

namespace bazi::ui {

inline constexpr const char* kTimingPageTitle = "条件7—运程";

// Inserts the page into `tabs` at `index`, puts its rows into `controls`,
// and returns the room it keeps for the live count's label, right of the
// rows.
QWidget& addTimingPage(QTabWidget& tabs, int index, PanelControls& controls);

}  // namespace bazi::ui
