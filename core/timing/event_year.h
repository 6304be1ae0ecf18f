#pragma once
// The year of an event as the records write it in 流年事件1–5 ("1993年参军"):
// the first run of exactly four digits of one kind — ASCII, full-width or
// Chinese (〇 ○ 零 一 … 九, as in "一九九三年") — whose value is 1800 to 2100.
// "93年", ages ("25岁结婚"), longer digit runs and years out of that range are
// no year; a text without one is not dated. Pure; usable from any thread.

#include <cstddef>
#include <string_view>

namespace bazi::timing {

inline constexpr int kFirstEventYear = 1800;
inline constexpr int kLastEventYear = 2100;

// Where the year stands in an event text (GBK): its value and the bytes of
// its four digits, [begin, end). Year 0 when the text is not dated.
struct EventYearPlace {
  int year = 0;
  size_t begin = 0;
  size_t end = 0;
};
EventYearPlace findEventYear(std::string_view text);

// The event's year, or 0 when the text is not dated.
inline int eventYear(std::string_view text) { return findEventYear(text).year; }

}  // namespace bazi::timing
