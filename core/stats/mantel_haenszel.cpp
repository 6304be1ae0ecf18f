/*
 * Pools the strata's 2×2 tables. One pass sums each stratum's Mantel–Haenszel terms and variance
 * weights. The estimate and interval come from those sums, and addBreslowDay then runs a second
 * pass with the pooled ratio. stratumOf turns group and collection counts into one stratum.
 */
#include "stats/mantel_haenszel.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "stats/fisher_exact.h"

namespace bazi {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Cells {
  double a, b, c, d, n;
  explicit Cells(const StratumTable& t)
      : a(double(t.a)), b(double(t.b)), c(double(t.c)), d(double(t.d)), n(a + b + c + d) {}
};

// The count of the first cell that gives the stratum's margins the odds
// ratio `odds`: the root of (1 − ψ)x² + (n − r − s + ψ(r + s))x − ψrs inside
// the cell's range, r and s the first row's and the first column's sums.
double expectedFirstCell(const Cells& t, double odds) {
  const double r = t.a + t.b, s = t.a + t.c;
  // The first cell's range under fixed margins: with n = 200, r = 40 and s = 42 it runs from 0 to
  // 40.
  const double lowest = std::max(0.0, r + s - t.n), highest = std::min(r, s);
  const double quadratic = 1 - odds, linear = t.n - r - s + odds * (r + s),
               constant = -odds * r * s;
  // At an odds ratio of about 1 the equation is linear and gives rs/n, the count expected without
  // association: 40·42/200 = 8.4.
  if (std::abs(quadratic) < 1e-12) return -constant / linear;
  const double root = std::sqrt(linear * linear - 4 * quadratic * constant);
  const double one = (-linear + root) / (2 * quadratic), other = (-linear - root) / (2 * quadratic);
  const double slack = 1e-9 * std::max(1.0, t.n);
  // The slack lets a root that lands just outside the range through rounding still count;
  // otherwise the other root is taken.
  return one >= lowest - slack && one <= highest + slack ? one : other;
}

bool hasZeroMargin(const Cells& t) {
  return t.a + t.b == 0 || t.c + t.d == 0 || t.a + t.c == 0 || t.b + t.d == 0;
}

void addBreslowDay(PooledOdds& pooled, std::span<const StratumTable> strata) {
  // A zero, infinite or NaN estimate has no expected counts to test, so strata stays 0 and the
  // test stays NaN.
  if (!std::isfinite(pooled.oddsRatio) || pooled.oddsRatio <= 0) return;
  double statistic = 0;
  unsigned counted = 0;
  for (const StratumTable& table : strata) {
    const Cells t(table);
    // With a zero margin one expected cell is zero and its reciprocal in the variance would be
    // infinite.
    if (t.n == 0 || hasZeroMargin(t)) continue;
    const double r = t.a + t.b, s = t.a + t.c;
    const double e = expectedFirstCell(t, pooled.oddsRatio);
    // The variance of the first cell is the reciprocal of the summed reciprocals of the four
    // expected cells.
    const double variance = 1 / (1 / e + 1 / (r - e) + 1 / (s - e) + 1 / (t.n - r - s + e));
    statistic += (t.a - e) * (t.a - e) / variance;
    ++counted;
  }
  // Set even when fewer than two strata count, so callers see why the test is missing.
  pooled.strata = counted;
  if (counted < 2) return;
  pooled.breslowDay = statistic;
  const boost::math::chi_squared chiSquared(counted - 1);
  pooled.breslowDayP = boost::math::cdf(boost::math::complement(chiSquared, statistic));
}

}  // namespace

PooledOdds mantelHaenszel(std::span<const StratumTable> strata) {
  PooledOdds pooled{kNaN, kNaN, kNaN, kNaN, kNaN, 0};
  double sumR = 0, sumS = 0, sumPR = 0, sumPSQR = 0, sumQS = 0;
  for (const StratumTable& table : strata) {
    const Cells t(table);
    // Skipping empty strata keeps every division by n defined.
    if (t.n == 0) continue;
    const double R = t.a * t.d / t.n, S = t.b * t.c / t.n;
    const double P = (t.a + t.d) / t.n, Q = (t.b + t.c) / t.n;
    sumR += R;
    sumS += S;
    sumPR += P * R;
    sumPSQR += P * S + Q * R;
    sumQS += Q * S;
  }
  // With every a·d and b·c zero the ratio is 0/0, so everything stays NaN.
  if (sumR == 0 && sumS == 0) return pooled;
  pooled.oddsRatio = sumS == 0 ? std::numeric_limits<double>::infinity() : sumR / sumS;
  // An estimate of 0 or infinity has no finite logarithm, so its interval stays NaN.
  if (sumR > 0 && sumS > 0) {
    const double variance =
        sumPR / (2 * sumR * sumR) + sumPSQR / (2 * sumR * sumS) + sumQS / (2 * sumS * sumS);
    const double z = boost::math::quantile(boost::math::normal(), 0.975);
    const double spread = z * std::sqrt(variance);
    pooled.low = std::exp(std::log(pooled.oddsRatio) - spread);
    pooled.high = std::exp(std::log(pooled.oddsRatio) + spread);
  }
  addBreslowDay(pooled, strata);
  return pooled;
}

StratumTable stratumOf(uint64_t k, uint64_t n, uint64_t K, uint64_t N) {
  if (!isTable({k, n, K, N})) throw std::invalid_argument("the counts make no table");
  // stratumOf(12, 40, 42, 200) gives {12, 28, 30, 130}: the group's rest, the collection's other
  // holders, and the charts with neither.
  return {k, n - k, K - k, (N - n) - (K - k)};
}

}  // namespace bazi
