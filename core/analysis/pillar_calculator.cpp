#include "analysis/pillar_calculator.h"

#include <vector>

#include "lists/choice_lists.h"

namespace bazi {

// A calculator without a call of its own for all of them answers one shensha
// at a time.
void PillarCalculator::取全部神煞柱位表(const std::array<const std::string*, 8>& characters,
                                        const std::string& gender, std::span<uint8_t> pillars) {
  static const auto names = [] {
    std::vector<std::string> all;
    for (int k = 1; k < ShenshaList.size(); ++k) all.emplace_back(ShenshaList.items[k]);
    return all;
  }();
  for (size_t k = 0; k < pillars.size(); ++k) {
    const int answer = k < names.size() ? 取神煞柱位(characters, gender, names[k]) : 0;
    pillars[k] = static_cast<uint8_t>(static_cast<unsigned>(answer) & 0xFu);
  }
}

}  // namespace bazi
