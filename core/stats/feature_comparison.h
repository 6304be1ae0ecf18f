#pragma once
// What the matches of a query have in common: each feature's share among the
// matches beside its share in the whole collection (or, group against group,
// beside its share in a second group), how large the difference is, and —
// when the baselines are asked for — beside the calendar's expectation and
// beside shuffled control groups.
//
// Functions of their arguments alone: safe for concurrent access.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/effect_sizes.h"
#include "stats/feature_counts.h"
#include "stats/shuffled_controls.h"

namespace bazi {

// Against the calendar's expectation (stats/calendar_expectation.h).
struct CalendarColumns {
  double share = 0;      // the expected share, for the matches' mix of 男 and 女
  double p = 1;          // exact binomial test of the matches' count against it
  Estimate ratio;        // observed share ÷ expected share, Clopper–Pearson interval
  double baseShare = 0;  // the same for the collection (or the second group)
  double baseP = 1;
};

// Why a row's intervals are wide: too few charts to trust them.
enum class Caution { None, FewCharts, FewExpected };

struct FeatureStat {
  std::string feature;   // GBK, e.g. "日主:甲"
  uint64_t n = 0;        // matches
  uint64_t k = 0;        // matches with the feature
  uint64_t N = 0;        // charts of the collection (group against group: of the second group)
  uint64_t K = 0;        // of those, the charts with the feature
  double share = 0;      // k / n
  double baseShare = 0;  // K / N
  double lift = 0;       // share / baseShare
  double p = 1;          // two-sided Fisher exact test, matches against the rest
  double q = 1;          // Benjamini–Hochberg over all rows reported
  // The conditional maximum-likelihood odds ratio of the matches against the
  // rest (or the second group), and the lift's interval (Katz).
  Estimate oddsRatio;
  double liftLow = kNotANumber;
  double liftHigh = kNotANumber;
  std::optional<CalendarColumns> calendar;  // chart features, when asked for
  std::optional<ControlColumns> controls;   // chart features, when asked for
  Caution caution = Caution::None;
  // The query's conditions decide it (forced_features.h): listed apart, not
  // ranked, no q.
  bool forced = false;
};

// One row per feature some chart of the collection has, sorted by q, then by
// lift (largest first), then chart features before record features in their
// catalog order. No rows when there are no matches. The matches must be
// charts of the collection: counts that make no table throw
// std::invalid_argument.
std::vector<FeatureStat> compareFeatures(const FeatureCounts& matches,
                                         const FeatureCounts& collection);

// Group against group: one row per feature some chart of either group has,
// the second group's counts in N and K, sorted as compareFeatures sorts. No
// rows when either group is empty.
std::vector<FeatureStat> compareGroups(const FeatureCounts& first, const FeatureCounts& second);

// One row: k of n matches and K of N in the collection have the feature;
// shares and lift are 0 where their total is 0.
FeatureStat featureStatOf(std::string feature, uint64_t k, uint64_t n, uint64_t K, uint64_t N);
// One row: k of n in the first group and K of N in the second, apart.
FeatureStat groupStatOf(std::string feature, uint64_t k, uint64_t n, uint64_t K, uint64_t N);

// Sets each row's q over all the rows, then sorts them by q, then by lift
// (largest first), rows alike in both keeping their order.
void rankByQ(std::vector<FeatureStat>& rows);

// A row is to be read with caution when the matches are fewer than 30, or
// fewer than 5 of them are expected to have the feature (by the collection's
// share, and by the calendar's when it is there).
Caution cautionOf(const FeatureStat& row);

// Stars for q below 0.05, 0.01, 0.001: none for a row read with caution.
int starsOf(const FeatureStat& row);

}  // namespace bazi
