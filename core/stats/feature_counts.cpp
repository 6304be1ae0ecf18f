#include "stats/feature_counts.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "query/chart_walk.h"

namespace bazi {
namespace {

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
  return {reader.read(record.field(kChartField), record.field(kGenderField)),
          recordFeatures(record)};
}

void add(LocalCounts& counts, const RecordFeatureSet& features) {
  ++counts.charts;
  static_assert(kMaxChartFeatures % 64 == 0);
  const ChartFeatureSet lowWord(~uint64_t{0});
  for (size_t first = 0; first < kMaxChartFeatures; first += 64) {
    uint64_t bits = ((features.chart >> first) & lowWord).to_ullong();
    while (bits != 0) {
      ++counts.chart[first + std::countr_zero(bits)];
      bits &= bits - 1;
    }
  }
  for (size_t k = 0; k < features.record.count; ++k) {
    counts.record[features.record.items[k].family].add(features.record.items[k].text);
  }
}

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

// One thread's share of a walk, with a reader of its own.
class FeatureCounter {
 public:
  FeatureCounter(const Walk& walk, ChartFeatureSource& source)
      : walk_(walk), reader_(source.newReader()) {}

  WalkCounts examine(size_t first, size_t end) {
    WalkCounts counts;
    for (size_t r = first; r < end; ++r) {
      const RecordFeatureSet features = featuresOf(walk_.table.recordAt(r), *reader_);
      add(counts.all, features);
      if (walk_.matched != nullptr && (*walk_.matched)[r]) add(counts.matched, features);
    }
    return counts;
  }

 private:
  const Walk& walk_;
  std::unique_ptr<ChartFeatureReader> reader_;
};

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

std::optional<MatchCounts> walkTable(const Walk& walk, ChartFeatureSource& source,
                                     const CountingOptions& options, const std::stop_token& stop) {
  const size_t charts = walk.table.recordCount();
  MatchCounts total;
  const bool finished = walkCharts(
      charts, walkThreads(charts, options.threads, options.minChartsPerThread, source), stop,
      [&] { return FeatureCounter(walk, source); },
      [&total](const WalkCounts& part, size_t) {
        addInto(total.collection, part.all);
        addInto(total.matches, part.matched);
      });
  if (!finished) return std::nullopt;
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

std::optional<MatchCounts> countSelectionAndCollection(std::span<const uint32_t> numbers,
                                                       const ChartTable& collection,
                                                       ChartFeatureSource& source,
                                                       const CountingOptions& options,
                                                       std::stop_token stop) {
  std::vector<bool> matched(collection.recordCount() + 1, false);
  for (const uint32_t number : numbers) matched[number] = true;
  return walkTable({collection, &matched}, source, options, stop);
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
