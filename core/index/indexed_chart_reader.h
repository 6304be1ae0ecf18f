#pragma once
// The indexed chart behind the seam of conditions/chart_reader.h: a chart of
// pillar shapes read through ShapeTables, where kUnknownPillar has the empty
// text in every place and counts nothing. A text is its number in the
// tables; a count is a sum over the four shapes' packed counts, made when a
// rule first asks for it (a chart usually fails a row long before every count
// is read). A count over joined texts never finds the empty text, as the
// calculator's count of occurrences does not.
//
// The shensha are asked of the calculator with the chart's characters and the
// record's 性别: one shensha at a time, or all of them in one call on the
// first question when several rows will ask. Relations, growth stages and
// 纳音 come from the calculator's tables of the sixty pillars
// (analysis/pillar_relations.h).
//
// A reader requires external synchronization: it is made for one chart on one
// thread and keeps its sums.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "analysis/pillar_calculator.h"
#include "analysis/shensha_pillars.h"
#include "conditions/chart_reader.h"
#include "conditions/condition_panel.h"
#include "index/shape_tables.h"

namespace bazi {

// A set of texts of one field, as the high bit of their byte in a word of
// packed counts, for finding the first whose count holds in a few word
// operations. Usable when the texts' numbers rise in the order the texts are
// to be tried and none is the empty text.
struct CandidateBytes {
  bool usable = false;
  std::array<uint64_t, kTextsPerField / 8> marks{};
};
CandidateBytes candidateBytesOf(std::span<const uint8_t> ids);

class IndexedChartReader {
 public:
  using Subject = uint8_t;
  using ListedCandidates = CandidateBytes;

  // `pillars`: the chart's shapes, year to hour; `gender` the record's 性别.
  // With `allShenshaAtOnce`, the first shensha question asks for every
  // shensha of the chart. `events`: the record's events, for group L.
  IndexedChartReader(const ShapeTables& tables, const std::array<uint8_t, 4>& pillars,
                     const std::string& gender, PillarCalculator& calculator, bool allShenshaAtOnce,
                     const RecordEvents& events = {})
      : shapes_(pillars),
        pillarCount_(chartOfShapes(pillars).pillarCount),
        gender_(gender),
        calculator_(calculator),
        allShenshaAtOnce_(allShenshaAtOnce),
        events_(events) {
    const int dayStem = pillars[2] < kUnknownPillar ? pillars[2] / kIndexBranches : 0;
    for (Field field : {Field::Character, Field::Element, Field::TenGod}) {
      ids_[static_cast<size_t>(field)] = tables.textIds(field, dayStem);
      counts_[static_cast<size_t>(field)] = tables.counts(field, dayStem);
    }
  }
  IndexedChartReader(const IndexedChartReader&) = delete;
  IndexedChartReader& operator=(const IndexedChartReader&) = delete;

  int pillarCount() const { return pillarCount_; }
  Subject pillarText(Field field, int slot) const {
    const ShapeTextIds& ids = idsOf(field, static_cast<size_t>(slot / 2));
    return slot % 2 == 0 ? ids.stem : ids.branch;
  }
  Subject hiddenText(Field field, int slot) const {
    return idsOf(field, static_cast<size_t>(slot / 3)).hidden[static_cast<size_t>(slot % 3)];
  }
  // `subject` is a number of the tables.
  int count(Tally tally, Subject subject) const {
    if (joined(tally) && subject == 0) return 0;
    return total(tally).at(subject);
  }
  PillarSet pillarsWith(PillarQuestion question, int item) const;
  PillarSet stagePillars(int reference, int stage) const {
    return relations().stagePillars(reference, stage);
  }
  RelationPlaces relationPlaces(int kind, int element) const {
    return relations().placesOf(kind, element);
  }
  int dayPillar() const {
    const ChartRelations& chart = relations();
    return chart.ofTheCycle() ? chart.pillars()[2] : -1;
  }
  const RecordEvents& events() const { return events_; }

  // The texts `listed`, to be tried in order against `wanted`, as bytes;
  // unusable unless their numbers rise and the wanted number fits a byte.
  static CandidateBytes prepareListed(std::span<const Subject> listed, DecodedCount wanted);
  // The first text of usable `candidates` whose count over `tally` (plus
  // `alsoOver`) holds `wanted`, or nothing.
  std::optional<Subject> firstListedHolding(const CandidateBytes& candidates, Tally tally,
                                            std::optional<Tally> alsoOver,
                                            DecodedCount wanted) const {
    const PackedCounts& first = total(tally);
    const PackedCounts* second = alsoOver ? &total(*alsoOver) : nullptr;
    for (size_t w = 0; w < candidates.marks.size(); ++w) {
      if (candidates.marks[w] == 0) continue;
      const uint64_t counts = first.words[w] + (second != nullptr ? second->words[w] : 0);
      const uint64_t held = heldBytes(counts, wanted) & candidates.marks[w];
      if (held != 0) return static_cast<Subject>(w * 8 + std::countr_zero(held) / 8);
    }
    return std::nullopt;
  }

