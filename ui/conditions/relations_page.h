#pragma once
// The page "条件6—关系": the relation rows of group I (group box "关系"),
// the growth-stage rows of group J ("十二长生") and the 纳音 rows of group K
// ("纳音"), each row a caption and its combos with the widths and font of
// the other condition pages. Unlike those pages it is built with Qt layouts,
// so it grows with the window, and it scrolls when the window is smaller
// than its rows.
//
// Controls of row k (k from 1), by object name:
//   group I: 组合框_关系k (subject), 组合框_位置关系k (柱位), 组合框_五行关系k
//            (五行), 组合框_关系数量k (数量), in group box 分组框_关系;
//   group J: 组合框_长生k (subject), 组合框_参照长生k (参照), 组合框_位置长生k
//            (位置), 组合框_长生数量k (数量), in group box 分组框_长生;
//   group K: 组合框_纳音k (subject), 组合框_位置纳音k (位置), 组合框_纳音数量k
//            (数量), in group box 分组框_纳音.
//
// Used from the window's thread only.

#include "conditions/panel_controls.h"

class QTabWidget;
class QWidget;

namespace bazi::ui {

inline constexpr const char* kRelationsPageTitle = "条件6—关系";

// Inserts the page into `tabs` at `index`, puts its rows into `controls`,
// and returns the room it keeps for the live count's label, right of the
// relation rows.
QWidget& addRelationsPage(QTabWidget& tabs, int index, PanelControls& controls);

}  // namespace bazi::ui
