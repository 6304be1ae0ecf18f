#pragma once
// The statistics split by a field of the record, or by a birth detail, that
// tells how sure a birth is, or where the record came from: each stratum (one
// trimmed text of the field; the empty text is a stratum too) compares its
// matches with its own charts, and each feature's tables over the strata are pooled into one
// Mantel–Haenszel odds ratio with the Breslow–Day test of whether the strata
// agree (stats/mantel_haenszel.h).
//
// Called from one thread; the tables it reads must not change meanwhile, and
// the calculator must be one a walk may share.
//
//   const StrataReport strata = stratifiedStatistics(results, records, 6, calculator, swap);
//   const PooledOdds pooled = strata.pooledOf("日主:甲");

#include <map>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "records/record_table.h"
#include "stats/feature_comparison.h"
#include "stats/feature_counts.h"
#include "stats/forced_features.h"
#include "stats/mantel_haenszel.h"
#include "stats/record_details.h"

namespace bazi {

struct Stratum {
  std::string text;  // GBK, trimmed
  size_t matches = 0;
  size_t charts = 0;
  std::vector<FeatureStat> rows;  // the stratum's own comparison, ranked by q
  // The features the query's conditions force, set apart from `rows` as a
  // run over the stratum's records alone sets them (pooled all the same).
  std::vector<FeatureStat> forced;
  FeatureCounts first;   // the stratum's matches
  FeatureCounts second;  // the stratum's charts
};

struct StrataReport {
  std::vector<Stratum> strata;                            // in the order of their texts
  std::map<std::string, PooledOdds, std::less<>> pooled;  // by feature (GBK)
  // The pooled odds of a feature; NaN throughout for one no stratum has.
  PooledOdds pooledOf(std::string_view feature) const;
};

// The matches against the collection, stratum by stratum of `field` (a
// column of the record), and each feature of any stratum pooled over all.
// The matches must be records of the collection. The `forced` features are
// set apart in each stratum's comparison. A stop requested through `stop`
// ends it early; what it then returns is of no use.
StrataReport stratifiedStatistics(const ChartTable& matches, const ChartTable& collection,
                                  int field, PillarCalculator& calculator, bool yinYangSwap,
                                  const ForcedFeatures& forced = {},
                                  const std::stop_token& stop = {});

// The stratum of the records whose details do not give the one split by.
inline constexpr std::string_view kUnknownStratum = "不详";

// The same, stratum by stratum of a birth detail (kPrecisionDetail or
// kGradeDetail, whose texts are fixed): a record without it, or without
// details, is in the stratum kUnknownStratum.
StrataReport stratifiedByDetail(const ChartTable& matches, const ChartTable& collection,
                                DetailField detail, const RecordDetails& details,
                                PillarCalculator& calculator, bool yinYangSwap,
                                const ForcedFeatures& forced = {},
                                const std::stop_token& stop = {});

}  // namespace bazi
