#include <cstddef>

#include "analysis/chart_analysis.h"
#include "analysis/short_text.h"

namespace bazi {
namespace {

void assignCharacters(std::array<PillarSlot, 8>& pillars, const ChartText& chart) {
  for (size_t p = 0; p < 4; ++p) {
    assignShortText(pillars[2 * p].character, stemTextOf(chart.shapes[p]));
    assignShortText(pillars[2 * p + 1].character, branchTextOf(chart.shapes[p]));
  }
}

int swapFlagOf(bool yinYangSwap) { return yinYangSwap ? 0 : 1; }

// The hidden stems of one branch into its three slots, two bytes per stem; a
// text of any other length leaves all three empty.
void splitHiddenStems(const std::string& stems, HiddenStemSlot* slots) {
  const size_t count =
      stems.size() == 2 || stems.size() == 4 || stems.size() == 6 ? stems.size() / 2 : 0;
  for (size_t k = 0; k < 3; ++k) {
    assignShortText(slots[k].character, stems.data() + 2 * k, k < count ? 2 : 0);
  }
}

}  // namespace

void decomposeChart(ChartAnalysis& analysis, PillarCalculator& calculator,
                    std::string_view chartText, bool yinYangSwap) {
  analysePillars(analysis, calculator, chartText, yinYangSwap);
  analyseHiddenStems(analysis, calculator, yinYangSwap);
}

void analysePillars(ChartAnalysis& analysis, PillarCalculator& calculator,
                    std::string_view chartText, bool yinYangSwap) {
  auto& pillars = analysis.pillars;
  analysis.chart = readChartText(chartText);
  assignCharacters(pillars, analysis.chart);
  for (PillarSlot& pillar : pillars) calculator.取干支五行(pillar.character, pillar.element);
  for (PillarSlot& pillar : pillars) pillar.ordinal = calculator.取干支序数(pillar.character);
  const std::string& dayStem = pillars[kDayStem].character;
  for (PillarSlot& pillar : pillars) {
    calculator.取十神关系(dayStem, pillar.character, swapFlagOf(yinYangSwap), pillar.tenGod);
  }
}

std::array<std::string, 8> chartCharacters(std::string_view chartText) {
  std::array<std::string, 8> characters;
  const ChartText chart = readChartText(chartText);
  for (size_t p = 0; p < 4; ++p) {
    characters[2 * p] = stemTextOf(chart.shapes[p]);
    characters[2 * p + 1] = branchTextOf(chart.shapes[p]);
  }
  return characters;
}

void analyseHiddenStems(ChartAnalysis& analysis, PillarCalculator& calculator, bool yinYangSwap) {
  const std::string& dayStem = analysis.pillars[kDayStem].character;
  std::string stems;  // one buffer for the four answers; they fit in the string itself
  for (size_t branch = 0; branch < 4; ++branch) {
    HiddenStemSlot* slots = &analysis.hiddenStems[3 * branch];
    calculator.取地支藏干(analysis.pillars[2 * branch + 1].character, stems);
    splitHiddenStems(stems, slots);
    for (size_t k = 0; k < 3; ++k) {
      HiddenStemSlot& slot = slots[k];
      calculator.取十神关系(dayStem, slot.character, swapFlagOf(yinYangSwap), slot.tenGod);
      calculator.取干支五行(slot.character, slot.element);
      slot.ordinal = calculator.取干支序数(slot.character);
    }
  }
}

}  // namespace bazi
