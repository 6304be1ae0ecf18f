#pragma once
// The sixty-pillar cycle (甲子 = 0, 乙丑 = 1, …, 癸亥 = 59) and the pillar of a
// calendar year (流年). Pure functions; usable from any thread.

#include "calendar/four_pillars.h"

namespace bazi::timing {

inline constexpr int kCycleLength = 60;

// True when stem and branch are of one polarity, as every pillar of the cycle is.
constexpr bool isCyclePillar(calendar::Pillar pillar) {
  return pillar.stem >= 0 && pillar.stem < 10 && pillar.branch >= 0 && pillar.branch < 12 &&
         pillar.stem % 2 == pillar.branch % 2;
}

// The place of a pillar of the cycle: the number n with n mod 10 = stem and
// n mod 12 = branch.
constexpr int cycleNumber(calendar::Pillar pillar) {
  return ((6 * pillar.stem - 5 * pillar.branch) % kCycleLength + kCycleLength) % kCycleLength;
}

constexpr calendar::Pillar cyclePillar(int number) {
  const int n = (number % kCycleLength + kCycleLength) % kCycleLength;
  return {n % 10, n % 12};
}

// The 流年 of a calendar year: the pillar (year − 4) mod 60, whole-year, as an
// event known only by its year takes it (1984 甲子, 2024 甲辰).
constexpr calendar::Pillar yearPillar(int year) { return cyclePillar(year - 4); }

}  // namespace bazi::timing
