/*
 * Gives the one-sided Fisher test on a feature table and uses it to confirm the named features on
 * the validation half. For each name, confirmFeatures takes the exploration lift to choose the
 * test's side and computes p on the validation row. It then corrects all the p values together
 * with Benjamini–Hochberg and decides confirmation from q and the validation lift.
 */
#include "stats/confirmation.h"

#include <algorithm>
#include <boost/math/distributions/hypergeometric.hpp>
#include <stdexcept>

#include "stats/feature_selection.h"

namespace bazi {

double fisherOneSided(const FeatureTable& table, bool greater) {
  if (!isTable(table)) throw std::invalid_argument("the counts make no table");
  const auto [k, n, K, N] = table;
  // The count can only lie between lowest and highest: n = 30, K = 80, N = 100 allows 10 to 30. At
  // the end the test looks away from, every possible count is at least as extreme, so p is 1.
  const uint64_t lowest = n + K > N ? n + K - N : 0, highest = std::min(n, K);
  if (greater ? k <= lowest : k >= highest) return 1;
  // The count of the group among the N charts, K of which have the feature.
  const boost::math::hypergeometric_distribution<double> count(K, n, N);
  // The complement at k − 1 gives P(X ≥ k), and the cdf at k gives P(X ≤ k). Here k > lowest ≥ 0,
  // so k − 1 cannot wrap.
  const double p = greater ? boost::math::cdf(boost::math::complement(count, k - 1))
                           : boost::math::cdf(count, k);
  // Clamped so that rounding cannot leave the range from 0 to 1.
  return std::clamp(p, 0.0, 1.0);
}

std::vector<Confirmation> confirmFeatures(std::span<const FeatureStat> exploration,
                                          const StatsReport& validation,
                                          const std::vector<std::string>& names, double level) {
  // The validation rows of the named features, in the order named.
  std::vector<FeatureStat> rows = namedFeatures(validation, names, false);
  std::vector<Confirmation> checked;
  std::vector<double> p;
  for (const std::string& name : names) {
    Confirmation confirmation;
    confirmation.feature = name;
    const auto found = std::find_if(exploration.begin(), exploration.end(),
                                    [&](const FeatureStat& row) { return row.feature == name; });
    if (found != exploration.end()) {
      confirmation.explorationLift = found->lift;
      confirmation.explorationQ = found->q;
    }
    confirmation.validation = *std::find_if(
        rows.begin(), rows.end(), [&](const FeatureStat& row) { return row.feature == name; });
    const FeatureStat& row = confirmation.validation;
    // A feature with no exploration row keeps a lift of 0 and is therefore tested toward fewer.
    const bool greater = confirmation.explorationLift >= 1;
    // A validation row with n of zero gets p = 1 without calling the test.
    confirmation.p = row.n == 0 ? 1 : fisherOneSided({row.k, row.n, row.K, row.N}, greater);
    p.push_back(confirmation.p);
    checked.push_back(std::move(confirmation));
  }
  // q comes back in the order of p, which is the order of names.
  const std::vector<double> q = benjaminiHochberg(p);
  for (size_t i = 0; i < checked.size(); ++i) {
    Confirmation& confirmation = checked[i];
    confirmation.q = q[i];
    const double lift = confirmation.validation.lift;
    // A validation lift of exactly 1 lies on neither side, so it is never confirmed.
    const bool sameSide = confirmation.explorationLift >= 1 ? lift > 1 : lift < 1;
    confirmation.confirmed = confirmation.q < level && sameSide;
  }
  return checked;
}

}  // namespace bazi
