// bazi-db cast: one CSV line per birth date-time, "solar,八字,阴历生日,闰月".

#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/date_time_text.h"
#include "calendar_commands.h"
#include "text/csv.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi::tools {
namespace {

constexpr std::string_view kTitleRow = "solar,八字,阴历生日,闰月\n";
// With a clock correction, the clock time the chart is cast for stands beside it.
constexpr std::string_view kCorrectedTitleRow = "solar,cast for,八字,阴历生日,闰月\n";

bool correctsTheClock(const calendar::CastOptions& options) {
  return options.clock.summerTime || options.clock.longitude.has_value();
}

// Prints the chart of one entry, or names the entry on `err`. Returns false
// for a bad entry.
bool castOne(const std::string& entry, calendar::ChartCaster& caster, bool corrected,
             std::ostream& out, std::ostream& err) {
  const std::string text = gbk::isValidUtf8(entry) ? gbk::fromUtf8(entry) : entry;
  const calendar::DateTimeReading reading = calendar::readDateTime(text);
  if (!reading.ok) {
    err << "bazi-db: cast: \"" << shown::text(gbk::toUtf8(text)) << "\": " << reading.error << "\n";
    return false;
  }
  const calendar::CastChart chart = caster.cast(reading.value);
  std::vector<std::string> row{calendar::dateTimeText(reading.value),
                               gbk::toUtf8(calendar::chartText(chart.pillars)),
                               gbk::toUtf8(calendar::lunarDateText(chart.lunarDate)),
                               gbk::toUtf8(calendar::leapMarkText(chart.lunarDate))};
  if (corrected) row.insert(row.begin() + 1, calendar::dateTimeText(chart.moment));
  out << csv::formatRow(row);
  return true;
}

}  // namespace

int runCastCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  std::vector<std::string> entries;
  const std::optional<calendar::CastOptions> options = takeCastOptions(args, entries, err);
  if (!options) return kCommandUsageError;
  const bool fromInput = entries.size() == 1 && entries[0] == "-";
  if (entries.empty()) {
    err << "bazi-db: cast needs date-times, or - to read them from standard input "
           "(bazi-db --help shows the usage)\n";
    return kCommandUsageError;
  }

  calendar::ChartCaster caster(*options);
  const bool corrected = correctsTheClock(*options);
  out << (corrected ? kCorrectedTitleRow : kTitleRow);
  bool allGood = true;
  const auto cast = [&](const std::string& entry) {
    return castOne(entry, caster, corrected, out, err);
  };
  if (fromInput) {
    allGood = forEachLine(in, cast);
  } else {
    for (const std::string& entry : entries) allGood = cast(entry) && allGood;
  }
  return entriesStatus(allGood, out, err);
}

}  // namespace bazi::tools
