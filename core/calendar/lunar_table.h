#pragma once
// The published Chinese calendar of the lunar years 1900–2099 in compact
// form: where each year begins, how long its months are, which is leap.

#include <array>
#include <cstdint>

namespace bazi::calendar {

struct LunarTableYear {
  int64_t newYearDay = 0;  // day count (daysFromCivil) of 正月初一
  int leapMonth = 0;       // number of the leap month, 0 for none
  int monthCount = 12;     // 13 with a leap month
  // In order of the months; the leap month follows the month of its number.
  std::array<int, 13> monthLengths{};
};

int lunarTableFirstYear();
int lunarTableLastYear();

// `year` must lie within [lunarTableFirstYear(), lunarTableLastYear()].
LunarTableYear lunarTableYear(int year);

}  // namespace bazi::calendar
