#pragma once
// The section "关系与十二长生" of a chart's view: the growth stage of the day
// stem on each pillar's branch and of each pillar's own stem on its branch
// (自坐), and every relation the pillars form with the pillars that form it
// and its element, as the condition rows of the page "条件6—关系" test them.
// The same words go into the view, the text 复制 copies and the printed page.
//
// Used from the window's thread only.

#include <QString>
#include <QStringList>

#include "reading/chart_reading.h"

class QWidget;

namespace bazi::ui {

// "年时", "年月日": the pillars of a relation as the position list names them.
QString relationPillarsText(const ReadRelation& relation);

// The section as a group box. Labels by object name: 日主长生_年柱 … 时柱,
// 自坐_年柱 … 时柱, and for relation n (from 1) 关系_n, 关系柱位_n,
// 关系五行_n; 关系_无 when the chart has none.
QWidget* chartRelationsSection(const ChartReading& reading);
// The section as lines of text, tabs between the columns.
QStringList chartRelationsLines(const ChartReading& reading);
// The section as HTML, for the printed page.
QString chartRelationsHtml(const ChartReading& reading);

}  // namespace bazi::ui
