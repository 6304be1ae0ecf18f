#include "calendar/date_time_text.h"

#include <cstdio>

#include "calendar/birth_text.h"

namespace bazi::calendar {

DateTimeReading readDateTime(std::string_view text, TimeOfDay time) {
  const BirthReading reading = readBirthText(text);
  if (!reading.ok()) return {false, {}, problemPhrase(reading)};
  if (!reading.hasTime() && time == TimeOfDay::Required) {
    return {false, {}, "a date without a time of day"};
  }
  return {true, reading.moment, {}};
}

std::string dateTimeText(const CivilDateTime& t) {
  char text[40];
  if (t.second == 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
  }
  return text;
}

}  // namespace bazi::calendar