  // Whether a tally counts over joined texts, which never hold the empty text.
  static constexpr bool joined(Tally tally) {
    return tally == Tally::StemCharacters || tally == Tally::BranchCharacters ||
           tally == Tally::HiddenCharacters || tally == Tally::JoinedStemTenGods;
  }
  // The places of a shape a tally counts in.
  enum class Places { Stem, StemBesideDay, Branch, Hidden };
  static constexpr Places placesOf(Tally tally) {
    switch (tally) {
      case Tally::StemElements:
      case Tally::StemCharacters:
      case Tally::JoinedStemTenGods:
        return Places::Stem;
      case Tally::StemTenGods:
        return Places::StemBesideDay;
      case Tally::BranchElements:
      case Tally::BranchCharacters:
      case Tally::BranchTenGods:
        return Places::Branch;
      case Tally::HiddenElements:
      case Tally::HiddenCharacters:
      case Tally::HiddenTenGods:
        break;
    }
    return Places::Hidden;
  }
  // The counts of `places` in a shape's packed counts.
  static constexpr PackedCounts ShapeCounts::*countsAt(Places places) {
    return places == Places::Branch   ? &ShapeCounts::branch
           : places == Places::Hidden ? &ShapeCounts::hidden
                                      : &ShapeCounts::stem;
  }

  // countHolds for the eight counts of a word at once, as the high bit of each
  // byte. Counts and the wanted number stay below 128, so no byte borrows.
  static uint64_t heldBytes(uint64_t counts, DecodedCount wanted) {
    constexpr uint64_t kHigh = 0x8080808080808080u;
    const uint64_t n = 0x0101010101010101u * static_cast<uint64_t>(wanted.n);
    const uint64_t atLeast = ((counts | kHigh) - n) & kHigh;
    const uint64_t atMost = ((n | kHigh) - counts) & kHigh;
    switch (wanted.form) {
      case CountForm::Exactly:
        return atLeast & atMost;
      case CountForm::NotEqual:
        return kHigh & ~(atLeast & atMost);
      case CountForm::AtLeast:
        return atLeast;
      case CountForm::AtMost:
        return atMost;
    }
    return 0;
  }

 private:
  const ShapeTextIds& idsOf(Field field, size_t pillar) const {
    return ids_[static_cast<size_t>(field)][shapes_[pillar]];
  }
  const PackedCounts& total(Tally tally) const {
    const auto bit = 1u << static_cast<unsigned>(tally);
    if ((summed_ & bit) == 0) sum(tally);
    return sums_[static_cast<size_t>(tally)];
  }

  // Every word of the four shapes' counts: a few vector additions, cheaper
  // than telling which words hold a count.
  void sum(Tally tally) const {
    static constexpr PackedCounts kNone{};
    const Places places = placesOf(tally);
    const ShapeCounts* counts = counts_[static_cast<size_t>(fieldOf(tally))];
    PackedCounts ShapeCounts::*const member = countsAt(places);
    const PackedCounts& p0 = counts[shapes_[0]].*member;
    const PackedCounts& p1 = counts[shapes_[1]].*member;
    const PackedCounts& p2 =
        places == Places::StemBesideDay ? kNone : counts[shapes_[2]].*member;  // never the day stem
    const PackedCounts& p3 = counts[shapes_[3]].*member;
    PackedCounts total;
    for (size_t w = 0; w < total.words.size(); ++w) {
      total.words[w] = p0.words[w] + p1.words[w] + p2.words[w] + p3.words[w];
    }
    sums_[static_cast<size_t>(tally)] = total;
    summed_ |= 1u << static_cast<unsigned>(tally);
  }
  std::array<const std::string*, 8> characters() const;
  // The chart's relations, read on first use.
  const ChartRelations& relations() const;

  std::array<uint8_t, 4> shapes_;
  int pillarCount_;
  // By Field: the texts and counts of every shape, ten gods against the day stem.
  std::array<const ShapeTextIds*, 3> ids_;
  std::array<const ShapeCounts*, 3> counts_;
  const std::string& gender_;
  PillarCalculator& calculator_;
  bool allShenshaAtOnce_;
  RecordEvents events_;
  mutable unsigned summed_ = 0;
  mutable std::array<PackedCounts, kTallyCount> sums_;  // those in `summed_`
  mutable std::optional<ChartShensha> shensha_;
  mutable std::optional<ChartRelations> relations_;
};

static_assert(ChartReader<IndexedChartReader>);

}  // namespace bazi
