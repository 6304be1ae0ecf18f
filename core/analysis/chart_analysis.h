#pragma once
// The decomposition of one chart: its eight characters and twelve hidden
// stems with what the calculator says of them. The condition rows read it
// through the decomposed chart reader (conditions/decomposed_chart_reader.h).
//
// An analysis requires external synchronization: each thread that decomposes
// charts keeps its own.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/chart_text.h"
#include "analysis/pillar_calculator.h"

namespace bazi {

struct PillarSlot {
  std::string character;
  std::string element;
  std::string tenGod;
  int32_t ordinal = 0;
};

struct HiddenStemSlot {
  std::string character;
  std::string element;
  std::string tenGod;
  int32_t ordinal = 0;
};

// Chart order of `pillars`.
inline constexpr int kYearStem = 0, kYearBranch = 1, kMonthStem = 2, kMonthBranch = 3, kDayStem = 4,
                     kDayBranch = 5, kHourStem = 6, kHourBranch = 7;

struct ChartAnalysis {
  // The chart text as read (analysis/chart_text.h): four pillars, three (the
  // hour's places hold the empty text) or none (every place holds it).
  ChartText chart;
  std::array<PillarSlot, 8> pillars;
  std::array<HiddenStemSlot, 12> hiddenStems;  // slots 3b..3b+2 for branch b
};

// Fills `pillars` then `hiddenStems` from the chart text as readChartText
// reads it (64 calculator calls; a place the chart does not give is asked
// with the empty text).
void decomposeChart(ChartAnalysis& analysis, PillarCalculator& calculator,
                    std::string_view chartText, bool yinYangSwap);
void analysePillars(ChartAnalysis& analysis, PillarCalculator& calculator,
                    std::string_view chartText, bool yinYangSwap);
void analyseHiddenStems(ChartAnalysis& analysis, PillarCalculator& calculator, bool yinYangSwap);

// The eight characters of a chart text as analysePillars reads them, in chart
// order (empty where the chart gives none), without asking the calculator
// anything.
std::array<std::string, 8> chartCharacters(std::string_view chartText);

}  // namespace bazi
