#include "stats/effect_sizes.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <stdexcept>

namespace bazi {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kTwoAndAHalfPercent = 0.025;
// The smallest reciprocal the searches for a large odds ratio try, as R's.
constexpr double kSmallestReciprocal = std::numeric_limits<double>::epsilon();

// Fisher's noncentral hypergeometric distribution of the group's count with
// the feature, for the margins of the table: K of N have the feature, n are
// drawn. Its terms are taken relative to the mode, each from its neighbour, so
// that no term overflows and no factorial is needed.
class NoncentralHypergeometric {
 public:
  explicit NoncentralHypergeometric(const FeatureTable& t)
      : n_(static_cast<double>(t.n)),
        K_(static_cast<double>(t.K)),
        rest_(static_cast<double>(t.N - t.K) - static_cast<double>(t.n)),
        low_(t.n + t.K > t.N ? t.n + t.K - t.N : 0),
        high_(std::min(t.n, t.K)) {}

  uint64_t low() const { return low_; }
  uint64_t high() const { return high_; }

  // Mean, and the tails at and below x and at and above x, at odds ratio ω.
  struct Moments {
    double mean;
    double lowerTail;
    double upperTail;
  };
  Moments at(double omega, uint64_t x) const {
    if (omega == 0) return pointAt(low_, x);
    if (omega == kInfinity) return pointAt(high_, x);
    const uint64_t mode = modeAt(omega);
    Sums sums;
    sums.add(mode, 1.0, x);
    double term = 1;
    for (uint64_t s = mode; s < high_; ++s) {
      term *= omega * centralRatio(s);
      if (term < kNegligible * sums.total) break;
      sums.add(s + 1, term, x);
    }
    term = 1;
    for (uint64_t s = mode; s > low_; --s) {
      term /= omega * centralRatio(s - 1);
      if (term < kNegligible * sums.total) break;
      sums.add(s - 1, term, x);
    }
    return {sums.weighted / sums.total, sums.lower / sums.total, sums.upper / sums.total};
  }

 private:
  static constexpr double kNegligible = 1e-18;

  struct Sums {
    double total = 0, weighted = 0, lower = 0, upper = 0;
    void add(uint64_t s, double term, uint64_t x) {
      total += term;
      weighted += term * static_cast<double>(s);
      if (s <= x) lower += term;
      if (s >= x) upper += term;
    }
  };

  static Moments pointAt(uint64_t s, uint64_t x) {
    return {static_cast<double>(s), s <= x ? 1.0 : 0.0, s >= x ? 1.0 : 0.0};
  }

  // P(s + 1) / P(s) at odds ratio 1.
  double centralRatio(uint64_t s) const {
    const double d = static_cast<double>(s);
    return (K_ - d) * (n_ - d) / ((d + 1) * (rest_ + d + 1));
  }

