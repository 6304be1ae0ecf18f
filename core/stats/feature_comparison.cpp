#include "stats/feature_comparison.h"

#include <algorithm>
#include <stdexcept>

#include "stats/fisher_exact.h"

namespace bazi {
namespace {

size_t countIn(const std::map<std::string, size_t, std::less<>>& counts, const std::string& text) {
  const auto it = counts.find(text);
  return it == counts.end() ? 0 : it->second;
}

// The rows in catalog order, before sorting.
std::vector<FeatureStat> rowsOf(const FeatureCounts& matches, const FeatureCounts& collection) {
  std::vector<FeatureStat> rows;
  const uint64_t n = matches.charts, N = collection.charts;
  for (size_t id = 0; id < chartFeatureCount(); ++id) {
    if (collection.chart[id] == 0) continue;
    rows.push_back(
        featureStatOf(chartFeatureName(id), matches.chart[id], n, collection.chart[id], N));
  }
  for (size_t f = 0; f < kRecordFamilyCount; ++f) {
    const std::string prefix(recordFamilyPrefix(static_cast<RecordFamily>(f)));
    for (const auto& [text, K] : collection.record[f]) {
      if (K == 0) continue;
      rows.push_back(featureStatOf(prefix + text, countIn(matches.record[f], text), n, K, N));
    }
  }
  return rows;
}

}  // namespace

std::vector<FeatureStat> compareFeatures(const FeatureCounts& matches,
                                         const FeatureCounts& collection) {
  if (matches.charts == 0) return {};
  if (matches.charts > collection.charts) {
    throw std::invalid_argument("more matches than charts in the collection");
  }
  std::vector<FeatureStat> rows = rowsOf(matches, collection);
  rankByQ(rows);
  return rows;
}

FeatureStat featureStatOf(std::string feature, uint64_t k, uint64_t n, uint64_t K, uint64_t N) {
  FeatureStat stat{std::move(feature), n, k, N, K};
  stat.share = n == 0 ? 0 : static_cast<double>(k) / static_cast<double>(n);
  stat.baseShare = N == 0 ? 0 : static_cast<double>(K) / static_cast<double>(N);
  stat.lift = stat.baseShare == 0 ? 0 : stat.share / stat.baseShare;
  stat.p = fisherTwoSided({k, n, K, N});
  return stat;
}

void rankByQ(std::vector<FeatureStat>& rows) {
  std::vector<double> p;
  p.reserve(rows.size());
  for (const FeatureStat& row : rows) p.push_back(row.p);
  const std::vector<double> q = benjaminiHochberg(p);
  for (size_t i = 0; i < rows.size(); ++i) rows[i].q = q[i];
  std::stable_sort(rows.begin(), rows.end(), [](const FeatureStat& a, const FeatureStat& b) {
    return a.q != b.q ? a.q < b.q : a.lift > b.lift;
  });
}

}  // namespace bazi
