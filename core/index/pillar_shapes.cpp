#include "index/pillar_shapes.h"

namespace bazi {
namespace {

// The hidden stems of a branch as the decomposition splits them: two bytes
// each, and all three empty for an answer of any other length.
std::array<std::string, 3> splitHiddenStems(const std::string& stems) {
  const size_t count =
      stems.size() == 2 || stems.size() == 4 || stems.size() == 6 ? stems.size() / 2 : 0;
  std::array<std::string, 3> split;
  for (size_t k = 0; k < count; ++k) split[k] = stems.substr(2 * k, 2);
  return split;
}

}  // namespace

PillarShapes::PillarShapes(PillarCalculator& calculator, bool yinYangSwap)
    : yinYangSwap_(yinYangSwap) {
  std::string answer;
  for (int q = 0; q < kPillarShapes; ++q) {
    const size_t i = index(q);
    ShapeTexts& characters = characters_[i];
    characters.stem = ChartIndex::stemOf(q);
    characters.branch = ChartIndex::branchOf(q);
    calculator.取地支藏干(characters.stem, answer);
    stemHasHidden_[i] = !answer.empty();
    calculator.取地支藏干(characters.branch, answer);
    branchHasHidden_[i] = !answer.empty();
    characters.hidden = splitHiddenStems(answer);
    ShapeTexts& elements = elements_[i];
    calculator.取干支五行(characters.stem, elements.stem);
    calculator.取干支五行(characters.branch, elements.branch);
    for (size_t k = 0; k < 3; ++k) calculator.取干支五行(characters.hidden[k], elements.hidden[k]);
    naYin_[i] = calculator.取干支纳音(characters.stem + characters.branch);
  }
  const int swapFlag = yinYangSwap ? 0 : 1;
  for (size_t d = 0; d < kIndexStems; ++d) {
    const std::string& dayStem = ChartIndex::stemOf(static_cast<int>(d) * kIndexBranches);
    for (int q = 0; q < kPillarShapes; ++q) {
      const ShapeTexts& characters = characters_[index(q)];
      ShapeTexts& tenGods = tenGods_[d][index(q)];
      calculator.取十神关系(dayStem, characters.stem, swapFlag, tenGods.stem);
      calculator.取十神关系(dayStem, characters.branch, swapFlag, tenGods.branch);
      for (size_t k = 0; k < 3; ++k) {
        calculator.取十神关系(dayStem, characters.hidden[k], swapFlag, tenGods.hidden[k]);
      }
    }
  }
}

}  // namespace bazi
