#pragma once
// How the page "统计" shows one feature: its columns with the titles and
// tooltips a practitioner reads, and the numbers as such a reader writes
// them: shares as percentages, the lift with two decimals, p and q with three
// significant figures and "<0.0001" below that; an interval as "1.48–2.96".
// A baseline not asked for leaves its cells empty.
//
// Pure; may be used from several threads.

#include <QString>
#include <QVariant>
#include <array>

#include "stats/feature_comparison.h"

namespace bazi::ui {

enum StatsColumn {
  kFeatureColumn,
  kMatchesWithColumn,     // k
  kCollectionWithColumn,  // K
  kShareColumn,           // k / n
  kBaseShareColumn,       // K / N
  kLiftColumn,
  kPColumn,
  kQColumn,
  kOddsRatioColumn,      // with its exact 95 % interval
  kLiftRangeColumn,      // the lift's 95 % interval
  kCalendarShareColumn,  // the calendar's expectation
  kCalendarPColumn,
  kControlsColumn,  // the control groups' mean share and 95 % range
  kControlsPColumn,
  kStatsColumnCount
};

struct StatsColumnTitle {
  const char* title;  // UTF-8
  const char* tip;
};
extern const std::array<StatsColumnTitle, kStatsColumnCount> kStatsColumnTitles;

QString probabilityText(double p);
QString percentText(double share);
QString liftText(double lift);
// A ratio with three significant figures, "∞" when unbounded, "" when none.
QString ratioText(double ratio);

// What the cell shows (the feature as GBK turned into text), and what it sorts by.
QString statsCellText(const FeatureStat& stat, int column);
QVariant statsSortValue(const FeatureStat& stat, int column);

}  // namespace bazi::ui
