#pragma once
// A condition row as a few table look-ups on a chart's four pillar shapes,
// for the rows whose tests read the chart only through sums over its pillars
// and the texts of one pillar: a text row with a named subject (its position,
// its count and its third test), and a relation row of a kind no triple
// forms. The tables are made once per query from the same shape tables and
// relation tables the indexed chart reader reads, summed the way it sums
// them, so a row made here holds for exactly the charts its planned row holds
// for (tested against the readers on random charts and condition sets). A
// shensha row asks the calculator for its one star with the chart's
// characters, as the reader would, but without a reader. Other rows (不指定,
// stages, 纳音, kinds of three pillars, events) are left to the reader.
//
//   const std::optional<ShapeRow> row = ShapeRow::of(planned, tables, relations, calculator);
//   if (row && !row->holds(chart.pillars, gender)) …  // the planned row fails too
//
// Made before the walk, then only read: safe for concurrent access.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analysis/chart_text.h"
#include "analysis/pillar_relations.h"
#include "conditions/row_rules.h"
#include "index/indexed_chart_reader.h"
#include "index/shape_tables.h"

namespace bazi {

class ShapeRow {
 public:
  // The row as table look-ups, or nothing for a row they cannot answer.
  // `relations` is needed for relation rows only; `calculator`, asked by
  // shensha rows, must be safe to call from the threads that test rows.
  static std::optional<ShapeRow> of(const PlannedRow<IndexedChartReader>& row,
                                    const ShapeTables& tables, const PillarRelations* relations,
                                    PillarCalculator& calculator);

  // Whether the planned row holds for the chart of `shapes` (kUnknownPillar
  // where the chart gives none) and the record's 性别 `gender`.
  bool holds(const std::array<uint8_t, 4>& shapes, const std::string& gender) const {
    switch (form_) {
      case Form::Text:
        return textHolds(shapes);
      case Form::Relation:
        return relationHolds(shapes);
      case Form::Shensha:
        break;
    }
    return shenshaHolds(shapes, gender);
  }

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
    std::string name;  // the star's item text
    // By shape: its stem's and its branch's text.
    std::array<const std::string*, kShapes> stems;
    std::array<const std::string*, kShapes> branches;
  };
  enum class Form { Text, Relation, Shensha };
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
  bool textHolds(const std::array<uint8_t, 4>& shapes) const;
  bool relationHolds(const std::array<uint8_t, 4>& shapes) const;
  bool shenshaHolds(const std::array<uint8_t, 4>& shapes, const std::string& gender) const;

  Form form_ = Form::Text;
  DecodedCount wanted_{};
  PositionTest position_ = PositionTest::None;
  int pillar_ = 0;  // of OnePillar
  RevealTest reveal_ = RevealTest::None;
  RevealOption option_ = RevealOption::Unrestricted;
  unsigned instances_ = 0;  // of a relation row's position; 0: 不固定
  int shenshaPillar_ = -1;  // of a shensha row's position; -1: 不固定
  std::shared_ptr<const TextTables> text_;
  std::shared_ptr<const RelationTables> relation_;
  std::shared_ptr<const ShenshaQuestion> shensha_;
};

}  // namespace bazi
