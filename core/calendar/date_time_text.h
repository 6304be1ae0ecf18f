#pragma once
// A birth date-time read for the callers that need a time of day, and the
// text a date-time is written back as. The forms read are those of
// birth_text.h; a date without a time of day is refused unless the time of
// day is optional (as for putting dates in order). Pure; usable from any
// thread.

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

// `text` is GBK (ASCII forms are the same in UTF-8). A date alone, where the
// time of day is optional, reads as 00:00.
DateTimeReading readDateTime(std::string_view text, TimeOfDay time = TimeOfDay::Required);

// "2001-06-29 02:30", with ":SS" only when the seconds are not zero.
std::string dateTimeText(const CivilDateTime& t);

}  // namespace bazi::calendar
