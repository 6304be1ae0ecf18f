#include "calendar/birth_check.h"

#include "calendar/date_time_text.h"

namespace bazi::calendar {

std::string normalizedChart(std::string_view chart) {
  std::string out;
  bool blank = false;
  for (char c : chart) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

BirthCheck checkAgainstBirth(ChartCaster& caster, std::string_view gbkBirth,
                             std::string_view gbkChart) {
  BirthCheck check;
  const DateTimeReading reading = readDateTime(gbkBirth);
  if (!reading.ok) return check;
  check.castChart = chartText(caster.cast(reading.value).pillars);
  if (normalizedChart(gbkChart) == check.castChart) {
    check.outcome = BirthCheck::Outcome::Agrees;
    return check;
  }
  check.outcome = BirthCheck::Outcome::Disagrees;
  check.nearTerm = caster.secondsToNearestMonthTerm(reading.value) <= kNearTermSeconds;
  return check;
}

}  // namespace bazi::calendar
