#include "analysis/pillar_calculator.h"

#include <algorithm>
#include <vector>

#include "analysis/pillar_relations.h"
#include "analysis/shensha_references.h"
#include "lists/choice_lists.h"

namespace bazi {

PillarCalculator::PillarCalculator() : shenshaKept_(std::make_unique<ShenshaReferencesKept>()) {}
PillarCalculator::~PillarCalculator() = default;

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

// A calculator without the call cannot tell.
int PillarCalculator::取神煞参照柱位(const std::string&, int, const std::string&,
                                     const std::string&, const std::string&) {
  return -1;
}

// A calculator without the relations' calls knows none of them.
void PillarCalculator::取两柱关系(const std::string&, const std::string&,
                                  std::span<uint8_t> kinds) {
  std::fill(kinds.begin(), kinds.end(), uint8_t{0});
}

void PillarCalculator::取三柱关系(const std::string&, const std::string&, const std::string&,
                                  std::span<uint8_t> kinds) {
  std::fill(kinds.begin(), kinds.end(), uint8_t{0});
}

std::string PillarCalculator::取十二长生(const std::string&, const std::string&) { return {}; }

}  // namespace bazi
