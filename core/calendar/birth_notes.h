#pragma once
// What the window says of a cast birth, in Chinese (GBK), so that the record
// dialog and the chart view say the same: which clock the chart was cast for,
// and the charts a birth near a boundary may have (birth_candidates.h).
//
// A caster is used by one thread at a time, so these are too.
//
//   const std::optional<CastChart> chart = caster.cast(birth);
//   show(clockNote(*chart, caster));
//   // "Asia/Hong_Kong 标准时间 UTC+8（当时钟表为夏令时 HKST UTC+9）"
//   show(candidatesNote(caster, birth, TimePrecision::Minute));  // "" when the chart is sure

#include <cstdint>
#include <string>

#include "calendar/birth_candidates.h"
#include "calendar/chart_caster.h"

namespace bazi::calendar {

// "UTC+8", "UTC-5", "UTC+5:30".
std::string utcOffsetText(int32_t seconds);

// The clock the day and hour of `chart` follow, as the caster read it:
// "北京时间 UTC+8", "北京标准时间 UTC+8（当时钟表为夏令时 UTC+9）",
// "America/New_York 时间 EST UTC-5", "真太阳时（东经 114.17°；钟表为 …）",
// and what the other reading of a clock time shown twice, or never, casts.
std::string clockNote(const CastChart& chart, ChartCaster& caster);

// Why the birth may have several charts and each with the span of the
// written clock it covers, one a line; empty when it has one.
std::string candidatesNote(ChartCaster& caster, const BirthReading& birth, TimePrecision precision);

}  // namespace bazi::calendar
