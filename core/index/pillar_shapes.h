#pragma once
// What the calculator says of each of the 120 pillar shapes (stem × branch)
// and of each day stem, for one state of the swap box, asked once: the
// characters with the hidden stems as the decomposition splits them, their
// elements, their ten gods against every day stem, and the shape's 纳音.
// Whatever reads a chart through the index takes these instead of asking the
// calculator per chart.
//
// Each answer is of one character: the stem's texts of a shape are those of
// every shape with its stem, the branch's and hidden stems' those of every
// shape with its branch.
//
// Made once, then only read: safe for concurrent access.

#include <array>
#include <string>

#include "analysis/pillar_calculator.h"
#include "index/chart_index.h"

namespace bazi {

// One text for each place of a pillar shape. A hidden slot the branch leaves
// empty holds what the calculator answers for the empty text, as the
// decomposition asks it too.
struct ShapeTexts {
  std::string stem;
  std::string branch;
  std::array<std::string, 3> hidden;
};

class PillarShapes {
 public:
  PillarShapes(PillarCalculator& calculator, bool yinYangSwap);

  bool yinYangSwap() const { return yinYangSwap_; }
  // The stem and branch characters and the hidden stems (empty where none).
  const ShapeTexts& characters(int shape) const { return characters_[index(shape)]; }
  const ShapeTexts& elements(int shape) const { return elements_[index(shape)]; }
  // Ten gods against the stem `dayStem` (0 to 9, StemList order).
  const ShapeTexts& tenGods(int dayStem, int shape) const {
    return tenGods_[static_cast<size_t>(dayStem)][index(shape)];
  }
  // The calculator's 纳音 of stem and branch; empty for a pair of mixed polarity.
  const std::string& naYin(int shape) const { return naYin_[index(shape)]; }
  // Whether the calculator gives the character hidden stems at all, i.e.
  // takes it for a branch (the split may still leave none).
  bool stemHasHiddenStems(int shape) const { return stemHasHidden_[index(shape)]; }
  bool branchHasHiddenStems(int shape) const { return branchHasHidden_[index(shape)]; }

 private:
  static size_t index(int shape) { return static_cast<size_t>(shape); }

  // By shape, kUnknownPillar last with empty texts.
  static constexpr size_t kShapes = kPillarShapes + 1;
  bool yinYangSwap_;
  std::array<ShapeTexts, kShapes> characters_;
  std::array<ShapeTexts, kShapes> elements_;
  std::array<std::array<ShapeTexts, kShapes>, kIndexStems> tenGods_;
  std::array<std::string, kShapes> naYin_;
  std::array<bool, kShapes> stemHasHidden_{};
  std::array<bool, kShapes> branchHasHidden_{};
};

}  // namespace bazi
