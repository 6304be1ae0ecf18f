/*
 * Builds the decade, solar-month and hour distributions from feature counts and writes them as
 * CSV. Month and hour bins come from the chart features named by a prefix and a branch, with
 * shares over the charts that can be read for that feature. Decade bins come from the births'
 * decade maps, with shares over the dated births. The CSV turns the labels from GBK into UTF-8 and
 * writes the shares to six decimals.
 */
#include "stats/distributions.h"

#include <cstdio>
#include <set>

#include "text/csv.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

// The share of an empty total is 0 rather than a division by zero.
double shareOf(size_t count, size_t of) {
  return of == 0 ? 0 : static_cast<double>(count) / static_cast<double>(of);
}

// The branch that names the chart feature, and the label shown for its bin.
struct Named {
  const char* branch;
  const char* label;
};

// The solar months from 寅, which 立春 opens, and the 时辰 from 子.
constexpr Named kSolarMonths[] = {{"寅", "寅 立春"}, {"卯", "卯 惊蛰"}, {"辰", "辰 清明"},
                                  {"巳", "巳 立夏"}, {"午", "午 芒种"}, {"未", "未 小暑"},
                                  {"申", "申 立秋"}, {"酉", "酉 白露"}, {"戌", "戌 寒露"},
                                  {"亥", "亥 立冬"}, {"子", "子 大雪"}, {"丑", "丑 小寒"}};
// The twelve 时辰 from 子, each labelled with its two-hour span; 子's span crosses midnight.
constexpr Named kHours[] = {{"子", "子 23-01"}, {"丑", "丑 01-03"}, {"寅", "寅 03-05"},
                            {"卯", "卯 05-07"}, {"辰", "辰 07-09"}, {"巳", "巳 09-11"},
                            {"午", "午 11-13"}, {"未", "未 13-15"}, {"申", "申 15-17"},
                            {"酉", "酉 17-19"}, {"戌", "戌 19-21"}, {"亥", "亥 21-23"}};

// A feature the catalogue does not know (id < 0) is skipped, so fewer than twelve bins can result.
// The counted totals are reassigned at each bin and end as those of the last feature found, which
// is 时支:亥 for hours when it exists.
Distribution ofChartFeatures(DistributionKind kind, const char* name, const char* prefix,
                             const Named (&bins)[12], const FeatureCounts& matches,
                             const FeatureCounts& collection, const CalendarExpectation* calendar) {
  Distribution distribution{kind, name, {}, 0, 0};
  for (const Named& named : bins) {
    const int id = chartFeatureId(std::string(prefix) + named.branch);
    if (id < 0) continue;
    const auto feature = static_cast<size_t>(id);
    distribution.matchesCounted = readableFor(matches, feature);
    distribution.collectionCounted = readableFor(collection, feature);
    DistributionBin bin;
    bin.label = named.label;
    bin.matches = matches.chart[feature];
    bin.collection = collection.chart[feature];
    bin.matchesShare = shareOf(bin.matches, distribution.matchesCounted);
    bin.collectionShare = shareOf(bin.collection, distribution.collectionCounted);
    // Only ofMen is read.
    if (calendar != nullptr) bin.calendarShare = calendar->ofMen[feature];
    distribution.bins.push_back(std::move(bin));
  }
  return distribution;
}

// Returns zero for a decade the map lacks, so each side gets a bin for every decade in the union.
size_t countIn(const std::map<int, size_t>& decades, int decade) {
  const auto it = decades.find(decade);
  return it == decades.end() ? 0 : it->second;
}

// The bins are the union of the decades of the matches, the collection and the calendar, in
// ascending order through the std::set. Matches with 1980 and a collection with 1990 give the bins
// 1980-1989 and 1990-1999, each with zero on the side that lacks it.
Distribution ofDecades(const FeatureCounts& matches, const FeatureCounts& collection,
                       const CalendarExpectation* calendar) {
  Distribution distribution{
      DistributionKind::Decade, "年代", {}, matches.births.dated, collection.births.dated};
  std::set<int> decades;
  for (const auto& [decade, count] : matches.births.decades) decades.insert(decade);
  for (const auto& [decade, count] : collection.births.decades) decades.insert(decade);
  std::map<int, double> expected;
  if (calendar != nullptr) {
    for (const auto& [decade, share] : calendar->decades) {
      decades.insert(decade);
      expected[decade] = share;
    }
  }
  for (int decade : decades) {
    DistributionBin bin;
    bin.label = std::to_string(decade) + "-" + std::to_string(decade + 9);
    bin.matches = countIn(matches.births.decades, decade);
    bin.collection = countIn(collection.births.decades, decade);
    bin.matchesShare = shareOf(bin.matches, matches.births.dated);
    bin.collectionShare = shareOf(bin.collection, collection.births.dated);
    // A decade outside the calendar's gets a share of 0, which operator[] inserts.
    if (calendar != nullptr) bin.calendarShare = expected[decade];
    distribution.bins.push_back(std::move(bin));
  }
  return distribution;
}

// Hour is reached through the fall-through, so any kind other than the first two prints as hour.
const char* csvName(DistributionKind kind) {
  switch (kind) {
    case DistributionKind::Decade:
      return "decade";
    case DistributionKind::SolarMonth:
      return "solar_month";
    case DistributionKind::Hour:
      break;
  }
  return "hour";
}

// Fixed at six decimals: 0.25 is written 0.250000.
std::string decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

}  // namespace

std::vector<Distribution> distributionsOf(const FeatureCounts& matches,
                                          const FeatureCounts& collection,
                                          const CalendarExpectation* calendar) {
  // The order is decade, solar month, hour, and the CSV keeps it.
  return {ofDecades(matches, collection, calendar),
          ofChartFeatures(DistributionKind::SolarMonth, "节月", "月令:", kSolarMonths, matches,
                          collection, calendar),
          ofChartFeatures(DistributionKind::Hour, "时辰", "时支:", kHours, matches, collection,
                          calendar)};
}

std::string distributionsCsv(const std::vector<Distribution>& distributions) {
  // The title row comes first, then one row per bin, grouped by distribution in the given order. A
  // missing calendar share leaves the last field empty.
  std::string out = csv::formatRow({"distribution", "bin", "matches", "matches_share", "collection",
                                    "collection_share", "calendar_share"});
  for (const Distribution& distribution : distributions) {
    for (const DistributionBin& bin : distribution.bins) {
      out += csv::formatRow({csvName(distribution.kind), gbk::toUtf8(bin.label),
                             std::to_string(bin.matches), decimal(bin.matchesShare),
                             std::to_string(bin.collection), decimal(bin.collectionShare),
                             bin.calendarShare ? decimal(*bin.calendarShare) : ""});
    }
  }
  return out;
}

}  // namespace bazi
