#pragma once
// Shuffled control groups: groups of births as large as the matches, each
// birth put together from three members of the matches — the year of one, the
// month and day of another, the time of day of a third — and cast by the
// calendar. They keep the matches' own spread of years, seasons and hours but
// none of what ties a member's birth to the rest of its chart, so a feature
// the matches share beyond their controls is not their calendar's doing.
//
// A day that does not exist in the drawn year (29 February) is drawn again.
// The member whose year is taken also gives the birth its 性别. The draws come
// from a seeded generator, one stream per group, so the groups are the same
// for a seed whatever the threads.
//
// countControls runs on the caller's thread and ends the threads it starts;
// everything else is a function of its arguments. Results are plain values.
//
//   const Donors donors = donorsOf(matches);
//   const auto controls = countControls(features, donors.births, matches.recordCount(),
//                                       {200, seed}, {});
//   const ControlColumns c = controlColumns(*controls, id, observedShare);

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "calendar/civil_time.h"
#include "calendar/four_pillars.h"
#include "records/record_table.h"
#include "stats/calendar_expectation.h"
#include "stats/chart_features.h"

namespace bazi {

struct Donor {
  calendar::CivilDateTime birth;
  std::string sex;  // the record's 性别 (GBK)
};

// The matches' births that can be recombined: a 阳历生日 with a time of day
// the calendar reads (calendar/birth_text.h); the others are left out, counted.
struct Donors {
  std::vector<Donor> births;
  size_t leftOut = 0;
};
Donors donorsOf(const ChartTable& matches);

struct ControlSettings {
  unsigned groups = 200;
  uint64_t seed = 1;
  calendar::ZiHourDay ziHourDay = calendar::ZiHourDay::NextDayFrom23;
};

// `count` births put together from `donors` (which must not be empty) with
// the generator of group `group` of `seed`.
std::vector<Donor> recombinedBirths(std::span<const Donor> donors, size_t count, uint64_t seed,
                                    unsigned group);

struct ControlCounts {
  size_t groupSize = 0;
  // By group: how many births have each feature.
  std::vector<std::array<uint32_t, kMaxChartFeatures>> groups;
};

// The features of settings.groups control groups of `groupSize` births.
// Nothing when `stop` is requested before the end; no group when there is no
// donor or the size is 0.
std::optional<ControlCounts> countControls(const ChartFeatures& features,
                                           std::span<const Donor> donors, size_t groupSize,
                                           const ControlSettings& settings,
                                           const CountingOptions& threads,
                                           const std::stop_token& stop = {},
                                           const ProgressReport& progress = {});

struct ControlColumns {
  double mean = 0;  // the controls' mean share
  double low = 0;   // 2.5 % and 97.5 % of their shares (linear between ranks)
  double high = 0;
  // The share of controls at least as far from the mean as `observed`, with
  // the +1 correction: (1 + as far) / (1 + groups).
  double p = 1;
};
ControlColumns controlColumns(const ControlCounts& counts, size_t id, double observed);

}  // namespace bazi
