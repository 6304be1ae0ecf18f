#include "stats/feature_counts.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <future>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace bazi {
namespace {

constexpr size_t kChunkCharts = 4096;

// One thread's counts. Record texts are keyed by views into the table, which
// stays unchanged while the counting runs, so counting copies no text.
struct LocalCounts {
  size_t charts = 0;
  std::array<size_t, kMaxChartFeatures> chart{};
  std::array<std::unordered_map<std::string_view, size_t>, kRecordFamilyCount> record;
};

void countRecord(RecordView record, ChartFeatureReader& reader, LocalCounts& counts) {
  ++counts.charts;
  uint64_t bits = reader.read(record.field(kChartField)).to_ullong();
  while (bits != 0) {
    ++counts.chart[std::countr_zero(bits)];
    bits &= bits - 1;
  }
  const RecordFeatures features = recordFeatures(record);
  for (size_t k = 0; k < features.count; ++k) {
    ++counts.record[features.items[k].family][features.items[k].text];
  }
}

// Chunks of consecutive records handed out to whichever thread asks next.
class ChunkDealer {
 public:
  explicit ChunkDealer(size_t charts) : charts_(charts) {}
  // Records [first, end), 1-based; false when none are left or on a stop.
  bool take(size_t& first, size_t& end, const std::stop_token& stop) {
    if (stop.stop_requested()) return false;
    first = 1 + next_.fetch_add(kChunkCharts, std::memory_order_relaxed);
    end = std::min(first + kChunkCharts, charts_ + 1);
    return first <= charts_;
  }

 private:
  size_t charts_;
  std::atomic<size_t> next_{0};
};

LocalCounts countChunks(const ChartTable& table, ChartFeatureSource& source, ChunkDealer& dealer,
                        const std::stop_token& stop) {
  LocalCounts counts;
  const auto reader = source.newReader();
  size_t first = 0, end = 0;
  while (dealer.take(first, end, stop)) {
    for (size_t r = first; r < end; ++r) countRecord(table.recordAt(r), *reader, counts);
  }
  return counts;
}

void addInto(FeatureCounts& total, const LocalCounts& part) {
  total.charts += part.charts;
  for (size_t id = 0; id < kMaxChartFeatures; ++id) total.chart[id] += part.chart[id];
  for (size_t f = 0; f < kRecordFamilyCount; ++f) {
    for (const auto& [text, count] : part.record[f]) {
      auto it = total.record[f].find(text);
      if (it == total.record[f].end()) it = total.record[f].emplace(std::string(text), 0).first;
      it->second += count;
    }
  }
}

unsigned threadsFor(size_t charts, const CountingOptions& options,
                    const ChartFeatureSource& source) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned wanted = options.threads == 0 ? cores : options.threads;
  const size_t worthwhile = charts / std::max<size_t>(1, options.minChartsPerThread);
  const auto threads = static_cast<unsigned>(std::min<size_t>(wanted, worthwhile));
  return threads > 1 && source.threadSafe() ? threads : 1;
}

}  // namespace

std::optional<FeatureCounts> countFeatures(const ChartTable& table, ChartFeatureSource& source,
                                           const CountingOptions& options, std::stop_token stop) {
  const size_t charts = table.recordCount();
  ChunkDealer dealer(charts);
  std::vector<std::future<LocalCounts>> helpers;
  for (unsigned k = 1; k < threadsFor(charts, options, source); ++k) {
    helpers.push_back(std::async(std::launch::async, countChunks, std::cref(table),
                                 std::ref(source), std::ref(dealer), stop));
  }
  FeatureCounts total;
  addInto(total, countChunks(table, source, dealer, stop));
  for (auto& helper : helpers) addInto(total, helper.get());
  if (stop.stop_requested()) return std::nullopt;
  return total;
}

}  // namespace bazi
