/*
 * Fills a row's blank 八字 column, and an empty lunar date and leap mark, from the chart cast from
 * its solar birth, and notes summer-time births and stored charts that disagree with a fresh cast.
 * useZone runs before fill and noteBirth for each row: it picks the caster both use, keeping one
 * caster per zone for reuse by later rows.
 */
#include "chart_filler.h"

#include "calendar/birth_check.h"
#include "calendar/birth_text.h"
#include "calendar/clock_corrections.h"
#include "calendar/four_pillars.h"
#include "calendar/lunar_date.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

// Zero-based positions, within the row's fields, of the columns this filler reads and writes.
constexpr size_t kSolarBirthColumn = 2;
constexpr size_t kLunarBirthColumn = 3;
constexpr size_t kLeapMonthColumn = 4;
constexpr size_t kChartColumn = 5;

bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

ChartFiller::ChartFiller(const calendar::CastOptions& options,
                         const calendar::TimeZoneDatabase* zones)
    : options_(options), zones_(zones), caster_(options, zones) {}

void ChartFiller::useZone(std::string_view zone) {
  zone_ = zone;
  if (zone.empty()) {
    current_ = &caster_;
    return;
  }
  // A zone's caster is made once, from the filler's own options with that zone set, and reused by
  // every later row naming it.
  auto found = zoneCasters_.find(zone);
  if (found == zoneCasters_.end()) {
    calendar::CastOptions options = options_;
    options.clock.zone = std::string(zone);
    auto caster = std::make_unique<calendar::ChartCaster>(options, zones_);
    found = zoneCasters_.emplace(std::string(zone), std::move(caster)).first;
  }
  // Without a zone database, or when the caster does not know the zone's clock, current_ becomes
  // nullptr, so fill fails the row and noteBirth notes nothing; an empty zone always keeps the
  // options' own caster.
  current_ = zones_ != nullptr && found->second->knowsClock() ? found->second.get() : nullptr;
}

ChartFiller::Outcome ChartFiller::fill(std::vector<std::string>& fields, std::string& why) {
  // A row too short to have the chart column, or one already holding a chart, is left as it is.
  if (fields.size() <= kChartColumn || !blank(fields[kChartColumn])) return Outcome::Untouched;
  if (current_ == nullptr) {
    why = "the tz database has no 时区 " + zone_;
    return Outcome::Failed;
  }
  // Fields are UTF-8 while the calendar reads GBK, so texts are converted on the way in and back
  // on the way out.
  const calendar::BirthReading reading =
      calendar::readBirthText(gbk::fromUtf8(fields[kSolarBirthColumn]));
  const std::optional<calendar::CastChart> cast = current_->cast(reading);
  if (!cast) {
    // A blank birth gets its own reason; otherwise the reading's problem is named.
    why = blank(fields[kSolarBirthColumn]) ? "no 阳历生日" : calendar::problemPhrase(reading);
    return Outcome::Failed;
  }
  const calendar::CastChart& chart = *cast;
  // A date alone casts three pillars.
  fields[kChartColumn] = gbk::toUtf8(chart.text());
  // The lunar date and its leap mark belong together: both come from the
  // calendar, or both stay as the row has them.
  if (blank(fields[kLunarBirthColumn])) {
    fields[kLunarBirthColumn] = gbk::toUtf8(calendar::lunarDateText(chart.lunarDate));
    // The leap mark is filled only inside the lunar-date branch: a row that has its own lunar date
    // keeps its leap column untouched, even when that column is blank.
    if (blank(fields[kLeapMonthColumn])) {
      fields[kLeapMonthColumn] = gbk::toUtf8(calendar::leapMarkText(chart.lunarDate));
    }
  }
  return Outcome::Filled;
}

ChartFiller::BirthNotes ChartFiller::noteBirth(const std::vector<std::string>& fields,
                                               bool checkChart) {
  BirthNotes notes;
  // A short row, a zone not known or an unreadable birth yields empty notes.
  if (fields.size() <= kChartColumn || current_ == nullptr) return notes;
  const std::string birth = gbk::fromUtf8(fields[kSolarBirthColumn]);
  const calendar::BirthReading reading = calendar::readBirthText(birth);
  if (!reading.ok()) return notes;
  // A zone's clock takes its own summer time off.
  const bool takenOff = options_.clock.summerTime || !current_->options().clock.zone.empty();
  // Only a birth with a clock time is tested; a date alone is never noted.
  notes.summerTime = reading.hasTime() && !takenOff && calendar::isChinaSummerTime(reading.moment);
  if (checkChart) {
    // The check runs only when the caller asks, and only a disagreement fills the notes.
    const calendar::BirthCheck check =
        calendar::checkAgainstBirth(*current_, birth, gbk::fromUtf8(fields[kChartColumn]));
    if (check.outcome == calendar::BirthCheck::Outcome::Disagrees) {
      notes.disagreeingCast = gbk::toUtf8(check.castChart);
      notes.nearBoundary = check.storedIsCandidate;
    }
  }
  return notes;
}

}  // namespace bazi