  // The largest s whose term is at least its left neighbour's: the ratios fall
  // as s rises, so a bisection finds it.
  uint64_t modeAt(double omega) const {
    uint64_t lo = low_, hi = high_;
    while (lo < hi) {
      const uint64_t mid = lo + (hi - lo + 1) / 2;
      if (omega * centralRatio(mid - 1) >= 1) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    return lo;
  }

  double n_, K_, rest_;
  uint64_t low_, high_;
};

// The ω at which `value(ω)` equals `target`, where value rises with ω when
// `rising` (falls otherwise). Searched on log ω from `guess`, in steps that
// start at `step` and double until the sign changes, then by TOMS 748, which
// finds the same root as the searches of R's fisher.test and scipy's
// odds_ratio, in fewer steps: each step walks the whole distribution. Bounded
// by ε and 1/ε, as theirs are.
template <class Value>
double omegaWhere(Value value, double target, bool rising, double guess, double step) {
  static const double kBound = -std::log(kSmallestReciprocal);
  const double sign = rising ? 1 : -1;
  const auto f = [&](double s) { return sign * (value(std::exp(s)) - target); };
  double near = std::clamp(guess, -kBound, kBound);
  double atNear = f(near);
  if (atNear == 0) return std::exp(near);
  const double direction = atNear > 0 ? -1 : 1;
  for (;;) {
    const double far = std::clamp(near + direction * step, -kBound, kBound);
    const double atFar = f(far);
    if ((atFar > 0) != (atNear > 0) || atFar == 0) {
      boost::uintmax_t iterations = 100;
      const auto [a, b] = boost::math::tools::toms748_solve(
          f, std::min(near, far), std::max(near, far), direction > 0 ? atNear : atFar,
          direction > 0 ? atFar : atNear, boost::math::tools::eps_tolerance<double>(48),
          iterations);
      return std::exp((a + b) / 2);
    }
    if (far == near) return std::exp(far);  // at the bound
    near = far;
    atNear = atFar;
    step *= 2;
  }
}

bool hasZeroMargin(const FeatureTable& t) {
  return t.n == 0 || t.n == t.N || t.K == 0 || t.K == t.N;
}

}  // namespace

Estimate conditionalOddsRatio(const FeatureTable& table) {
  if (!isTable(table)) throw std::invalid_argument("the counts make no 2x2 table");
  if (hasZeroMargin(table)) return {};
  const NoncentralHypergeometric d(table);
  const uint64_t x = table.k;
  const auto mean = [&](double omega) { return d.at(omega, x).mean; };
  const auto lower = [&](double omega) { return d.at(omega, x).lowerTail; };
  const auto upper = [&](double omega) { return d.at(omega, x).upperTail; };
  // Woolf's log odds ratio and its standard error, with ½ added to every
  // cell: where the searches start.
  const auto cell = [](uint64_t count) { return static_cast<double>(count) + 0.5; };
  const double a = cell(x), b = cell(table.n - x), c = cell(table.K - x),
               e = cell(table.N - table.n - table.K + x);
  const double woolf = std::log(a * e / (b * c));
  const double spread = std::sqrt(1 / a + 1 / b + 1 / c + 1 / e);
  const double z = 1.96;
  Estimate odds;
  odds.value = x == d.low()    ? 0
               : x == d.high() ? kInfinity
                               : omegaWhere(mean, static_cast<double>(x), true, woolf, spread);
  odds.low =
      x == d.low() ? 0 : omegaWhere(upper, kTwoAndAHalfPercent, true, woolf - z * spread, spread);
  odds.high = x == d.high()
                  ? kInfinity
                  : omegaWhere(lower, kTwoAndAHalfPercent, false, woolf + z * spread, spread);
  return odds;
}

Estimate riskRatio(uint64_t k, uint64_t n, uint64_t K, uint64_t N) {
  if (n == 0 || N == 0) return {};
  Estimate ratio;
  const double a = static_cast<double>(k), b = static_cast<double>(n);
  const double c = static_cast<double>(K), d = static_cast<double>(N);
  if (k == 0 && K == 0) return ratio;
  if (k == 0) return {0, 0, kNotANumber};
  if (K == 0) return {kInfinity, kNotANumber, kInfinity};
  ratio.value = (a / b) / (c / d);
  const double z = boost::math::quantile(boost::math::normal(), 1 - kTwoAndAHalfPercent);
  const double spread = z * std::sqrt(1 / a - 1 / b + 1 / c - 1 / d);
  ratio.low = ratio.value * std::exp(-spread);
  ratio.high = ratio.value * std::exp(spread);
  return ratio;
}

Estimate liftInterval(const FeatureTable& t) {
  if (!isTable(t)) throw std::invalid_argument("the counts make no 2x2 table");
  if (t.n == 0 || t.n == t.N) return {};
  const Estimate against = riskRatio(t.k, t.n, t.K - t.k, t.N - t.n);
  // lift = r / (f·r + 1 − f), where r is the ratio against the rest and f the
  // group's part of the collection.
  const double f = static_cast<double>(t.n) / static_cast<double>(t.N);
  const auto lift = [f](double r) { return r == kInfinity ? 1 / f : r / (f * r + 1 - f); };
  Estimate estimate{t.K == 0 ? kNotANumber : lift(against.value), lift(against.low),
                    lift(against.high)};
  return estimate;
}

Estimate clopperPearson(uint64_t k, uint64_t n) {
  if (n == 0) return {};
  using boost::math::binomial;
  const auto trials = static_cast<double>(n), successes = static_cast<double>(k);
  return {successes / trials,
          binomial::find_lower_bound_on_p(trials, successes, kTwoAndAHalfPercent,
                                          binomial::clopper_pearson_exact_interval),
          binomial::find_upper_bound_on_p(trials, successes, kTwoAndAHalfPercent,
                                          binomial::clopper_pearson_exact_interval)};
}

double binomialTwoSided(uint64_t k, uint64_t n, double p) {
  if (n == 0) return 1;
  if (p <= 0) return k == 0 ? 1 : 0;
  if (p >= 1) return k == n ? 1 : 0;
  const boost::math::binomial d(static_cast<double>(n), p);
  const double trials = static_cast<double>(n);
  const double count = static_cast<double>(k);
  const double limit = boost::math::pdf(d, count) * (1 + 1e-7);
  const double expected = p * trials;
  if (count == expected) return 1;
  // The probabilities fall away from the mode on either side: a bisection
  // finds where the other side's drop below the limit.
  double tail;
  if (count < expected) {
    double lo = std::ceil(expected), hi = trials + 1;  // first x ≥ lo with pdf ≤ limit
    while (lo < hi) {
      const double mid = std::floor((lo + hi) / 2);
      if (boost::math::pdf(d, mid) <= limit) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    tail = lo > trials ? 0 : boost::math::cdf(boost::math::complement(d, lo - 1));
    tail += boost::math::cdf(d, count);
  } else {
    double lo = -1, hi = std::floor(expected);  // last x ≤ hi with pdf ≤ limit
    while (lo < hi) {
      const double mid = std::ceil((lo + hi) / 2);
      if (boost::math::pdf(d, mid) <= limit) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    tail = lo < 0 ? 0 : boost::math::cdf(d, lo);
    tail += boost::math::cdf(boost::math::complement(d, count - 1));
  }
  return std::min(1.0, tail);
}

}  // namespace bazi
