#include "analysis/shensha_pillars.h"

namespace bazi {
namespace {

template <class Characters>
PillarSet askCalculator(PillarCalculator& calculator, const Characters& characters,
                        const std::string& gender, const std::string& shensha) {
  std::array<const std::string*, 8> arguments{};
  for (size_t i = 0; i < arguments.size(); ++i) arguments[i] = &characters[i];
  // Only the four pillar bits can be an answer.
  return PillarSet(static_cast<unsigned>(calculator.取神煞柱位(arguments, gender, shensha)) & 0xFu);
}

struct CharacterOf {
  const ChartAnalysis& analysis;
  const std::string& operator[](size_t i) const { return analysis.pillars[i].character; }
};

}  // namespace

PillarSet shenshaPillars(PillarCalculator& calculator, const ChartAnalysis& analysis,
                         const std::string& gender, const std::string& shensha) {
  return askCalculator(calculator, CharacterOf{analysis}, gender, shensha);
}

PillarSet shenshaPillars(PillarCalculator& calculator, std::string_view chartText,
                         std::string_view gender, std::string_view shensha) {
  return askCalculator(calculator, chartCharacters(chartText), std::string(gender),
                       std::string(shensha));
}

}  // namespace bazi
