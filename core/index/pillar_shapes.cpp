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

const std::string& stemText(size_t stem) {
  return ChartIndex::stemOf(static_cast<int>(stem) * kIndexBranches);
}

const std::string& branchText(size_t branch) {
  return ChartIndex::branchOf(static_cast<int>(branch));
}

// What the calculator says of one stem or branch alone. A stem's hidden
// stems are only asked to tell whether the calculator takes it for a branch.
struct CharacterFacts {
  std::string element;
  bool hasHiddenStems = false;
  std::array<std::string, 3> hidden;  // a branch's, split
  std::array<std::string, 3> hiddenElements;
};

CharacterFacts askCharacter(PillarCalculator& calculator, const std::string& character) {
  CharacterFacts facts;
  calculator.取干支五行(character, facts.element);
  std::string stems;
  calculator.取地支藏干(character, stems);
  facts.hasHiddenStems = !stems.empty();
  facts.hidden = splitHiddenStems(stems);
  for (size_t k = 0; k < 3; ++k) calculator.取干支五行(facts.hidden[k], facts.hiddenElements[k]);
  return facts;
}

}  // namespace

// Every answer but the 纳音 depends on one character (and the day stem), so
// each is asked once per character and then copied to the shapes that hold it.
PillarShapes::PillarShapes(PillarCalculator& calculator, bool yinYangSwap)
    : yinYangSwap_(yinYangSwap) {
  std::array<CharacterFacts, kIndexStems> stems;
  std::array<CharacterFacts, kIndexBranches> branches;
  for (size_t s = 0; s < stems.size(); ++s) stems[s] = askCharacter(calculator, stemText(s));
  for (size_t b = 0; b < branches.size(); ++b) {
    branches[b] = askCharacter(calculator, branchText(b));
  }
  for (int q = 0; q < kPillarShapes; ++q) {
    const size_t i = index(q);
    const CharacterFacts& stem = stems[i / kIndexBranches];
    const CharacterFacts& branch = branches[i % kIndexBranches];
    characters_[i] = {ChartIndex::stemOf(q), ChartIndex::branchOf(q), branch.hidden};
    elements_[i] = {stem.element, branch.element, branch.hiddenElements};
    stemHasHidden_[i] = stem.hasHiddenStems;
    branchHasHidden_[i] = branch.hasHiddenStems;
    naYin_[i] = calculator.取干支纳音(ChartIndex::stemOf(q) + ChartIndex::branchOf(q));
  }
  const int swapFlag = yinYangSwap ? 0 : 1;
  for (size_t d = 0; d < kIndexStems; ++d) {
    const std::string& dayStem = stemText(d);
    std::array<std::string, kIndexStems> stemGods;
    std::array<ShapeTexts, kIndexBranches> branchGods;  // the stem left empty
    for (size_t s = 0; s < kIndexStems; ++s) {
      calculator.取十神关系(dayStem, stemText(s), swapFlag, stemGods[s]);
    }
    for (size_t b = 0; b < kIndexBranches; ++b) {
      calculator.取十神关系(dayStem, branchText(b), swapFlag, branchGods[b].branch);
      for (size_t k = 0; k < 3; ++k) {
        calculator.取十神关系(dayStem, branches[b].hidden[k], swapFlag, branchGods[b].hidden[k]);
      }
    }
    for (size_t i = 0; i < kPillarShapes; ++i) {
      ShapeTexts& tenGods = tenGods_[d][i];
      tenGods = branchGods[i % kIndexBranches];
      tenGods.stem = stemGods[i / kIndexBranches];
    }
  }
}

}  // namespace bazi
