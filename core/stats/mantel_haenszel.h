#pragma once
// One odds ratio across strata: when the charts fall into groups that may
// differ in how often a feature occurs (how sure the birth is, where the
// record came from), the Mantel–Haenszel estimate pools the 2×2 tables of the
// strata without letting the groups' own differences pass for an effect.
//
// - mantelHaenszel: the pooled odds ratio Σ(a·d/n) ÷ Σ(b·c/n), its 95 %
//   interval from the Robins–Breslow–Greenland variance of its logarithm
//   (Robins, Breslow and Greenland 1986), and the Breslow–Day test of whether
//   the strata share one odds ratio: Σ (a − E[a])² ÷ Var[a], E[a] the count
//   that gives a stratum's margins the pooled odds ratio, against χ² with one
//   degree of freedom fewer than the strata that count for it (no Tarone
//   correction; as statsmodels' StratifiedTable gives them).
// - A stratum of no charts is left out of everything. A stratum with a zero
//   margin (no chart with the feature, or none of the group) adds nothing to
//   the estimate and is left out of the Breslow–Day test and its degrees of
//   freedom.
// - Values that do not exist are NaN: the estimate when every stratum has
//   b·c = 0 and a·d = 0; the interval when the estimate is 0 or infinite;
//   the test with fewer than two strata that count.
//
// Functions of their arguments alone: safe for concurrent access.
//
//   const std::vector<StratumTable> strata = {{12, 28, 30, 130}, {5, 15, 20, 160}};
//   const PooledOdds pooled = mantelHaenszel(strata);
//   if (pooled.low > 1 && pooled.breslowDayP > 0.05) { /* one effect, in every stratum */ }

#include <cstdint>
#include <span>

namespace bazi {

// The table [a, b; c, d] of one stratum: a of the group and c of the rest
// have the feature, b of the group and d of the rest do not.
struct StratumTable {
  uint64_t a, b, c, d;
};

struct PooledOdds {
  double oddsRatio;
  double low;  // the 95 % interval
  double high;
  double breslowDay;   // the statistic
  double breslowDayP;  // its p against χ²(strata − 1)
  unsigned strata;     // the strata counted in the Breslow–Day test
};

PooledOdds mantelHaenszel(std::span<const StratumTable> strata);

// The stratum table of a feature that k of n of the group and K of N of the
// collection (the group included) have.
StratumTable stratumOf(uint64_t k, uint64_t n, uint64_t K, uint64_t N);

}  // namespace bazi
