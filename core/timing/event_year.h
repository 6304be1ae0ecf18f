#pragma once
// The year of an event as the records write it in 流年事件1–5 ("1993年参军"):
// the first run of exactly four digits of one kind — ASCII, full-width or
// Chinese (〇 ○ 零 一 … 九, as in "一九九三年") — whose value is 1800 to 2100.
// "93年", ages ("25岁结婚"), longer digit runs and years out of that range are
// no year; a text without one is not dated. Pure; usable from any thread.

#include <string_view>

namespace bazi::timing {

inline constexpr int kFirstEventYear = 1800;
inline constexpr int kLastEventYear = 2100;

// The event's year, or 0 when the text (GBK) is not dated.
int eventYear(std::string_view text);

}  // namespace bazi::timing
