/*
 * Turns the feature counts of two sets into ranked rows of statistics. rowsOf walks the
 * catalogue's chart features, then every record-family text, and hands each row's k, n, K, N to a
 * row maker. featureStatOf treats the matches as part of the collection, while groupStatOf treats
 * the two groups as apart and joins them into one table. rankByQ then sets Benjamini–Hochberg q
 * over all rows and sorts them; cautionOf and starsOf judge a finished row.
 */
#include "stats/feature_comparison.h"

#include <algorithm>
#include <stdexcept>

#include "stats/fisher_exact.h"

namespace bazi {
namespace {

// A text absent from the map counts as 0.
size_t countIn(const std::map<std::string, size_t, std::less<>>& counts, const std::string& text) {
  const auto it = counts.find(text);
  return it == counts.end() ? 0 : it->second;
}

// Fills only the counts; every statistic keeps its default.
FeatureStat countsOf(std::string feature, uint64_t k, uint64_t n, uint64_t K, uint64_t N) {
  FeatureStat stat;
  stat.feature = std::move(feature);
  stat.n = n;
  stat.k = k;
  stat.N = N;
  stat.K = K;
  return stat;
}

// The rows in catalog order, before sorting: of every feature some chart of
// `whole` has, or with `also`, some chart of either.
template <class RowOf>
std::vector<FeatureStat> rowsOf(const FeatureCounts& part, const FeatureCounts& whole,
                                const FeatureCounts* also, RowOf rowOf) {
  std::vector<FeatureStat> rows;
  // n and N, all charts, serve record features; chart features take chartsFor, which leaves out
  // charts without an hour when the feature reads the hour.
  const uint64_t n = part.charts, N = whole.charts;
  for (size_t id = 0; id < chartFeatureCount(); ++id) {
    // With also set, a feature only the also-set has still gets a row, with K 0.
    if (whole.chart[id] == 0 && (also == nullptr || also->chart[id] == 0)) continue;
    rows.push_back(rowOf(chartFeatureName(id), part.chart[id], chartsFor(part, id),
                         whole.chart[id], chartsFor(whole, id)));
  }
  for (size_t f = 0; f < kRecordFamilyCount; ++f) {
    const std::string prefix(recordFamilyPrefix(static_cast<RecordFamily>(f)));
    // A copy, so the also-set's texts can be added: emplace adds them with count 0 and leaves
    // texts already present untouched.
    std::map<std::string, size_t, std::less<>> texts = whole.record[f];
    if (also != nullptr) {
      for (const auto& [text, count] : also->record[f]) texts.emplace(text, 0);
    }
    for (const auto& [text, K] : texts) {
      const size_t k = countIn(part.record[f], text);
      // A text both sides lack makes no row.
      if (K == 0 && k == 0) continue;
      rows.push_back(rowOf(prefix + text, k, n, K, N));
    }
  }
  return rows;
}

}  // namespace

std::vector<FeatureStat> compareFeatures(const FeatureCounts& matches,
                                         const FeatureCounts& collection) {
  if (matches.charts == 0) return {};
  // Checked before any table is built.
  if (matches.charts > collection.charts) {
    throw std::invalid_argument("more matches than charts in the collection");
  }
  std::vector<FeatureStat> rows = rowsOf(matches, collection, nullptr, featureStatOf);
  rankByQ(rows);
  return rows;
}

std::vector<FeatureStat> compareGroups(const FeatureCounts& first, const FeatureCounts& second) {
  if (first.charts == 0 || second.charts == 0) return {};
  // Passing the first group as also keeps features the second group lacks.
  std::vector<FeatureStat> rows = rowsOf(first, second, &first, groupStatOf);
  rankByQ(rows);
  return rows;
}

FeatureStat featureStatOf(std::string feature, uint64_t k, uint64_t n, uint64_t K, uint64_t N) {
  FeatureStat stat = countsOf(std::move(feature), k, n, K, N);
  // Zero totals give share 0, and a base share of 0 gives lift 0 rather than a division by zero.
  stat.share = n == 0 ? 0 : static_cast<double>(k) / static_cast<double>(n);
  stat.baseShare = N == 0 ? 0 : static_cast<double>(K) / static_cast<double>(N);
  stat.lift = stat.baseShare == 0 ? 0 : stat.share / stat.baseShare;
  stat.p = fisherTwoSided({k, n, K, N});
  stat.oddsRatio = conditionalOddsRatio({k, n, K, N});
  const Estimate lift = liftInterval({k, n, K, N});
  stat.liftLow = lift.low;
  stat.liftHigh = lift.high;
  stat.caution = cautionOf(stat);
  return stat;
}

FeatureStat groupStatOf(std::string feature, uint64_t k, uint64_t n, uint64_t K, uint64_t N) {
  // The two groups side by side are the 2×2 table of the first inside both.
  const FeatureTable both{k, n, k + K, n + N};
  FeatureStat stat = countsOf(std::move(feature), k, n, K, N);
  stat.share = n == 0 ? 0 : static_cast<double>(k) / static_cast<double>(n);
  stat.baseShare = N == 0 ? 0 : static_cast<double>(K) / static_cast<double>(N);
  stat.lift = stat.baseShare == 0 ? 0 : stat.share / stat.baseShare;
  stat.p = fisherTwoSided(both);
  stat.oddsRatio = conditionalOddsRatio(both);
  // The groups are apart, so the lift's interval is the risk ratio's rather than liftInterval's.
  const Estimate ratio = riskRatio(k, n, K, N);
  stat.liftLow = ratio.low;
  stat.liftHigh = ratio.high;
  stat.caution = cautionOf(stat);
  return stat;
}

Caution cautionOf(const FeatureStat& row) {
  constexpr uint64_t kFewCharts = 30;
  constexpr double kFewExpected = 5;
  // FewCharts is tested first. E.g. n = 100 with baseShare 0.04 expects 4 bearers, fewer than 5,
  // so FewExpected.
  if (row.n < kFewCharts) return Caution::FewCharts;
  const double n = static_cast<double>(row.n);
  if (n * row.baseShare < kFewExpected) return Caution::FewExpected;
  if (row.calendar && n * row.calendar->share < kFewExpected) return Caution::FewExpected;
  return Caution::None;
}

int starsOf(const FeatureStat& row) {
  if (row.caution != Caution::None) return 0;
  // E.g. q = 0.005 gives 2 stars, q = 0.05 none.
  return row.q < 0.001 ? 3 : row.q < 0.01 ? 2 : row.q < 0.05 ? 1 : 0;
}

void rankByQ(std::vector<FeatureStat>& rows) {
  std::vector<double> p;
  p.reserve(rows.size());
  for (const FeatureStat& row : rows) p.push_back(row.p);
  const std::vector<double> q = benjaminiHochberg(p);
  // q is taken index by index, so benjaminiHochberg must return one value per p in the same order.
  for (size_t i = 0; i < rows.size(); ++i) rows[i].q = q[i];
  // stable_sort keeps rows equal in q and lift in the order rowsOf made them: chart features
  // before record features.
  std::stable_sort(rows.begin(), rows.end(), [](const FeatureStat& a, const FeatureStat& b) {
    return a.q != b.q ? a.q < b.q : a.lift > b.lift;
  });
}

}  // namespace bazi
