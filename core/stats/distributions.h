#pragma once
// Three distributions to look at beside the table: births by decade (of the
// 阳历生日), by solar month (the twelve months the 节 open, 寅 of 立春 first:
// the month branch) and by 时辰 (the hour branch), each for the matches, the
// collection (or the second group) and the calendar's expectation, as shares
// of what each counted. The month and the 时辰 are the chart's; the decade
// the record's birth date.
//
// Functions of their arguments alone: safe for concurrent access.

#include <optional>
#include <string>
#include <vector>

#include "stats/calendar_expectation.h"
#include "stats/feature_counts.h"

namespace bazi {

struct DistributionBin {
  std::string label;  // GBK: "1990-1999", "寅 立春", "子 23-01"
  size_t matches = 0;
  size_t collection = 0;
  double matchesShare = 0;
  double collectionShare = 0;
  std::optional<double> calendarShare;  // when the expectation is there
};

enum class DistributionKind { Decade, SolarMonth, Hour };

struct Distribution {
  DistributionKind kind;
  std::string name;  // GBK: "年代", "节月", "时辰"
  std::vector<DistributionBin> bins;
  size_t matchesCounted = 0;  // the matches with a birth date, or with chart features
  size_t collectionCounted = 0;
};

// The three, in that order. The decades span those of the matches, the
// collection and the window; the calendar's share of a month or a 时辰 is
// that of its feature, which depends on no one's sex.
std::vector<Distribution> distributionsOf(const FeatureCounts& matches,
                                          const FeatureCounts& collection,
                                          const CalendarExpectation* calendar);

// As UTF-8 CSV, title row first: distribution, bin, matches, matches_share,
// collection, collection_share, calendar_share (empty without the
// expectation). The distribution is named "decade", "solar_month" or "hour".
std::string distributionsCsv(const std::vector<Distribution>& distributions);

}  // namespace bazi
