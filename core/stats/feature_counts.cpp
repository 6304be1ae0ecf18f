/*
 * Counts chart features, record-feature texts and the spread of births over chart tables, with the
 * records split among threads by walkCharts. Each thread owns a FeatureCounter with a reader of
 * its own and returns the counts for its range of records; every part is merged into the totals in
 * the callback, which also reports progress. When the matches are found in order inside the
 * collection, one walk counts both, marking matches by record number; otherwise the two tables are
 * counted apart, one after the other. addCounts and subtractCounts adjust finished totals.
 */
#include "stats/feature_counts.h"

#include <bit>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "analysis/chart_text.h"
#include "calendar/birth_text.h"
#include "walk/chart_walk.h"

namespace bazi {
namespace {

// How often each text of one record family occurs. A collection holds few
// distinct texts per family, so the first ones are kept in a short list
// searched from the front, which costs less than hashing; the rest go to a
// hash map. Texts are views into the table, which stays unchanged while the
// counting runs, so counting copies no text.
class TextTally {
 public:
  // A text goes to hashed_ only once the list is full and does not hold it; since the list never
  // shrinks, each text is kept in exactly one of the two and forEach visits it once.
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
  // Listed texts come in first-seen order, hashed ones in no set order.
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
  // Charts whose feature set is not empty.
  size_t readable = 0;
  // Three-pillar charts that had some feature read; never more than readable.
  size_t withoutHour = 0;
  std::array<size_t, kMaxChartFeatures> chart{};
  std::array<TextTally, kRecordFamilyCount> record;
  BirthSpread births;
};

struct RecordFeatureSet {
  ChartFeatureSet chart;
  bool hourUnknown = false;
  RecordFeatures record;
  std::optional<calendar::CivilDate> birth;
};

// The reader sees the chart text and the gender field; birth stays empty when the birth text is
// unreadable or births are not asked for.
RecordFeatureSet featuresOf(RecordView record, ChartFeatures::Reader& reader, bool births) {
  const ChartText chart = readChartText(record.field(kChartField));
  RecordFeatureSet features{reader.readChart(chart, record.field(kGenderField)), false,
                            recordFeatures(record), std::nullopt};
  // A chart that yields no feature is not counted as lacking its hour, which keeps withoutHour ≤
  // readable.
  features.hourUnknown = chart.pillarCount == 3 && features.chart.any();
  if (births) {
    const calendar::BirthReading birth = calendar::readBirthText(record.field(kBirthField));
    if (birth.form != calendar::BirthForm::Unreadable) features.birth = birth.moment.date();
  }
  return features;
}

// Compares year, then month, then day.
bool earlier(const calendar::CivilDate& a, const calendar::CivilDate& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

// The decade key drops the last digit: 1987 adds to 1980.
void addBirth(BirthSpread& births, const calendar::CivilDate& date, size_t count = 1) {
  births.dated += count;
  births.decades[date.year / 10 * 10] += count;
  if (!births.earliest || earlier(date, *births.earliest)) births.earliest = date;
  if (!births.latest || earlier(*births.latest, date)) births.latest = date;
}

// Sums dated and decades, and keeps the earlier earliest and later latest of the two.
void addSpread(BirthSpread& births, const BirthSpread& more) {
  births.dated += more.dated;
  for (const auto& [decade, count] : more.decades) births.decades[decade] += count;
  if (more.earliest && (!births.earliest || earlier(*more.earliest, *births.earliest))) {
    births.earliest = more.earliest;
  }
  if (more.latest && (!births.latest || earlier(*births.latest, *more.latest))) {
    births.latest = more.latest;
  }
}

// Every record adds to charts, readable or not.
void add(LocalCounts& counts, const RecordFeatureSet& features) {
  if (features.birth) addBirth(counts.births, *features.birth);
  ++counts.charts;
  if (features.chart.any()) ++counts.readable;
  if (features.hourUnknown) ++counts.withoutHour;
  forEachFeature(features.chart, [&counts](size_t id) { ++counts.chart[id]; });
  // Only the first count items of record are filled.
  for (size_t k = 0; k < features.record.count; ++k) {
    counts.record[features.record.items[k].family].add(features.record.items[k].text);
  }
}

// A walk over one table; `matched`, when given, marks by record number the
// records that are also counted as matches.
struct Walk {
  // matched is indexed by 1-based record number.
  const ChartTable& table;
  const std::vector<bool>* matched;
  bool births;
};

struct WalkCounts {
  LocalCounts all;
  LocalCounts matched;
};

// One thread's share of a walk, with a reader of its own.
class FeatureCounter {
 public:
  // Each counter asks source for a fresh reader, so no two threads share one.
  FeatureCounter(const Walk& walk, const ChartFeatures& source)
      : walk_(walk), reader_(source.newReader()) {}

  // Covers records first to end − 1; a matched record adds to both all and matched, so the matches
  // stay a subset of the collection.
  WalkCounts examine(size_t first, size_t end) {
    WalkCounts counts;
    for (size_t r = first; r < end; ++r) {
      const RecordFeatureSet features = featuresOf(walk_.table.recordAt(r), *reader_, walk_.births);
      add(counts.all, features);
      if (walk_.matched != nullptr && (*walk_.matched)[r]) add(counts.matched, features);
    }
    return counts;
  }

 private:
  const Walk& walk_;
  std::unique_ptr<ChartFeatures::Reader> reader_;
};

// Views are copied into owned strings only the first time a text enters the total's map; later
// parts just add to it.
void addInto(FeatureCounts& total, const LocalCounts& part) {
  total.charts += part.charts;
  total.readable += part.readable;
  total.withoutHour += part.withoutHour;
  addSpread(total.births, part.births);
  for (size_t id = 0; id < kMaxChartFeatures; ++id) total.chart[id] += part.chart[id];
  for (size_t f = 0; f < kRecordFamilyCount; ++f) {
    part.record[f].forEach([&counts = total.record[f]](std::string_view text, size_t count) {
      auto it = counts.find(text);
      if (it == counts.end()) it = counts.emplace(std::string(text), 0).first;
      it->second += count;
    });
  }
}

// Gives no counts when walkCharts reports it did not finish, e.g. once stop is requested.
std::optional<MatchCounts> walkTable(const Walk& walk, const ChartFeatures& source,
                                     const CountingOptions& options, const std::stop_token& stop,
                                     const ProgressReport& progress) {
  const size_t charts = walk.table.recordCount();
  MatchCounts total;
  const bool finished = walkCharts(
      charts, walkThreads(charts, options.threads, options.minChartsPerThread, source), stop,
      [&] { return FeatureCounter(walk, source); },
      [&](const WalkCounts& part, size_t done) {
        // total.matches stays empty unless the walk has a matched list.
        addInto(total.collection, part.all);
        addInto(total.matches, part.matched);
        if (progress) progress(done, charts);
      });
  if (!finished) return std::nullopt;
  return total;
}

// Texts are compared only when the blocks differ.
bool sameRecord(RecordView a, RecordView b) {
  // A query's matches share the records' storage: the same block is the same record.
  return a.block() == b.block() || sameTexts(a, b);
}

// Marks, by record number of the collection, the records the matches are
// (or are copies of), taking the matches in order; empty when some match is not found
// in order. Equal records have equal features, so which of them is marked
// does not change a count.
std::vector<bool> matchedRecords(const ChartTable& matches, const ChartTable& collection) {
  // One slot more than the records, since numbering starts at 1 and slot 0 is unused.
  std::vector<bool> matched(collection.recordCount() + 1, false);
  size_t next = 1;
  // Each match takes the first unclaimed later record equal to it. Matches [A, B] in collection
  // [B, A, B] mark records 2 and 3; matches [B, A] in [A, B] mark record 2 for B, then find no A
  // after it.
  for (size_t r = 1; r <= collection.recordCount() && next <= matches.recordCount(); ++r) {
    if (sameRecord(collection.recordAt(r), matches.recordAt(next))) {
      matched[r] = true;
      ++next;
    }
  }
  // Any match not found in order gives the empty result, which sends the caller to countApart.
  if (next <= matches.recordCount()) return {};
  return matched;
}

}  // namespace

std::optional<FeatureCounts> countFeatures(const ChartTable& table, const ChartFeatures& source,
                                           const CountingOptions& options,
                                           const std::stop_token& stop,
                                           const ProgressReport& progress) {
  // No matched list: only the collection part of the result is kept.
  auto counts = walkTable({table, nullptr, options.births}, source, options, stop, progress);
  if (!counts) return std::nullopt;
  return std::move(counts->collection);
}

std::optional<MatchCounts> countMatchesAndCollection(
    const ChartTable& matches, const ChartTable& collection, const ChartFeatures& source,
    const CountingOptions& options, const std::stop_token& stop, const ProgressReport& progress) {
  const std::vector<bool> matched = matchedRecords(matches, collection);
  if (!matched.empty()) {
    return walkTable({collection, &matched, options.births}, source, options, stop, progress);
  }
  // The collection is then counted in full, matches included, by a walk of its own.
  return countApart(matches, collection, source, options, stop, progress);
}

std::optional<MatchCounts> countApart(const ChartTable& first, const ChartTable& second,
                                      const ChartFeatures& source, const CountingOptions& options,
                                      const std::stop_token& stop, const ProgressReport& progress) {
  const size_t total = first.recordCount() + second.recordCount();
  // The second walk's progress is shifted by the first table's size against the two tables' sum:
  // with 100 and 900 records, 450 done in the second is reported as 550 of 1000.
  const auto partOf = [&](size_t before) {
    return [&progress, before, total](size_t done, size_t) {
      if (progress) progress(before + done, total);
    };
  };
  // The first table's counts come first in the result.
  auto counts = countFeatures(first, source, options, stop, partOf(0));
  if (!counts) return std::nullopt;
  auto more = countFeatures(second, source, options, stop, partOf(first.recordCount()));
  if (!more) return std::nullopt;
  return MatchCounts{std::move(*counts), std::move(*more)};
}

size_t chartsFor(const FeatureCounts& counts, size_t id) {
  // E.g. 1000 charts of which 50 lack the hour give 950 for a feature that reads the hour.
  return featureCatalog()[id].readsHour ? counts.charts - counts.withoutHour : counts.charts;
}

size_t readableFor(const FeatureCounts& counts, size_t id) {
  return featureCatalog()[id].readsHour ? counts.readable - counts.withoutHour : counts.readable;
}

void addCounts(FeatureCounts& counts, const FeatureCounts& more) {
  counts.charts += more.charts;
  counts.readable += more.readable;
  counts.withoutHour += more.withoutHour;
  addSpread(counts.births, more.births);
  for (size_t id = 0; id < kMaxChartFeatures; ++id) counts.chart[id] += more.chart[id];
  for (size_t f = 0; f < kRecordFamilyCount; ++f) {
    for (const auto& [text, count] : more.record[f]) counts.record[f][text] += count;
  }
}

// A record feature no chart has any more is gone from the collection.
void subtractCounts(FeatureCounts& counts, const FeatureCounts& less) {
  // less must have been counted from charts inside counts, or these unsigned fields wrap.
  counts.charts -= less.charts;
  counts.readable -= less.readable;
  counts.withoutHour -= less.withoutHour;
  counts.births.dated -= less.births.dated;
  for (const auto& [decade, count] : less.births.decades) {
    const auto it = counts.births.decades.find(decade);
    if (it == counts.births.decades.end()) continue;
    it->second -= count;
    // Decades and texts that reach zero are erased; keys absent from counts are skipped.
    if (it->second == 0) counts.births.decades.erase(it);
  }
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
