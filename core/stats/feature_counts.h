#pragma once
// How many charts of a table have each feature.
//
// The counting functions are called from one thread and end the threads they start; the counts are
// plain values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "records/record_table.h"
#include "stats/chart_features.h"
#include "stats/record_features.h"

namespace bazi {

struct FeatureCounts {
  size_t charts = 0;
  std::array<size_t, kMaxChartFeatures> chart{};  // by chart feature id
  // By family, then by the record's trimmed text (GBK).
  std::array<std::map<std::string, size_t, std::less<>>, kRecordFamilyCount> record;
};

// The counts of a collection that gained the charts counted in `more`, or
// lost those counted in `less` (which must be among them): the window's
// edits keep a collection's counts without counting it again.
void addCounts(FeatureCounts& counts, const FeatureCounts& more);
void subtractCounts(FeatureCounts& counts, const FeatureCounts& less);

struct CountingOptions {
  unsigned threads = 1;              // the caller's included; 0: one per core
  size_t minChartsPerThread = 4096;  // fewer charts than this do not pay for a thread
};

// Counts the features of every record of `table`. Several threads are used
// only when the source allows it; the counts do not depend on how the charts
// were shared out. Returns nothing when `stop` is requested before the end.
std::optional<FeatureCounts> countFeatures(const ChartTable& table, ChartFeatureSource& source,
                                           const CountingOptions& options = {},
                                           std::stop_token stop = {});

struct MatchCounts {
  FeatureCounts matches;
  FeatureCounts collection;
};

// The counts of the matches of a query and of the collection it ran over.
// When the matches are records of the collection in table order, as a query
// leaves them, one walk over the collection reads each chart once; otherwise
// both tables are counted on their own. The counts are the same either way.
std::optional<MatchCounts> countMatchesAndCollection(const ChartTable& matches,
                                                     const ChartTable& collection,
                                                     ChartFeatureSource& source,
                                                     const CountingOptions& options = {},
                                                     std::stop_token stop = {});

// The same for matches given by their record numbers in `collection`
// (ascending): one walk over the collection.
std::optional<MatchCounts> countSelectionAndCollection(std::span<const uint32_t> numbers,
                                                       const ChartTable& collection,
                                                       ChartFeatureSource& source,
                                                       const CountingOptions& options = {},
                                                       std::stop_token stop = {});

}  // namespace bazi
