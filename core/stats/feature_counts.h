#pragma once
// How many charts of a table have each feature.
//
// The counting functions are called from one thread and end the threads they start; the counts are
// plain values.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>

#include "calendar/civil_time.h"
#include "records/record_table.h"
#include "stats/chart_features.h"
#include "stats/record_features.h"

namespace bazi {

// The 阳历生日 of a table's records, where the calendar reads them
// (calendar/birth_text.h; a date alone will do).
struct BirthSpread {
  size_t dated = 0;
  std::map<int, size_t> decades;  // 1990: born 1990 to 1999
  std::optional<calendar::CivilDate> earliest;
  std::optional<calendar::CivilDate> latest;
};

struct FeatureCounts {
  size_t charts = 0;
  size_t readable = 0;     // charts with chart features: four or three pillars of the cycle
  size_t withoutHour = 0;  // of those, the charts of three pillars (the hour unknown)
  std::array<size_t, kMaxChartFeatures> chart{};  // by chart feature id
  // By family, then by the record's trimmed text (GBK).
  std::array<std::map<std::string, size_t, std::less<>>, kRecordFamilyCount> record;
  BirthSpread births;  // read when CountingOptions::births asks for them
};

// The charts that count for chart feature `id`: all of them, less, for a
// feature that reads the hour, those whose hour is unknown.
size_t chartsFor(const FeatureCounts& counts, size_t id);
// The same among the charts with chart features.
size_t readableFor(const FeatureCounts& counts, size_t id);

// The counts of a collection that gained the charts counted in `more`, or
// lost those counted in `less` (which must be among them): the window's
// edits keep a collection's counts without counting it again. The earliest
// and latest births only ever widen.
void addCounts(FeatureCounts& counts, const FeatureCounts& more);
void subtractCounts(FeatureCounts& counts, const FeatureCounts& less);

struct CountingOptions {
  unsigned threads = 1;              // the caller's included; 0: one per core
  size_t minChartsPerThread = 4096;  // fewer charts than this do not pay for a thread
  bool births = false;               // also read the records' 阳历生日
};

// How far a long computation is: `done` of `total` steps. Called on the
// thread that runs the computation.
using ProgressReport = std::function<void(size_t done, size_t total)>;

// Counts the features of every record of `table`. Several threads are used
// only when the source allows it; the counts do not depend on how the charts
// were shared out. Returns nothing when `stop` is requested before the end.
std::optional<FeatureCounts> countFeatures(const ChartTable& table, const ChartFeatures& source,
                                           const CountingOptions& options = {},
                                           const std::stop_token& stop = {},
                                           const ProgressReport& progress = {});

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
                                                     const ChartFeatures& source,
                                                     const CountingOptions& options = {},
                                                     const std::stop_token& stop = {},
                                                     const ProgressReport& progress = {});

// Two tables counted one after the other: `first` as matches, `second` as
// the collection.
std::optional<MatchCounts> countApart(const ChartTable& first, const ChartTable& second,
                                      const ChartFeatures& source,
                                      const CountingOptions& options = {},
                                      const std::stop_token& stop = {},
                                      const ProgressReport& progress = {});

}  // namespace bazi
