#pragma once
// A confirmation tests the features named beforehand and no others: the rows
// of exactly those features, in the order named, their q over those alone
// (Benjamini–Hochberg), so that looking at a hundred features in one half
// does not dilute the few tested in the other.
//
// Functions of their arguments alone: safe for concurrent access.
//
//   const auto named = featureNames("日主:甲,月令:子");
//   const auto rows = namedFeatures(report, named, /*versus=*/false);

#include <string>
#include <string_view>
#include <vector>

#include "stats/stats_report.h"

namespace bazi {

// The names of a comma-separated list (GBK), each trimmed of blanks, empty
// ones skipped. Throws std::invalid_argument when a name is neither a
// feature of the catalogue (日主:甲) nor of a record family (学历:本科), or
// when the list names none.
std::vector<std::string> featureNames(std::string_view list);

// The rows of the named features, their q over them alone, ranked by q as every
// comparison is. A feature no chart has gets a row of zero counts (p = 1).
// `versus`: the report compares two groups (its N and K are the second's).
std::vector<FeatureStat> namedFeatures(const StatsReport& report,
                                       const std::vector<std::string>& names, bool versus);

}  // namespace bazi
