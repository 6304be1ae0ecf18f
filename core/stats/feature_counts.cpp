#include "stats/feature_counts.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <future>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "query/thread_count.h"

namespace bazi {
namespace {

constexpr size_t kChunkCharts = 4096;

// How often each text of one record family occurs. A collection holds few
// distinct texts per family, so the first ones are kept in a short list
// searched from the front, which costs less than hashing; the rest go to a
// hash map. Texts are views into the table, which stays unchanged while the
// counting runs, so counting copies no text.
class TextTally {
 public:
  void add(std::string_view text) {
    for (auto& [listedText, count] : listed_) {
      if (listedText == text) {
        ++count;
        return;
      }
    }
    if (listed_.size() < kListed) {
      listed_.emplace_back(text, 1);
    } else {
      ++hashed_[text];
    }
  }
  template <class Visit>
  void forEach(Visit visit) const {
    for (const auto& [text, count] : listed_) visit(text, count);
    for (const auto& [text, count] : hashed_) visit(text, count);
  }

 private:
  static constexpr size_t kListed = 16;
  std::vector<std::pair<std::string_view, size_t>> listed_;
  std::unordered_map<std::string_view, size_t> hashed_;
};

// One thread's counts.
struct LocalCounts {
  size_t charts = 0;
  std::array<size_t, kMaxChartFeatures> chart{};
  std::array<TextTally, kRecordFamilyCount> record;
};

struct RecordFeatureSet {
  ChartFeatureSet chart;
  RecordFeatures record;
};

RecordFeatureSet featuresOf(RecordView record, ChartFeatureReader& reader) {
  return {reader.read(record.field(kChartField), record.field(kSexField)), recordFeatures(record)};
}

void add(LocalCounts& counts, const RecordFeatureSet& features) {
  ++counts.charts;
  uint64_t bits = features.chart.to_ullong();
  while (bits != 0) {
    ++counts.chart[std::countr_zero(bits)];
    bits &= bits - 1;
  }
  for (size_t k = 0; k < features.record.count; ++k) {
    counts.record[features.record.items[k].family].add(features.record.items[k].text);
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

// A walk over one table; `matched`, when given, marks by record number the
// records that are also counted as matches.
struct Walk {
  const ChartTable& table;
  const std::vector<bool>* matched;
};

struct WalkCounts {
  LocalCounts all;
  LocalCounts matched;
};

WalkCounts countChunks(const Walk& walk, ChartFeatureSource& source, ChunkDealer& dealer,
                       const std::stop_token& stop) {
  WalkCounts counts;
  const auto reader = source.newReader();
  size_t first = 0, end = 0;
  while (dealer.take(first, end, stop)) {
    for (size_t r = first; r < end; ++r) {
      const RecordFeatureSet features = featuresOf(walk.table.recordAt(r), *reader);
      add(counts.all, features);
      if (walk.matched != nullptr && (*walk.matched)[r]) add(counts.matched, features);
    }
  }
  return counts;
}

void addInto(FeatureCounts& total, const LocalCounts& part) {
  total.charts += part.charts;
  for (size_t id = 0; id < kMaxChartFeatures; ++id) total.chart[id] += part.chart[id];
  for (size_t f = 0; f < kRecordFamilyCount; ++f) {
    part.record[f].forEach([&counts = total.record[f]](std::string_view text, size_t count) {
      auto it = counts.find(text);
      if (it == counts.end()) it = counts.emplace(std::string(text), 0).first;
      it->second += count;
    });
  }
}

unsigned threadsFor(size_t charts, const CountingOptions& options,
                    const ChartFeatureSource& source) {
  const unsigned threads = worthwhileThreads(charts, options.threads, options.minChartsPerThread);
  return threads > 1 && source.threadSafe() ? threads : 1;
}

std::optional<MatchCounts> walkTable(const Walk& walk, ChartFeatureSource& source,
                                     const CountingOptions& options, const std::stop_token& stop) {
  const size_t charts = walk.table.recordCount();
  ChunkDealer dealer(charts);
  std::vector<std::future<WalkCounts>> helpers;
  for (unsigned k = 1; k < threadsFor(charts, options, source); ++k) {
    helpers.push_back(std::async(std::launch::async, countChunks, std::cref(walk), std::ref(source),
                                 std::ref(dealer), std::cref(stop)));
  }
  MatchCounts total;
  const auto addWalk = [&total](const WalkCounts& part) {
    addInto(total.collection, part.all);
    addInto(total.matches, part.matched);
  };
  addWalk(countChunks(walk, source, dealer, stop));
  for (auto& helper : helpers) addWalk(helper.get());
  if (stop.stop_requested()) return std::nullopt;
  return total;
}

bool sameRecord(RecordView a, RecordView b) {
  // A query's matches share the records' storage: the same block is the same record.
  if (a.block() == b.block()) return true;
  const size_t bytes = a.blockBytes();
  return bytes == b.blockBytes() && std::memcmp(a.block(), b.block(), bytes) == 0;
}

// Marks, by record number of the collection, the records the matches are
// (or are copies of), taking the matches in order; empty when some match is not found
// in order. Equal records have equal features, so which of them is marked
// does not change a count.
std::vector<bool> matchedRecords(const ChartTable& matches, const ChartTable& collection) {
  std::vector<bool> matched(collection.recordCount() + 1, false);
  size_t next = 1;
  for (size_t r = 1; r <= collection.recordCount() && next <= matches.recordCount(); ++r) {
    if (sameRecord(collection.recordAt(r), matches.recordAt(next))) {
      matched[r] = true;
      ++next;
    }
  }
  if (next <= matches.recordCount()) return {};
  return matched;
}

}  // namespace

std::optional<FeatureCounts> countFeatures(const ChartTable& table, ChartFeatureSource& source,
                                           const CountingOptions& options, std::stop_token stop) {
  auto counts = walkTable({table, nullptr}, source, options, stop);
  if (!counts) return std::nullopt;
  return std::move(counts->collection);
}

std::optional<MatchCounts> countMatchesAndCollection(const ChartTable& matches,
                                                     const ChartTable& collection,
                                                     ChartFeatureSource& source,
                                                     const CountingOptions& options,
                                                     std::stop_token stop) {
  const std::vector<bool> matched = matchedRecords(matches, collection);
  if (!matched.empty()) return walkTable({collection, &matched}, source, options, stop);
  auto apart = countFeatures(matches, source, options, stop);
  auto whole = countFeatures(collection, source, options, stop);
  if (!apart || !whole) return std::nullopt;
  return MatchCounts{std::move(*apart), std::move(*whole)};
}

void addCounts(FeatureCounts& counts, const FeatureCounts& more) {
  counts.charts += more.charts;
  for (size_t id = 0; id < kMaxChartFeatures; ++id) counts.chart[id] += more.chart[id];
  for (size_t f = 0; f < kRecordFamilyCount; ++f) {
    for (const auto& [text, count] : more.record[f]) counts.record[f][text] += count;
  }
}

// A record feature no chart has any more is gone from the collection.
void subtractCounts(FeatureCounts& counts, const FeatureCounts& less) {
  counts.charts -= less.charts;
  for (size_t id = 0; id < kMaxChartFeatures; ++id) counts.chart[id] -= less.chart[id];
  for (size_t f = 0; f < kRecordFamilyCount; ++f) {
    for (const auto& [text, count] : less.record[f]) {
      const auto it = counts.record[f].find(text);
      if (it == counts.record[f].end()) continue;
      it->second -= count;
      if (it->second == 0) counts.record[f].erase(it);
    }
  }
}

}  // namespace bazi
