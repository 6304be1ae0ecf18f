/*
 * Answers which pillars carry a shensha by handing the calculator pointers to a chart's eight
 * characters. These come either from a decomposed ChartAnalysis or from chartCharacters of a chart
 * text. The single-star path keeps the low four bits of 取神煞柱位. The all-stars path fills a zeroed
 * ChartShensha::Answer through 取全部神煞柱位表.
 */
#include "analysis/shensha_pillars.h"

namespace bazi {
namespace {

// Stores addresses only, so `characters` must outlive the calculator call. The temporaries passed
// below live to the end of their full expression, which includes that call.
template <class Characters>
std::array<const std::string*, 8> argumentsOf(const Characters& characters) {
  std::array<const std::string*, 8> arguments{};
  for (size_t i = 0; i < arguments.size(); ++i) arguments[i] = &characters[i];
  return arguments;
}

template <class Characters>
PillarSet askCalculator(PillarCalculator& calculator, const Characters& characters,
                        const std::string& gender, const std::string& shensha) {
  // Only the four pillar bits can be an answer.
  return PillarSet(
      static_cast<unsigned>(calculator.取神煞柱位(argumentsOf(characters), gender, shensha)) &
      0xFu);
}

// Indexes the analysis's pillar characters by reference, so no string is copied to build the
// pointer array.
struct CharacterOf {
  const ChartAnalysis& analysis;
  const std::string& operator[](size_t i) const { return analysis.pillars[i].character; }
};

}  // namespace

PillarSet shenshaPillars(PillarCalculator& calculator, const ChartAnalysis& analysis,
                         const std::string& gender, const std::string& shensha) {
  return askCalculator(calculator, CharacterOf{analysis}, gender, shensha);
}

// The views are copied into strings because the calculator takes const std::string&.
PillarSet shenshaPillars(PillarCalculator& calculator, std::string_view chartText,
                         std::string_view gender, std::string_view shensha) {
  return askCalculator(calculator, chartCharacters(chartText), std::string(gender),
                       std::string(shensha));
}

ChartShensha allShenshaPillars(PillarCalculator& calculator,
                               const std::array<const std::string*, 8>& characters,
                               const std::string& gender) {
  // Zero-filled first, so an entry the calculator leaves unwritten reads as no pillar.
  ChartShensha::Answer pillars{};
  calculator.取全部神煞柱位表(characters, gender, pillars);
  return ChartShensha(pillars);
}

ChartShensha allShenshaPillars(PillarCalculator& calculator, const ChartAnalysis& analysis,
                               const std::string& gender) {
  return allShenshaPillars(calculator, argumentsOf(CharacterOf{analysis}), gender);
}

ChartShensha allShenshaPillars(PillarCalculator& calculator, std::string_view chartText,
                               std::string_view gender) {
  return allShenshaPillars(calculator, argumentsOf(chartCharacters(chartText)),
                           std::string(gender));
}

}  // namespace bazi
