#pragma once
// Which pillars of a chart carry a shensha (神煞): thirty-three rules, each
// looked up from the chart's own stems and branches and, for 元辰, the gender.
// Constant tables only: safe to call from any number of threads.

#include <array>
#include <cstdint>

#include "character_table.h"

namespace tarnel {

// The eight characters of a chart in chart order: year stem, year branch,
// month stem, … hour branch. A chart of three pillars (the hour unknown) has
// kNoHour for both characters of the hour.
using ChartCodes = std::array<Code, 8>;
inline constexpr Code kNoHour = 0xFF;

// Bits of the pillars carrying the shensha named `name` (1 year, 2 month,
// 4 day, 8 hour). `gender` is "男" or "女"; anything else is unknown. 0 when
// the name is none of the thirty-three or the chart is not three or four
// sexagenary pillars. Every rule reads its references from the year, month
// and day pillars, so a chart of three carries the same stars on them as
// with any hour, and none on the hour.
int32_t shenshaPillars(const ChartCodes& chart, const char* gender, const char* name);

// The pillar bits (as shenshaPillars gives them) on which `pillar` carries
// shensha `name` through one reference of the chart alone: the year (0), the
// month (1) or the day pillar (2), `reference`, holding `referencePillar`. A
// bit of another place says whether `pillar` standing there carries it; the
// bit of the reference's own place, whether `referencePillar` does. Every
// rule is a union of such look-ups: a chart of sexagenary pillars carries the
// star on a place when one of its three references, holding the chart's
// pillar, gives that place for the chart's pillar there. 0 for a name none of
// the thirty-three or a reference not 0 to 2.
int32_t shenshaThroughReference(const char* name, int reference, PillarCodes referencePillar,
                                PillarCodes pillar, const char* gender);

// The number of shensha, in the order of the one table of rules:
// 天乙贵人 0, 天德贵人 1, 月德贵人 2, 天医 3, 咸池 4, 驿马 5, 将星 6, 华盖 7, 童子 8,
// 元辰 9, 指背 10, 卷舌 11, 空亡 12, then 太极贵人 13, 文昌贵人 14, 国印贵人 15,
// 天德合 16, 月德合 17, 金舆 18, 禄神 19, 羊刃 20, 红艳煞 21, 红鸾 22, 天喜 23,
// 劫煞 24, 亡神 25, 灾煞 26, 孤辰 27, 寡宿 28, 魁罡 29, 阴差阳错 30, 十恶大败 31,
// 天赦 32.
inline constexpr int kShenshaCount = 33;
// The first thirteen, the ones packedShenshaPillars answers.
inline constexpr int kPackedShenshaCount = 13;

// The pillar bits of the first thirteen shensha at once, shensha k in bits
// 4k to 4k + 3, each as shenshaPillars gives it for that name; the bits above
// are 0. 0 when the chart is not four sexagenary pillars.
uint64_t packedShenshaPillars(const ChartCodes& chart, const char* gender);

// The pillar bits of every shensha at once: shensha k's, as shenshaPillars
// gives them, in pillars[k] for each k below both `capacity` and
// kShenshaCount. Returns how many it wrote (0 for a null `pillars` or a
// capacity below 1); every entry written is 0 when the chart is not four
// sexagenary pillars.
int32_t shenshaPillarTable(const ChartCodes& chart, const char* gender, uint8_t* pillars,
                           int32_t capacity);

}  // namespace tarnel
