#pragma once
// Which pillars of a chart carry a shensha (神煞): thirteen rules, each looked
// up from the chart's own stems and branches and, for 元辰, the gender.

#include <array>
#include <cstdint>

#include "character_table.h"

namespace tarnel {

// The eight characters of a chart in chart order: year stem, year branch,
// month stem, … hour branch.
using ChartCodes = std::array<Code, 8>;

// Bits of the pillars carrying the shensha named `name` (1 year, 2 month,
// 4 day, 8 hour). `gender` is "男" or "女"; anything else is unknown. 0 when
// the name is none of the thirteen or the chart is not four sexagenary pillars.
int32_t shenshaPillars(const ChartCodes& chart, const char* gender, const char* name);

}  // namespace tarnel
