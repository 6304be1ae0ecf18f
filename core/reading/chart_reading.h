#pragma once
// One chart as a person reads it: the four pillars (three when the hour is
// unknown) with the calculator's elements, ten gods, 纳音 and growth stages,
// how often each element and ten god occurs, and the relations between the
// pillars. A chart text (analysis/chart_text.h) is read from what the
// calculator said of each pillar shape, the facts the indexed query tests;
// readChart reads it from the same decomposition the query runs on it. Either
// way what a chart's view shows and what a condition tests can never differ.
//
// A reading is a plain value; reading a chart uses the caller's analysis and calculator, which
// require external synchronization.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chart_analysis.h"
#include "index/pillar_shapes.h"

namespace bazi {

// A stem, branch or hidden stem with what the calculator says of it.
struct ReadCharacter {
  std::string character;
  std::string element;
  std::string tenGod;  // against the day stem

  friend bool operator==(const ReadCharacter&, const ReadCharacter&) = default;
};

struct ReadPillar {  // year, month, day or hour
  ReadCharacter stem;
  ReadCharacter branch;
  std::vector<ReadCharacter> hiddenStems;  // in the calculator's order, main stem first
  std::vector<std::string> shensha;        // the pillar's shensha, in ShenshaList order
  // The calculator's 纳音 of stem and branch; empty when they are no pillar
  // of the cycle.
  std::string naYin;
  // The growth stage of the day stem on this pillar's branch, and of the
  // pillar's own stem on it (自坐); empty unless all the chart's pillars are
  // of the cycle.
  std::string dayStemStage;
  std::string ownStage;

  friend bool operator==(const ReadPillar&, const ReadPillar&) = default;
};

// One instance of a relation between the chart's pillars: its kind (a
// RelationList item, "地支六冲"), the two or three pillars that form it (0
// year … 3 hour, rising) and the element it forms ("" for a kind that forms
// none).
struct ReadRelation {
  std::string kind;
  std::vector<int> pillars;
  std::string element;

  friend bool operator==(const ReadRelation&, const ReadRelation&) = default;
};

// How many times one element or ten god occurs on the chart and among the
// hidden stems.
struct ReadCount {
  std::string subject;
  int onChart = 0;
  int amongHidden = 0;

  friend bool operator==(const ReadCount&, const ReadCount&) = default;
};

struct ChartReading {
  // False when the text is no chart, or the calculator does not know its
  // characters; nothing else of the reading is then filled.
  bool readable = false;
  // 4, or 3 when the hour is unknown: pillars[3] is then empty and counts
  // nothing.
  int pillarCount = 0;
  std::array<ReadPillar, 4> pillars;
  // Elements over the eight characters and over the twelve hidden-stem slots,
  // in the order of the element choice list.
  std::vector<ReadCount> elements;
  // Ten gods over the year, month and hour stems with the four branches (the
  // day stem is the reference, not counted) and over the hidden stems, as the
  // query's ten-god rows count them.
  std::vector<ReadCount> tenGods;
  // Every relation the pillars form, kind by kind in RelationList order, each
  // kind's pairs, then triples, in the order 年月 年日 年时 月日 月时 日时 年月日
  // 年月时 年日时 月日时; none unless all the chart's pillars are of the cycle.
  std::vector<ReadRelation> relations;

  friend bool operator==(const ChartReading&, const ChartReading&) = default;
};

// Decomposes `chartText` into `analysis` and reads the chart from it. `gender` is the
// record's 性别, which the shensha 元辰 depends on.
ChartReading readChart(ChartAnalysis& analysis, PillarCalculator& calculator,
                       std::string_view chartText, const std::string& gender, bool yinYangSwap);

// Reads the chart of pillar shapes (year, month, day, hour; kUnknownPillar
// for an unknown hour) from `shapes`, under their state of the swap box. Only the shensha are asked
// of the calculator, with the chart's characters and the record's 性别.
ChartReading readIndexedChart(const PillarShapes& shapes, PillarCalculator& calculator,
                              const std::array<uint8_t, 4>& pillars, const std::string& gender);

// Reads a chart text from `shapes` when it is a chart; any other text reads
// as nothing.
ChartReading readChartText(const PillarShapes& shapes, ChartAnalysis& analysis,
                           PillarCalculator& calculator, std::string_view chartText,
                           const std::string& gender);

}  // namespace bazi
