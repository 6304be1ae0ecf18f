#pragma once
// What the matches of a query have in common: each feature's share among the
// matches beside its share in the whole collection.
//
// Functions of their arguments alone: safe for concurrent access.

#include <cstdint>
#include <string>
#include <vector>

#include "stats/feature_counts.h"

namespace bazi {

struct FeatureStat {
  std::string feature;   // GBK, e.g. "日主:甲"
  uint64_t n = 0;        // matches
  uint64_t k = 0;        // matches with the feature
  uint64_t N = 0;        // charts of the collection
  uint64_t K = 0;        // charts of the collection with the feature
  double share = 0;      // k / n
  double baseShare = 0;  // K / N
  double lift = 0;       // share / baseShare
  double p = 1;          // two-sided Fisher exact test, matches against the rest
  double q = 1;          // Benjamini–Hochberg over all rows reported
};

// One row per feature some chart of the collection has, sorted by q, then by
// lift (largest first), then chart features before record features in their
// catalog order. No rows when there are no matches. The matches must be
// charts of the collection: counts that make no table throw
// std::invalid_argument.
std::vector<FeatureStat> compareFeatures(const FeatureCounts& matches,
                                         const FeatureCounts& collection);

// One row: k of n matches and K of N in the collection have the feature;
// shares and lift are 0 where their total is 0.
FeatureStat featureStatOf(std::string feature, uint64_t k, uint64_t n, uint64_t K, uint64_t N);

// Sets each row's q over all the rows, then sorts them by q, then by lift
// (largest first), rows alike in both keeping their order.
void rankByQ(std::vector<FeatureStat>& rows);

}  // namespace bazi
