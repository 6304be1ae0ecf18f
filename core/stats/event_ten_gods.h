#pragma once
// The ten gods of the years of life events: of the dated events that contain
// a keyword (whole characters, as the event keyword of group L; empty: every
// dated event), how many fell in a year whose 流年 stem is each ten god
// against the chart's day stem, and how many in a 大运 whose stem is each
// (events whose 大运 is known). The matches of a query are set against the
// whole collection as the chart features are: share among the matches'
// events beside the share among all events, Fisher's p, Benjamini–Hochberg's
// q over the twenty rows.
//
// Counting reads the caller's tables and index, which no one may change
// meanwhile; the results are plain values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "conditions/event_rules.h"
#include "index/chart_index.h"
#include "records/record_table.h"
#include "stats/feature_comparison.h"

namespace bazi {

struct EventTenGodCounts {
  uint64_t yearEvents = 0;                 // dated events with the keyword and a chart of the cycle
  std::array<uint64_t, 10> yearTenGods{};  // by TimingTenGodList item − 1
  uint64_t luckEvents = 0;                 // of those, the ones with their 大运 known
  std::array<uint64_t, 10> luckTenGods{};
};

// Over records `numbers` of `records` (1-based), or every record when
// `numbers` is empty and `all` is set. `index`, when it holds the table as it
// is, gives the timing facts; otherwise they are worked out again.
EventTenGodCounts countEventTenGods(const RecordTable& records, const std::vector<size_t>& numbers,
                                    bool all, const ChartIndex* index, const EventTables& tables,
                                    const std::string& gbkKeyword);

// Rows "流年:比肩" … "流年:正印", "大运:比肩" … "大运:正印", as compareFeatures
// makes them (n, k, N, K counting events), sorted the same way. No rows when
// the matches have no such event.
std::vector<FeatureStat> compareEventTenGods(const EventTenGodCounts& matches,
                                             const EventTenGodCounts& collection);

}  // namespace bazi
