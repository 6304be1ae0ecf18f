#pragma once
// The indexed chart behind the seam of conditions/chart_reader.h: a chart of
// four pillar shapes read through ShapeTables. A text is its number in the
// tables; a count is a sum over the four shapes' packed counts, made when a
// rule first asks for it (a chart usually fails a row long before every count
// is read). A count over joined texts never finds the empty text, as the
// calculator's count of occurrences does not.
//
// The shensha are asked of the calculator with the chart's characters and the
// record's 性别: one shensha at a time, or all of them in one call on the
// first question when several rows will ask.
//
// A reader requires external synchronization: it is made for one chart on one
// thread and keeps its sums.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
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
  // shensha of the chart.
  IndexedChartReader(const ShapeTables& tables, const std::array<uint8_t, 4>& pillars,
                     const std::string& gender, PillarCalculator& calculator, bool allShenshaAtOnce)
      : tables_(tables),
        shapes_(pillars),
        dayStem_(pillars[2] / kIndexBranches),
        gender_(gender),
        calculator_(calculator),
        allShenshaAtOnce_(allShenshaAtOnce) {}
  IndexedChartReader(const IndexedChartReader&) = delete;
  IndexedChartReader& operator=(const IndexedChartReader&) = delete;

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

  // The texts `listed`, to be tried in order against `wanted`, as bytes;
  // unusable unless their numbers rise and the wanted number fits a byte.
  static CandidateBytes prepareListed(std::span<const Subject> listed, DecodedCount wanted);
  // The first text of usable `candidates` whose count over `tally` (plus
  // `alsoOver`) holds `wanted`, or nothing.
  std::optional<Subject> firstListedHolding(const CandidateBytes& candidates, Tally tally,
                                            std::optional<Tally> alsoOver,
                                            DecodedCount wanted) const;

 private:
  static constexpr bool joined(Tally tally) {
    return tally == Tally::StemCharacters || tally == Tally::BranchCharacters ||
           tally == Tally::HiddenCharacters || tally == Tally::JoinedStemTenGods;
  }
  const ShapeTextIds& idsOf(Field field, size_t pillar) const {
    return tables_.textIds(field, dayStem_, shapes_[pillar]);
  }
  const PackedCounts& total(Tally tally) const {
    const auto bit = 1u << static_cast<unsigned>(tally);
    if ((summed_ & bit) == 0) sum(tally);
    return sums_[static_cast<size_t>(tally)];
  }
  void sum(Tally tally) const;
  std::array<const std::string*, 8> characters() const;

  const ShapeTables& tables_;
  std::array<uint8_t, 4> shapes_;
  int dayStem_;
  const std::string& gender_;
  PillarCalculator& calculator_;
  bool allShenshaAtOnce_;
  mutable unsigned summed_ = 0;
  mutable std::array<PackedCounts, kTallyCount> sums_;  // those in `summed_`
  mutable std::optional<ChartShensha> shensha_;
};

static_assert(ChartReader<IndexedChartReader>);

}  // namespace bazi
