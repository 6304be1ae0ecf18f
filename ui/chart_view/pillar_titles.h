#pragma once
// The titles of a chart's four pillars, as every section of its view, its
// text and its printed page head their columns.
//
// A function of nothing: any thread may call it.

#include <QStringList>

namespace bazi::ui {

QStringList pillarTitles();  // 年柱 月柱 日柱 时柱

}  // namespace bazi::ui
