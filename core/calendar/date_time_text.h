#pragma once
// Reading a birth date-time written the ways collections write it:
//   "2001-06-29 02:30", "2001/6/29 2:30", "2001.6.29 2:30" (each with
//   ":SS" or not, and "T" in place of the blank), and
//   "2001年6月29日2时30分" (分 and a following "S秒" optional).
// A date without a time of day is refused, since it cannot give an hour
// pillar, unless the time of day is optional (as for putting dates in order).

#include <string>
#include <string_view>

#include "calendar/civil_time.h"

namespace bazi::calendar {

struct DateTimeReading {
  bool ok = false;
  CivilDateTime value;
  std::string error;  // a short English phrase when !ok
};

enum class TimeOfDay { Required, Optional };

// `text` is GBK (ASCII forms are the same in UTF-8). Years outside
// 1600–2400 are refused. A date alone, where the time of day is optional,
// reads as 00:00.
DateTimeReading readDateTime(std::string_view text, TimeOfDay time = TimeOfDay::Required);

// "2001-06-29 02:30", with ":SS" only when the seconds are not zero.
std::string dateTimeText(const CivilDateTime& t);

}  // namespace bazi::calendar
