#pragma once
// One chart as a person reads it: the four pillars with the calculator's
// elements, ten gods and 纳音, and how often each element and ten god
// occurs. It is taken from the same decomposition the query runs, so what a
// chart's view shows and what a condition tests can never differ.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chart_analysis.h"

namespace bazi {

// A stem, branch or hidden stem with what the calculator says of it.
struct ReadCharacter {
  std::string character;
  std::string element;
  std::string tenGod;  // against the day stem
};

struct ReadPillar {  // year, month, day or hour
  ReadCharacter stem;
  ReadCharacter branch;
  std::vector<ReadCharacter> hiddenStems;  // in the calculator's order, main stem first
  std::vector<std::string> shensha;        // the pillar's shensha, in ShenshaList order
  // The calculator's 纳音 of stem and branch; empty when they are no pillar
  // of the cycle.
  std::string naYin;
};

// How many times one element or ten god occurs on the chart and among the
// hidden stems.
struct ReadCount {
  std::string subject;
  int onChart = 0;
  int amongHidden = 0;
};

struct ChartReading {
  // False when the text does not hold four stem-branch pairs the calculator
  // knows; nothing else of the reading is then filled.
  bool readable = false;
  std::array<ReadPillar, 4> pillars;
  // Elements over the eight characters and over the twelve hidden-stem slots,
  // in the order of the element choice list.
  std::vector<ReadCount> elements;
  // Ten gods over the year, month and hour stems with the four branches (the
  // day stem is the reference, not counted) and over the hidden stems, as the
  // query's ten-god rows count them.
  std::vector<ReadCount> tenGods;
};

// Decomposes `chartText` into `analysis` (the one analysis state; its scratch
// fields are left alone) and reads the chart from it. `gender` is the
// record's 性别, which the shensha 元辰 depends on.
ChartReading readChart(ChartAnalysis& analysis, PillarCalculator& calculator,
                       std::string_view chartText, const std::string& gender, bool yinYangSwap);

}  // namespace bazi
