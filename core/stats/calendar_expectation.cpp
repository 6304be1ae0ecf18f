/*
 * Works out each chart feature's share of a window of days in two passes. WindowCaster walks the
 * days, cuts each at the hour starts and any 节, and casts each piece once. It adds the piece's
 * minutes, times the month's per-minute weight, to that chart's key, and also keeps each decade's
 * and the window's total. expectCalendar then hands the distinct charts, sorted by key, to
 * walkCharts. Each ChartCounter adds a chart's weight to every feature it has for men and for
 * women, and the partial sums are merged and divided by the total. CalendarCache holds the latest
 * four results under a mutex.
 */
#include "stats/calendar_expectation.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "calendar/chart_caster.h"
#include "calendar/solar_terms.h"
#include "index/chart_index.h"
#include "walk/chart_walk.h"

namespace bazi {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
// Progress is reported in 1000 steps: the first 100 cover casting, the other 900 the feature
// counting.
constexpr size_t kProgressSteps = 1000;
constexpr size_t kCastingShare = 100;
// Where the 时辰 change within a civil day, in minutes: 01:00, 03:00, …,
// 23:00.
constexpr int kHourStarts[] = {0,       60,      3 * 60,  5 * 60,  7 * 60,  9 * 60, 11 * 60,
                               13 * 60, 15 * 60, 17 * 60, 19 * 60, 21 * 60, 23 * 60};

std::string dateText(const calendar::CivilDate& date) {
  return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
         std::to_string(date.day);
}

void checkWindow(const BirthWindow& window) {
  for (const calendar::CivilDate& date : {window.first, window.last}) {
    if (date.year < calendar::kFirstCastYear || date.year > calendar::kLastCastYear) {
      throw std::invalid_argument("the window's day " + dateText(date) +
                                  " lies outside the calendar's years 1600 to 2400");
    }
  }
  if (calendar::daysFromCivil(window.last) < calendar::daysFromCivil(window.first)) {
    throw std::invalid_argument("the window ends (" + dateText(window.last) +
                                ") before it starts (" + dateText(window.first) + ")");
  }
}

// Packs the four pillars one byte each, year lowest, so equal charts share a key and shapesOf can
// undo it.
uint32_t keyOf(const calendar::FourPillars& p) {
  const auto shape = [](const calendar::Pillar& pillar) {
    return static_cast<uint32_t>(pillar.stem * kIndexBranches + pillar.branch);
  };
  return shape(p.year) | shape(p.month) << 8 | shape(p.day) << 16 | shape(p.hour) << 24;
}

std::array<uint8_t, 4> shapesOf(uint32_t key) {
  return {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
          static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 24)};
}

// The window cut into pieces of one chart each, their weights added up chart
// by chart, and the weight of each decade.
struct CastWindow {
  std::vector<std::pair<uint32_t, double>> charts;  // by key, rising
  std::map<int, double> decades;
  double total = 0;
};

class WindowCaster {
 public:
  explicit WindowCaster(const CalendarSettings& settings) : settings_(settings) {}

  // Nothing when stopped.
  std::optional<CastWindow> cast(const std::stop_token& stop, const ProgressReport& progress) {
    const int64_t first = calendar::daysFromCivil(settings_.window.first);
    const int64_t last = calendar::daysFromCivil(settings_.window.last);
    // Both ends count: 2000-01-01 to 2000-01-31 gives 31 days.
    const auto days = static_cast<size_t>(last - first + 1);
    std::unordered_map<uint32_t, double> weights;
    // A day yields at most fourteen pieces, most of them charts already seen, so thirteen keys a
    // day is an upper guess that spares rehashing.
    weights.reserve(days * 13);
    CastWindow window;
    for (int64_t day = first; day <= last; ++day) {
      // Stop and progress are looked at once every 1024 days, not every day.
      if ((day - first) % 1024 == 0) {
        if (stop.stop_requested()) return std::nullopt;
        if (progress) progress(static_cast<size_t>(day - first), days);
      }
      castDay(calendar::civilFromDays(day), weights, window);
    }
    // Sorting gives the walk an order that does not depend on the hash map's.
    window.charts.assign(weights.begin(), weights.end());
    std::sort(window.charts.begin(), window.charts.end());
    return window;
  }

