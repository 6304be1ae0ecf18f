#pragma once
// The whole statistics of a query, as the page 统计 and bazi-query-cli
// --stats show them: the features of the matches against the collection (or
// of one group against another), with the baselines asked for — the
// calendar's expectation over a window of births and shuffled control groups
// — and the three distributions. One long job, made of plain steps: it reads
// the charts once per table through the one walk, takes a stop token and
// reports its progress; what it returns is plain data.
//
// Called from one thread; it ends the threads it starts. The tables it reads
// must not change meanwhile; the calculator must be one a walk may share
// (or is used on one thread). The report is a plain value.
//
//   StatsSettings settings;
//   settings.controls = true;
//   const auto report = matchStatistics(results, records, calculator, swap, settings,
//                                       &cache, stop, progress);
//   std::cout << statsCsv(report->rows);

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "records/record_table.h"
#include "stats/calendar_expectation.h"
#include "stats/distributions.h"
#include "stats/feature_comparison.h"
#include "stats/forced_features.h"
#include "stats/shuffled_controls.h"

namespace bazi {

struct StatsSettings {
  bool calendar = true;   // the calendar's expectation
  bool controls = false;  // shuffled control groups
  // None: from the earliest to the latest 阳历生日 of the collection (group
  // against group: of both groups).
  std::optional<BirthWindow> window;
  calendar::ZiHourDay ziHourDay = calendar::ZiHourDay::NextDayFrom23;
  std::shared_ptr<const BirthCounts> births;  // weighs the calendar's days
  unsigned controlGroups = 200;
  uint64_t seed = 1;
  CountingOptions counting{0};  // threads of every walk
  // The features the query's conditions force, set apart from the ranked
  // rows (forced_features.h); group against group, also the second set's.
  ForcedFeatures forced;
  ForcedFeatures forcedSecond;
};

// Why a baseline asked for is missing.
enum class Missing { Nothing, NoBirthDate, NoDonor };

struct StatsReport {
  // Every feature compared, ranked by q; chart features carry the baselines.
  std::vector<FeatureStat> rows;
  // The features the conditions force, in the order compared, apart from
  // `rows` (no q, no baselines).
  std::vector<FeatureStat> forced;
  FeatureCounts first;   // the matches (or the first group, charts in both left out)
  FeatureCounts second;  // the collection (or the second group, charts in both left out)
  size_t inBoth = 0;     // group against group: charts in both groups
  // The calendar's expectation and the settings it was worked out for.
  std::optional<CalendarSettings> calendar;
  std::shared_ptr<const CalendarExpectation> expectation;
  Missing calendarMissing = Missing::Nothing;
  double firstMenShare = 0.5;  // of the records whose 性别 is 男 or 女 (0.5 without any)
  double secondMenShare = 0.5;
  // The control groups: how many, of what size, from how many members'
  // births; the matches whose 阳历生日 holds no time are left out of them.
  std::optional<ControlSettings> controls;
  size_t controlSize = 0;
  size_t donors = 0;
  size_t undated = 0;
  Missing controlsMissing = Missing::Nothing;
  std::vector<Distribution> distributions;
};

// The matches of a query against the collection it ran over. Nothing when
// `stop` is requested before the end. Throws std::invalid_argument for a
// window or a births table the calendar refuses (calendar_expectation.h).
std::optional<StatsReport> matchStatistics(const ChartTable& matches, const ChartTable& collection,
                                           PillarCalculator& calculator, bool yinYangSwap,
                                           const StatsSettings& settings, CalendarCache* cache,
                                           const std::stop_token& stop = {},
                                           const ProgressReport& progress = {});

// The same with the collection's counts kept from an earlier run with the
// same box, counted with CountingOptions::births (the page keeps them until the
// next load): only the matches are counted.
std::optional<StatsReport> matchStatistics(const ChartTable& matches,
                                           const FeatureCounts& collection,
                                           PillarCalculator& calculator, bool yinYangSwap,
                                           const StatsSettings& settings, CalendarCache* cache,
                                           const std::stop_token& stop = {},
                                           const ProgressReport& progress = {});

// One group against another (the matches of two condition sets over one
// collection): a record in both is left out of both and counted.
std::optional<StatsReport> groupStatistics(const ChartTable& first, const ChartTable& second,
                                           PillarCalculator& calculator, bool yinYangSwap,
                                           const StatsSettings& settings, CalendarCache* cache,
                                           const std::stop_token& stop = {},
                                           const ProgressReport& progress = {});

// The records of each group that are not in the other (the same record, not
// an equal one), sharing the groups' storage, and how many are in both.
struct GroupSplit {
  ChartTable first;
  ChartTable second;
  size_t inBoth = 0;
};
GroupSplit splitGroups(const ChartTable& first, const ChartTable& second);

}  // namespace bazi
