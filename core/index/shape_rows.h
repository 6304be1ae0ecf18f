#pragma once
// A condition row as a few table look-ups on a chart's four pillar shapes,
// for the rows whose tests read the chart only through sums over its pillars
// and the texts of its places: every text row (a named subject: its position,
// its count and its third test as sums of tables made for it; "不指定": its
// candidates from the texts of the places, their counts from the shapes'
// packed counts), a relation row of a kind no triple forms, and a shensha
// row (its star's pillars from the calculator's tables of it through each
// reference, analysis/shensha_references.h, for the record's 性别). The
// tables are made once per query from the same shape tables and relation
// tables the indexed chart reader reads, summed the way it sums them, and the
// candidates of "不指定" are tried in the order the row's rules give, so a row
// made here holds for exactly the charts its planned row holds for (tested
// against the readers on random charts and condition sets). Where the
// calculator cannot table a shensha, the row asks it for the star with the
// chart's characters, as the reader would, but without a reader. Other rows
// (stages, 纳音, kinds of three pillars, events) are left to the reader.
//
//   const std::optional<ShapeRow> row =
//       ShapeRow::of(planned, tables, relations, calculator, &index);
//   if (row && !row->holds(chart, gender)) …  // the planned row fails too
//
// Made before the walk, then only read: safe for concurrent access.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/chart_text.h"
#include "analysis/pillar_relations.h"
#include "analysis/shensha_references.h"
#include "conditions/row_rules.h"
#include "index/chart_index.h"
#include "index/indexed_chart_reader.h"
#include "index/shape_tables.h"

namespace bazi {

class ShapeRow {
 public:
  // The row as table look-ups, or nothing for a row they cannot answer.
  // `relations` is needed for relation rows only; `calculator`, asked by
  // shensha rows, must be safe to call from the threads that test rows;
  // `index` gives shensha rows the 性别 it keeps. `tables` must outlive the row.
  static std::optional<ShapeRow> of(const PlannedRow<IndexedChartReader>& row,
                                    const ShapeTables& tables, const PillarRelations* relations,
                                    PillarCalculator& calculator, const ChartIndex* index);

  // Whether the planned row holds for `chart` (its shapes, kUnknownPillar
  // where it gives none) and the record's 性别 `gender`, the text of
  // chart.gender where the index keeps it.
  bool holds(const IndexedChart& chart, const std::string& gender) const {
    switch (form_) {
      case Form::Text:
        return textHolds(chart.pillars);
      case Form::AnyText:
        return anyTextHolds(chart.pillars);
      case Form::Relation:
        return relationHolds(chart.pillars);
      case Form::Shensha:
        break;
    }
    return shenshaHolds(chart, gender);
  }
  // Whether holds() reads the 性别.
  bool readsGender() const { return form_ == Form::Shensha; }
  // Keeps those of `records` for whose chart the row holds, as holds() tells
  // one by one: charts[r] is record r's chart in the index, read by a reader
  // (and so kept here) when it is not indexed. Not for rows that read the 性别.
  void keepHolding(const IndexedChart* charts, std::vector<size_t>& records) const;

 private:
  static constexpr size_t kShapes = kPillarShapes + 1;  // kUnknownPillar last
  // A count over the chart: by pillar, day stem and the pillar's shape, what
  // that pillar adds.
  using Sum = std::array<std::array<std::array<uint8_t, kShapes>, kChartStems>, 4>;
  struct TextTables {
    Sum position;  // one pillar's text (OnePillar: pillar `pillar` only), or a count not 0
    Sum count;
    Sum revealFirst;   // of the Radios
    Sum revealSecond;  // the hidden count of the Radios, or the count Absent wants 0
  };
  struct RelationTables {
    // By the shapes of a pair: whether it forms the kind (and element).
    std::array<std::array<uint8_t, kShapes>, kShapes> forms;
    // By shape: a pillar of the cycle.
    std::array<uint8_t, kShapes> ofTheCycle;
  };
  struct ShenshaQuestion {
    PillarCalculator* calculator;
    int item;
    std::string name;  // the star's item text
    // By the index's 性别: the calculator's tables of the star, null where it
    // cannot table it.
    std::vector<const ShenshaReferences*> byGender;
    // By shape: its pillar of the cycle, -1 for none (kUnknownPillar too);
    // its stem's and its branch's text.
    std::array<int8_t, kShapes> cycle;
    std::array<const std::string*, kShapes> stems;
    std::array<const std::string*, kShapes> branches;
  };
  // Where the candidates of "不指定" come from: the row's list, or the texts
  // of places of the chart.
  enum class Candidates { Listed, Slot, Stems, Branches, PillarStem, PillarHidden };
  // The packed counts of one or two tallies as each pillar adds them, by
  // day stem (for ten gods), pillar and shape: the first `words` words of
  // each, as many as the field has texts for.
  class PillarCounts {
   public:
    PillarCounts() = default;
    PillarCounts(const ShapeTables& tables, Tally tally, std::optional<Tally> also);
    // The counts under day stem `day`: pillar p's of shape s at
    // (p * kShapes + s) * words().
    const uint64_t* underDay(int day) const {
      return &words_[byDay_ ? static_cast<size_t>(day) * 4 * kShapes * words_per_ : 0];
    }
    size_t words() const { return words_per_; }
    // The chart's count of `subject`.
    int count(const uint64_t* counts, const std::array<uint8_t, 4>& shapes, uint8_t subject) const {
      const size_t w = subject / 8;
      return static_cast<int>((sum(counts, shapes, w) >> (subject % 8 * 8)) & 0xFF);
    }
    // The chart's sum of word `w`: counts stay below 256, so no byte carries.
    uint64_t sum(const uint64_t* counts, const std::array<uint8_t, 4>& shapes, size_t w) const {
      const size_t n = words_per_;
      return counts[shapes[0] * n + w] + counts[(kShapes + shapes[1]) * n + w] +
             counts[(2 * kShapes + shapes[2]) * n + w] + counts[(3 * kShapes + shapes[3]) * n + w];
    }

