#pragma once
// The window 统计日志: every statistics run the log of the collection holds,
// one a row (time, half, charts, matches, features compared, baselines, what
// a confirming run confirmed), its totals above. It shows beside the window
// and goes when closed.
//
// Used from the window's thread only.

#include <vector>

#include "stats_log.h"

class QWidget;

namespace bazi::ui {

// Opens the list over `parent`; returns the window (named 统计日志).
QWidget* showStatsLog(QWidget& parent, const std::vector<db::StatsLogEntry>& entries);

}  // namespace bazi::ui
