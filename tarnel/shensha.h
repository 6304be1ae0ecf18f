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

// The number of shensha, and where each stands in allShenshaPillars' answer:
// 天乙贵人 0, 天德贵人 1, 月德贵人 2, 天医 3, 咸池 4, 驿马 5, 将星 6, 华盖 7, 童子 8,
// 元辰 9, 指背 10, 卷舌 11, 空亡 12.
inline constexpr int kShenshaCount = 13;

// The pillar bits of every shensha at once, shensha k in bits 4k to 4k + 3,
// each as shenshaPillars gives it for that name; the bits above are 0. 0 when
// the chart is not four sexagenary pillars.
uint64_t allShenshaPillars(const ChartCodes& chart, const char* gender);

}  // namespace tarnel
