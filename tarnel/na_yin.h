#pragma once
// 纳音: the sixty pillars in thirty pairs, each pair with its name and its
// element. The one table of them, for the pillar's own name and for the rules
// (童子) that read the year pillar's element.

#include <cstdint>

#include "character_table.h"

namespace tarnel {

enum class NaYinElement : uint8_t { Metal, Wood, Water, Fire, Earth };

struct NaYin {
  const char* name;  // "海中金" …
  NaYinElement element;
};

// The 纳音 of the pillar with stem 甲 0 … 癸 9 and branch 子 0 … 亥 11; null
// when the two differ in polarity, which no sexagenary pillar does.
const NaYin* naYinOf(int stem, int branch);
// The 纳音 of the pillar at `place` 0 … 59 in the cycle 甲子 … 癸亥.
const NaYin& naYinAt(int place);

// The 纳音 name of a pillar text, a stem and a branch of two bytes each; ""
// for any other text.
const char* naYinName(const char* pillar);

}  // namespace tarnel
