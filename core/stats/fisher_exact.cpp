#include "stats/fisher_exact.h"

#include <algorithm>
#include <boost/math/distributions/hypergeometric.hpp>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace bazi {
namespace {

// The number with the feature among the group follows the hypergeometric
// distribution: K marked of N, n drawn.
using Hypergeometric = boost::math::hypergeometric_distribution<double>;

constexpr double kRelativeTie = 1 + 1e-7;

struct Support {
  unsigned low, high;
};

Support supportOf(const FeatureTable& t) {
  const uint64_t low = t.n + t.K > t.N ? t.n + t.K - t.N : 0;
  return {static_cast<unsigned>(low), static_cast<unsigned>(std::min(t.n, t.K))};
}

unsigned modeOf(const FeatureTable& t, Support support) {
  const double mode = std::floor(static_cast<double>(t.n + 1) * static_cast<double>(t.K + 1) /
                                 static_cast<double>(t.N + 2));
  return std::clamp(static_cast<unsigned>(mode), support.low, support.high);
}

// The first x in [from, to] (to the right of the mode) whose probability is at
// most `limit`, or to + 1 when there is none. The probabilities fall from the
// mode outward, so a bisection finds it.
unsigned firstAtMostRising(const Hypergeometric& d, unsigned from, unsigned to, double limit) {
  unsigned low = from, high = to + 1;
  while (low < high) {
    const unsigned mid = low + (high - low) / 2;
    if (boost::math::pdf(d, mid) <= limit) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

// The last x in [from, to] (to the left of the mode) whose probability is at
// most `limit`, or from − 1 (as a signed value) when there is none.
long lastAtMostFalling(const Hypergeometric& d, unsigned from, unsigned to, double limit) {
  long low = from, high = static_cast<long>(to);
  long found = static_cast<long>(from) - 1;
  while (low <= high) {
    const long mid = low + (high - low) / 2;
    if (boost::math::pdf(d, static_cast<unsigned>(mid)) <= limit) {
      found = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return found;
}

}  // namespace

bool isTable(const FeatureTable& t) {
  return t.k <= t.n && t.n <= t.N && t.k <= t.K && t.K <= t.N && t.n - t.k <= t.N - t.K;
}

double fisherTwoSided(const FeatureTable& t) {
  if (!isTable(t)) throw std::invalid_argument("the counts make no 2x2 table");
  if (t.N > std::numeric_limits<unsigned>::max()) {
    throw std::invalid_argument("too many charts for the exact test");
  }
  const Support support = supportOf(t);
  if (support.low == support.high) return 1;
  const Hypergeometric d(static_cast<unsigned>(t.K), static_cast<unsigned>(t.n),
                         static_cast<unsigned>(t.N));
  const auto k = static_cast<unsigned>(t.k);
  const double limit = boost::math::pdf(d, k) * kRelativeTie;
  const unsigned mode = modeOf(t, support);
  if (boost::math::pdf(d, mode) <= limit) return 1;  // no table is more likely than this one
  double p = 0;
  if (k < mode) {
    p += boost::math::cdf(d, k);
    const unsigned right = firstAtMostRising(d, mode, support.high, limit);
    if (right <= support.high) p += boost::math::cdf(boost::math::complement(d, right - 1));
  } else if (k > mode) {
    p += boost::math::cdf(boost::math::complement(d, k - 1));
    const long left = lastAtMostFalling(d, support.low, mode, limit);
    if (left >= static_cast<long>(support.low)) {
      p += boost::math::cdf(d, static_cast<unsigned>(left));
    }
  }
  // Below the normal doubles only rounding is left of the value.
  return p < std::numeric_limits<double>::min() ? 0.0 : std::min(1.0, p);
}

std::vector<double> benjaminiHochberg(std::span<const double> p) {
  const size_t m = p.size();
  std::vector<size_t> order(m);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p[a] < p[b]; });
  std::vector<double> q(m);
  double smallest = 1;
  for (size_t rank = m; rank-- > 0;) {
    const size_t i = order[rank];
    smallest = std::min(smallest, p[i] * static_cast<double>(m) / static_cast<double>(rank + 1));
    q[i] = smallest;
  }
  return q;
}

}  // namespace bazi
