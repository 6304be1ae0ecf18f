#pragma once
// Tabs that take little more room than their titles: the window's ten pages
// ("八字记录" … "统计", also while the results tab reads "查询结果（条件已改）")
// fit side by side in the tab control at the window's first size, with no
// scroll arrows. Only a smaller window scrolls the tabs.
//
// Usage:
//   makeTabsCompact(*tabs);
//
// Used from the window's thread only.

class QTabWidget;

namespace bazi::ui {

// The room beside a tab's title, left and right together, in pixels.
inline constexpr int kCompactTabSpace = 8;

void makeTabsCompact(QTabWidget& tabs);

}  // namespace bazi::ui
