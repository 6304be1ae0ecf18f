#pragma once
// How large a feature's departure is, with a 95 % interval, and the exact
// binomial test of a share against a fixed expectation.
//
// - conditionalOddsRatio: the conditional maximum-likelihood odds ratio of a
//   2×2 table and its exact interval, as R's fisher.test and scipy's
//   odds_ratio(kind="conditional") give them: the odds ratio ω at which
//   Fisher's noncentral hypergeometric distribution has the observed count as
//   its mean, and the ω at which the observed count lies in a tail of 2.5 %.
// - riskRatio: (k/n) against (K'/N') of an independent group, with Katz's log
//   interval, as scipy's relative_risk gives it.
// - liftInterval: the lift k/n ÷ K/N of a group inside its collection; its
//   interval is the risk ratio's of the group against the rest, carried over
//   (the lift rises with that ratio).
// - clopperPearson: the exact interval of a binomial share.
// - binomialTwoSided: the exact two-sided p of k of n against a share p, as
//   R's binom.test and scipy's binomtest give it.
//
// Values that do not exist (a zero margin) are NaN; an unbounded end is
// infinity. Functions of their arguments alone: safe for concurrent access.
//
//   const Estimate odds = conditionalOddsRatio({k, n, K, N});
//   if (odds.low > 1) { /* the matches have it more often than the rest */ }

#include <cstdint>
#include <limits>

#include "stats/fisher_exact.h"

namespace bazi {

inline constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

struct Estimate {
  double value = kNotANumber;
  double low = kNotANumber;  // the 95 % interval
  double high = kNotANumber;
};

// Of the table [k, n−k; K−k, (N−n)−(K−k)]. NaN when a row or a column sums to
// zero; value 0 and interval [0, x] when k is the least the margins allow,
// value ∞ and interval [x, ∞] when it is the most. Throws
// std::invalid_argument when the counts make no table.
Estimate conditionalOddsRatio(const FeatureTable& table);

// k of n against K of N, the two groups apart. NaN when n or N is 0; value 0
// (interval from 0) when k is 0, ∞ when K is 0 (interval to ∞).
Estimate riskRatio(uint64_t k, uint64_t n, uint64_t K, uint64_t N);

// The group's k of n inside the collection's K of N (the group included).
// NaN when the group has no chart or is the whole collection.
Estimate liftInterval(const FeatureTable& table);

// The share k/n with its exact 95 % interval. NaN when n is 0.
Estimate clopperPearson(uint64_t k, uint64_t n);

// k of n against the share p (0 ≤ p ≤ 1): the probability of every count no
// more likely than k (likelihoods equal within a relative 1e-7 count as
// equal). 1 when n is 0.
double binomialTwoSided(uint64_t k, uint64_t n, double p);

}  // namespace bazi
