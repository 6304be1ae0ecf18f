#include "chart_filler.h"

#include "calendar/date_time_text.h"
#include "calendar/four_pillars.h"
#include "calendar/lunar_date.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

constexpr size_t kSolarBirthColumn = 2;
constexpr size_t kLunarBirthColumn = 3;
constexpr size_t kLeapMonthColumn = 4;
constexpr size_t kChartColumn = 5;

bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

ChartFiller::Outcome ChartFiller::fill(std::vector<std::string>& fields, std::string& why) {
  if (fields.size() <= kChartColumn || !blank(fields[kChartColumn])) return Outcome::Untouched;
  const calendar::DateTimeReading reading =
      calendar::readDateTime(gbk::fromUtf8(fields[kSolarBirthColumn]));
  if (!reading.ok) {
    why = blank(fields[kSolarBirthColumn]) ? "no 阳历生日" : reading.error;
    return Outcome::Failed;
  }
  const calendar::CastChart chart = caster_.cast(reading.value);
  fields[kChartColumn] = gbk::toUtf8(calendar::chartText(chart.pillars));
  // The lunar date and its leap mark belong together: both come from the
  // calendar, or both stay as the row has them.
  if (blank(fields[kLunarBirthColumn])) {
    fields[kLunarBirthColumn] = gbk::toUtf8(calendar::lunarDateText(chart.lunarDate));
    if (blank(fields[kLeapMonthColumn])) {
      fields[kLeapMonthColumn] = gbk::toUtf8(calendar::leapMarkText(chart.lunarDate));
    }
  }
  return Outcome::Filled;
}

}  // namespace bazi
