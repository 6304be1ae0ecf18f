#pragma once
// A chart as the shensha rules read it: four sexagenary pillars, and for each
// stem and each branch the pillars standing on it, so that a rule's lookup is
// a shift and a mask, with no branch a chart could send either way. Plain
// values: safe to use from any number of threads.

#include <array>
#include <cstdint>

#include "shensha.h"

namespace tarnel {

enum Pillar { kYear, kMonth, kDay, kHour };
// Pillars as bits: 1 year, 2 month, 4 day, 8 hour.
inline constexpr int32_t kAllPillars = 0b1111;
constexpr int32_t only(Pillar p) { return 1 << p; }
constexpr int32_t otherThan(Pillar p) { return kAllPillars & ~only(p); }

// No stem and no branch: its nibble (see Marks) is always empty.
inline constexpr int kNone = 15;

// A set of branches or of stems as nibbles: nibble i (bits 4i to 4i + 3) is
// all ones when branch or stem i is in the set.
using Marks = uint64_t;
constexpr Marks mark(int index) { return Marks{0xF} << (4 * index); }
template <class... Indices>
constexpr Marks marks(Indices... indices) {
  return (mark(indices) | ...);
}

struct ShenshaChart {
  std::array<int, 4> stem;    // 甲 0 … 癸 9
  std::array<int, 4> branch;  // 子 0 … 亥 11
  std::array<int, 4> place;   // 0 … 59 in the cycle 甲子 … 癸亥
  // Nibble i: the pillar bits of the pillars standing on stem i, on branch i.
  uint64_t pillarsByStem;
  uint64_t pillarsByBranch;

  // The pillars on one branch or stem (kNone: none).
  int32_t onBranch(int branchIndex) const { return nibble(pillarsByBranch, branchIndex); }
  int32_t onStem(int stemIndex) const { return nibble(pillarsByStem, stemIndex); }
  // The pillars on any of a set of branches or stems.
  int32_t onBranches(Marks wanted) const { return anyNibble(pillarsByBranch & wanted); }
  int32_t onStems(Marks wanted) const { return anyNibble(pillarsByStem & wanted); }

 private:
  static int32_t nibble(uint64_t nibbles, int index) {
    return static_cast<int32_t>(nibbles >> (4 * index)) & 0xF;
  }
  // ORs the sixteen nibbles into the lowest.
  static int32_t anyNibble(uint64_t nibbles) {
    nibbles |= nibbles >> 32;
    nibbles |= nibbles >> 16;
    nibbles |= nibbles >> 8;
    nibbles |= nibbles >> 4;
    return static_cast<int32_t>(nibbles & 0xF);
  }
};

// The places of the pillars in the cycle, -1 for a stem and a branch of
// different polarity, which stand in no sexagenary pillar.
inline constexpr auto kCyclePlaces = [] {
  std::array<std::array<int, 12>, 10> places{};
  for (int s = 0; s < 10; ++s) {
    for (int b = 0; b < 12; ++b) places[s][b] = s % 2 == b % 2 ? cyclePlace(s, b) : -1;
  }
  return places;
}();

// Reads the eight characters; false unless they are four sexagenary pillars,
// or three and kNoHour for the hour, which then stands on no stem and no
// branch.
inline bool readShenshaChart(const ChartCodes& codes, ShenshaChart& chart) {
  chart.pillarsByStem = chart.pillarsByBranch = 0;
  const bool noHour = codes[2 * kHour] == kNoHour && codes[2 * kHour + 1] == kNoHour;
  for (int p = kYear; p <= (noHour ? kDay : kHour); ++p) {
    const Code stem = codes[2 * static_cast<size_t>(p)];
    const Code branch = codes[2 * static_cast<size_t>(p) + 1];
    if (!isStem(stem) || !isBranch(branch)) return false;
    chart.stem[p] = stem - 1;
    chart.branch[p] = branch - kFirstBranch;
    chart.place[p] = kCyclePlaces[chart.stem[p]][chart.branch[p]];
    if (chart.place[p] < 0) return false;
    chart.pillarsByStem |= uint64_t{1} << (4 * chart.stem[p] + p);
    chart.pillarsByBranch |= uint64_t{1} << (4 * chart.branch[p] + p);
  }
  if (noHour) chart.stem[kHour] = chart.branch[kHour] = chart.place[kHour] = 0;
  return true;
}

}  // namespace tarnel
