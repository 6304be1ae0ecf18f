#pragma once
// Which pillars carry a shensha, tabled once per calculator from what it says
// of each reference of a chart alone (取神煞参照柱位): for each of the three
// references (the year, month and day pillar) holding each of the sixty
// pillars, and each place, the pillars that standing there carry the star
// through it. A chart's pillars of the star are then the union of three
// look-ups per place, which is what the calculator answers for the chart:
// no calculator call per chart.
//
//   const ShenshaReferences* star = shenshaReferencesOf(calculator, item, gender);
//   if (star != nullptr) pillars = star->pillarsOf(*sixtyPillarsOf(chart));
//
// A table is made on first use and then only read: safe for concurrent
// access, and shenshaReferencesOf may be called from several threads at once.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "analysis/pillar_calculator.h"
#include "analysis/pillar_relations.h"
#include "analysis/shensha_pillars.h"

namespace bazi {

class ShenshaReferences {
 public:
  // Asks `calculator` about ShenshaList item `item` for a record of `gender`;
  // answered() is false when the calculator cannot tell.
  ShenshaReferences(PillarCalculator& calculator, int item, const std::string& gender);

  bool answered() const { return answered_; }
  // The pillars of the cycle (bit n: pillar n, 甲子 0 … 癸亥 59) that carry the
  // star in place `place` (0 year … 3 hour) through reference `reference` (0
  // year, 1 month, 2 day) holding pillar `referencePillar`.
  uint64_t through(int reference, int referencePillar, int place) const {
    return marks_[static_cast<size_t>(reference)][static_cast<size_t>(referencePillar)]
                 [static_cast<size_t>(place)];
  }
  // The star's pillars of a chart of three or four pillars of the cycle.
  PillarSet pillarsOf(const SixtyPillars& chart) const {
    const auto& year = marks_[0][chart.numbers[0]];
    const auto& month = marks_[1][chart.numbers[1]];
    const auto& day = marks_[2][chart.numbers[2]];
    unsigned bits = 0;
    for (size_t p = 0; p < static_cast<size_t>(chart.count); ++p) {
      const uint64_t marks = year[p] | month[p] | day[p];
      bits |= static_cast<unsigned>((marks >> chart.numbers[p]) & 1u) << p;
    }
    return PillarSet(bits);
  }

 private:
  bool answered_ = true;
  // By reference, its pillar and the place.
  std::array<std::array<std::array<uint64_t, 4>, kSixtyPillars>, 3> marks_{};
};

// Whether `calculator` tables its shensha: answers 取神煞参照柱位. Asks it
// only once.
bool tablesShensha(PillarCalculator& calculator);

// What a calculator keeps of its tables: one per star and 性别 asked.
struct ShenshaReferencesKept {
  std::mutex mutex;
  std::map<std::pair<int, std::string>, std::unique_ptr<const ShenshaReferences>> tables;
};

// The table of ShenshaList item `item` (1 天乙贵人 … 33 天赦) for `gender`,
// asked of `calculator` on the first call and kept for as long as the
// calculator lives; null for an item outside the list or when the
// calculator cannot tell.
const ShenshaReferences* shenshaReferencesOf(PillarCalculator& calculator, int item,
                                             const std::string& gender);

}  // namespace bazi