 private:
  void castDay(const calendar::CivilDate& date, std::unordered_map<uint32_t, double>& weights,
               CastWindow& window) {
    const double perMinute = minuteWeight(date);
    // A month with no births adds nothing, not even an entry in the decades.
    if (perMinute == 0) return;
    std::array<int, std::size(kHourStarts) + 2> cuts{};
    size_t count = 0;
    for (int start : kHourStarts) cuts[count++] = start;
    if (const auto term = monthTermMinute(date)) cuts[count++] = *term;
    // The term minute is sorted in among the hour starts; kMinutesPerDay is added after the sort
    // to close the last piece at 24:00.
    std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(count));
    cuts[count++] = kMinutesPerDay;
    double dayWeight = 0;
    for (size_t k = 0; k + 1 < count; ++k) {
      // A 节 falling exactly on an hour start (minute 780 for 13:00) gives a piece of no minutes,
      // which is skipped.
      if (cuts[k] == cuts[k + 1]) continue;
      const calendar::CivilDateTime moment{date.year,    date.month,   date.day,
                                           cuts[k] / 60, cuts[k] % 60, 0};
      // The piece is cast at its first minute and weighed for all of it: with a 节 at 10:20:30, the
      // cuts 540, 621 and 660 give 81 minutes cast at 09:00 and 39 cast at 10:21.
      const double weight = perMinute * (cuts[k + 1] - cuts[k]);
      weights[keyOf(calendar::fourPillarsAt(moment, settings_.ziHourDay, terms_))] += weight;
      dayWeight += weight;
    }
    // Decades are keyed by their first year: 1995 adds to 1990.
    window.decades[date.year / 10 * 10] += dayWeight;
    window.total += dayWeight;
  }

  // The first whole minute at or after a 节 that falls inside the day, if one
  // does: the minute the new month's charts begin.
  std::optional<int> monthTermMinute(const calendar::CivilDate& date) {
    const int64_t dayStart = calendar::secondsFromCivil({date.year, date.month, date.day, 0, 0, 0});
    const calendar::YearTerms& terms = terms_.year(date.year);
    // The 节 sit at every second term index from 小寒; only the first of them that falls inside the
    // day is returned.
    for (int term = calendar::kMinorCold; term < calendar::kTermsPerYear; term += 2) {
      const int64_t into = terms[static_cast<size_t>(term)] - dayStart;
      // A 节 exactly at midnight makes no cut, since the piece cast at 00:00 already has the new
      // month.
      if (into > 0 && into < calendar::kSecondsPerDay) {
        const int minute = static_cast<int>((into + 59) / 60);
        // A 节 after 23:59:00 rounds to minute 1440 and is dropped, as no minute of this day is
        // after it.
        if (minute < kMinutesPerDay) return minute;
      }
    }
    return std::nullopt;
  }

  double minuteWeight(const calendar::CivilDate& date) const {
    if (!settings_.births) return 1;
    const std::optional<double> births = settings_.births->of(date.year, date.month);
    if (!births) {
      throw std::invalid_argument("the births table has no row for " + std::to_string(date.year) +
                                  "-" + std::to_string(date.month) + ", a month of the window");
    }
    // Spreads the month's births evenly over its minutes: 2,130,000 births in a 31-day month give
    // 2130000 / 44640, about 47.7 a minute.
    return *births / (calendar::daysInMonth(date.year, date.month) * double{kMinutesPerDay});
  }

  // Held by reference, so the caster must not outlive the settings it was given.
  const CalendarSettings& settings_;
  // Solar terms by year, read both when casting and when looking for a 节 within a day.
  calendar::SolarTermCache terms_;
};

// Weighted feature counts of a run of the window's charts.
struct WeightedCounts {
  std::array<double, kMaxChartFeatures> men{};
  std::array<double, kMaxChartFeatures> women{};
};

void addWeighted(std::array<double, kMaxChartFeatures>& sums, const ChartFeatureSet& features,
                 double weight) {
  forEachFeature(features, [&](size_t id) { sums[id] += weight; });
}

class ChartCounter {
 public:
  // Each counter owns its own reader from `features`, so counters do not share one.
  ChartCounter(const CastWindow& window, const ChartFeatures& features)
      : window_(window), reader_(features.newReader()) {}

