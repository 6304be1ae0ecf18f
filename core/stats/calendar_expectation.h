#pragma once
// The calendar's own expectation of every chart feature: over a window of
// days, the share of the time whose chart carries it. The eight characters are
// not spread evenly over births (the month branch follows the season, the year
// pillar the years of the window), so a share among some births means little
// until it is set beside this.
//
// Counted exactly, not sampled: every day of the window (both ends included,
// 00:00 to 24:00 on the Beijing clock) is cut at each 时辰 (子 23:00–00:59,
// 丑 01:00–02:59, …) and at the 节 that fall inside it, each piece cast once
// by the calendar (calendar/four_pillars.h) and weighted by its minutes. A
// minute belongs to the chart of its first second, so the count equals
// casting every minute of the window. The day changes at 23:00, as casting
// does, or at midnight when asked. With a table of births by month
// (stats/birth_counts.h) each minute of a month weighs that month's births
// spread evenly over its minutes; without one, every minute weighs the same.
//
// Features that depend on the record's 性别 (the shensha 元辰) are counted for
// men and for women apart; shareOf mixes the two in a group's proportion.
//
// expectCalendar runs on the caller's thread and ends the threads it starts;
// a CalendarCache may be used from any thread. The results are plain values.
//
//   CalendarSettings settings{{{1950, 1, 1}, {2049, 12, 31}}};
//   const auto expected = expectCalendar(features, settings, {});
//   double share = expected->shareOf(chartFeatureId("月令:子"), 0.5);

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "calendar/civil_time.h"
#include "calendar/four_pillars.h"
#include "stats/birth_counts.h"
#include "stats/chart_features.h"
#include "stats/feature_counts.h"

namespace bazi {

// Whole days, the first and the last included.
struct BirthWindow {
  calendar::CivilDate first;
  calendar::CivilDate last;
  bool operator==(const BirthWindow& other) const;
};

struct CalendarSettings {
  BirthWindow window;
  calendar::ZiHourDay ziHourDay = calendar::ZiHourDay::NextDayFrom23;
  std::shared_ptr<const BirthCounts> births;  // null: every minute weighs the same

  bool operator==(const CalendarSettings& other) const;
};

struct CalendarExpectation {
  double minutes = 0;  // in the window
  // The share of the window's weight whose chart has feature `id`, cast for a
  // man and for a woman.
  std::array<double, kMaxChartFeatures> ofMen{};
  std::array<double, kMaxChartFeatures> ofWomen{};
  // The share of the weight in each decade (1990: 1990–1999), in order.
  std::vector<std::pair<int, double>> decades;

  // The share for a group of which `menShare` are men and the rest women.
  double shareOf(size_t id, double menShare) const {
    return menShare * ofMen[id] + (1 - menShare) * ofWomen[id];
  }
};

// The expectation of every feature of `features` over the settings' window.
// Nothing when `stop` is requested before the end. Throws
// std::invalid_argument with an English message for a window that ends
// before it starts or leaves the calendar's years (1600–2400), and for a
// births table without a row for some month of the window.
std::optional<CalendarExpectation> expectCalendar(const ChartFeatures& features,
                                                  const CalendarSettings& settings,
                                                  const CountingOptions& threads,
                                                  const std::stop_token& stop = {},
                                                  const ProgressReport& progress = {});

// Keeps the expectations worked out, by settings and by the state of the box
// 亥子巳午阴阳置换, so that a window is counted once. Safe for concurrent access.
class CalendarCache {
 public:
  std::shared_ptr<const CalendarExpectation> find(const CalendarSettings& settings,
                                                  bool yinYangSwap) const;
  void keep(const CalendarSettings& settings, bool yinYangSwap,
            std::shared_ptr<const CalendarExpectation> expectation);

 private:
  struct Entry {
    CalendarSettings settings;
    bool yinYangSwap;
    std::shared_ptr<const CalendarExpectation> expectation;
  };
  static constexpr size_t kKept = 4;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;  // the latest last
};

}  // namespace bazi