   private:
    bool byDay_ = false;
    size_t words_per_ = 0;
    std::vector<uint64_t> words_;
  };
  struct AnyTextRule {
    const ShapeTables* tables = nullptr;
    Field field = Field::Character;
    Candidates from = Candidates::Listed;
    int at = 0;  // the slot of Slot, the pillar of PillarStem and PillarHidden
    // The count the count choice tests, the first tally alone (the radios'
    // count on the stems) and the third test's.
    PillarCounts counted, first, revealed;
    // The empty text is never found by a count of joined texts.
    bool countedJoined = false, revealJoined = false;
    // The third test: none, the radios on the first count or on the
    // revealed count, or the revealed count 0 (its box ticked).
    enum class Third { None, OnFirst, OnRevealed, RevealedNone } third = Third::None;
    RevealOption option = RevealOption::Unrestricted;  // of the radios
    // Of Listed: the candidates as bytes of packed counts, words [firstWord,
    // firstWord + words), where they can be; else one by one.
    CandidateBytes bytes;
    size_t firstWord = 0, words = 0;
    std::vector<uint8_t> listed;
  };
  enum class Form { Text, AnyText, Relation, Shensha };
  enum class PositionTest { None, OnePillar, NotZero };
  enum class RevealTest { None, Radios, Absent };

  static int dayStemOf(const std::array<uint8_t, 4>& shapes) {
    return shapes[2] < kUnknownPillar ? shapes[2] / kChartBranches : 0;
  }
  static int sum(const Sum& table, int day, const std::array<uint8_t, 4>& shapes) {
    const auto d = static_cast<size_t>(day);
    return table[0][d][shapes[0]] + table[1][d][shapes[1]] + table[2][d][shapes[2]] +
           table[3][d][shapes[3]];
  }
  static std::optional<ShapeRow> anyTextOf(const PlannedRow<IndexedChartReader>& planned,
                                           const ShapeTables& tables);
  bool textHolds(const std::array<uint8_t, 4>& shapes) const;
  bool anyTextHolds(const std::array<uint8_t, 4>& shapes) const;
  // What a "不指定" row reads of its rule for every chart, as plain values.
  struct Counted;
  struct AnyTextKernel;
  AnyTextKernel kernelOf(const AnyTextRule& rule) const;
  template <Candidates from, size_t kWords>
  static bool anyTextHoldsFor(const AnyTextKernel& k, const std::array<uint8_t, 4>& shapes);
  template <Candidates from>
  void keepAnyText(const IndexedChart* charts, std::vector<size_t>& records) const;
  bool relationHolds(const std::array<uint8_t, 4>& shapes) const;
  bool shenshaHolds(const IndexedChart& chart, const std::string& gender) const;

  Form form_ = Form::Text;
  DecodedCount wanted_{};
  PositionTest position_ = PositionTest::None;
  int pillar_ = 0;  // of OnePillar
  RevealTest reveal_ = RevealTest::None;
  RevealOption option_ = RevealOption::Unrestricted;
  unsigned instances_ = 0;  // of a relation row's position; 0: 不固定
  int shenshaPillar_ = -1;  // of a shensha row's position; -1: 不固定
  std::shared_ptr<const TextTables> text_;
  std::shared_ptr<const AnyTextRule> any_;
  std::shared_ptr<const RelationTables> relation_;
  std::shared_ptr<const ShenshaQuestion> shensha_;
};

}  // namespace bazi