  // Records are numbered from 1, the window's charts from 0.
  WeightedCounts examine(size_t first, size_t end) {
    WeightedCounts counts;
    for (size_t r = first; r < end; ++r) {
      const auto& [key, weight] = window_.charts[r - 1];
      const ChartFeatures::Reader::BySex features = reader_->readShapesBySex(shapesOf(key));
      addWeighted(counts.men, features.man, weight);
      addWeighted(counts.women, features.woman, weight);
    }
    return counts;
  }

 private:
  const CastWindow& window_;
  std::unique_ptr<ChartFeatures::Reader> reader_;
};

}  // namespace

bool BirthWindow::operator==(const BirthWindow& other) const {
  return calendar::daysFromCivil(first) == calendar::daysFromCivil(other.first) &&
         calendar::daysFromCivil(last) == calendar::daysFromCivil(other.last);
}

bool CalendarSettings::operator==(const CalendarSettings& other) const {
  // Tables are equal when they are the same object or hold the same rows; a null table equals only
  // null.
  const bool sameBirths = births == other.births || (births != nullptr && other.births != nullptr &&
                                                     *births == *other.births);
  return window == other.window && ziHourDay == other.ziHourDay && sameBirths;
}

std::optional<CalendarExpectation> expectCalendar(const ChartFeatures& features,
                                                  const CalendarSettings& settings,
                                                  const CountingOptions& threads,
                                                  const std::stop_token& stop,
                                                  const ProgressReport& progress) {
  // Bad windows throw before any casting is done.
  checkWindow(settings.window);
  WindowCaster caster(settings);
  // Casting takes about a tenth of the time, the features the rest.
  const auto castProgress = [&](size_t done, size_t total) {
    // Casting's progress fills steps 0 to 100: 512 days done of 1024 reports 50.
    if (progress) progress(kCastingShare * done / total, kProgressSteps);
  };
  const std::optional<CastWindow> window = caster.cast(stop, castProgress);
  if (!window) return std::nullopt;
  const size_t charts = window->charts.size();
  WeightedCounts total;
  // `finished` is false when `stop` ended the walk, and the partial totals are then thrown away.
  const bool finished = walkCharts(
      charts, walkThreads(charts, threads.threads, threads.minChartsPerThread, features), stop,
      [&] { return ChartCounter(*window, features); },
      [&](const WeightedCounts& part, size_t done) {
        for (size_t id = 0; id < kMaxChartFeatures; ++id) {
          total.men[id] += part.men[id];
          total.women[id] += part.women[id];
        }
        if (progress)
          progress(kCastingShare + (kProgressSteps - kCastingShare) * done / charts,
                   kProgressSteps);
      });
  if (!finished) return std::nullopt;
  CalendarExpectation expectation;
  expectation.minutes = window->total;
  // The total is zero only when no minute weighed anything, as when every month's births are 0;
  // the shares then stay 0 and the decades empty.
  if (window->total > 0) {
    for (size_t id = 0; id < kMaxChartFeatures; ++id) {
      expectation.ofMen[id] = total.men[id] / window->total;
      expectation.ofWomen[id] = total.women[id] / window->total;
    }
    for (const auto& [decade, weight] : window->decades) {
      expectation.decades.emplace_back(decade, weight / window->total);
    }
  }
  return expectation;
}

// At most four entries are scanned; a hit needs the same box state and equal settings.
std::shared_ptr<const CalendarExpectation> CalendarCache::find(const CalendarSettings& settings,
                                                               bool yinYangSwap) const {
  const std::lock_guard lock(mutex_);
  for (const Entry& entry : entries_) {
    if (entry.yinYangSwap == yinYangSwap && entry.settings == settings) return entry.expectation;
  }
  return nullptr;
}

void CalendarCache::keep(const CalendarSettings& settings, bool yinYangSwap,
                         std::shared_ptr<const CalendarExpectation> expectation) {
  const std::lock_guard lock(mutex_);
  // When four are held, the oldest, at the front, makes room for the new one at the back.
  if (entries_.size() == kKept) entries_.erase(entries_.begin());
  entries_.push_back({settings, yinYangSwap, std::move(expectation)});
}

}  // namespace bazi
