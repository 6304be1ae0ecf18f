#include "analysis/pillar_calculator.h"

#include "lists/choice_lists.h"

namespace bazi {

// A calculator without a call of its own for all of them answers one shensha
// at a time.
uint64_t PillarCalculator::取全部神煞柱位(const std::array<const std::string*, 8>& characters,
                                          const std::string& gender) {
  static const auto names = [] {
    std::array<std::string, 13> all;
    for (size_t k = 0; k < all.size(); ++k) all[k] = std::string(ShenshaList.items[k + 1]);
    return all;
  }();
  uint64_t packed = 0;
  for (size_t k = 0; k < names.size(); ++k) {
    const auto pillars = static_cast<unsigned>(取神煞柱位(characters, gender, names[k])) & 0xFu;
    packed |= static_cast<uint64_t>(pillars) << (4 * k);
  }
  return packed;
}

}  // namespace bazi
