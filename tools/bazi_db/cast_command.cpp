// bazi-db cast: one CSV line per birth, "solar,八字,阴历生日,闰月"; on another
// clock than the plain Beijing one, the clock time cast for and which clock
// it is; with --both, a line for each candidate chart.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/birth_notes.h"
#include "calendar/birth_text.h"
#include "calendar/date_time_text.h"
#include "calendar_commands.h"
#include "system_time_zones.h"
#include "text/csv.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi::tools {
namespace {

using calendar::LocalClockOffsets;

// "116.40E", "74.01W".
std::string longitudeText(double degrees) {
  char text[24];
  // The absolute value is printed to two decimals with a hemisphere letter: -74.006 gives
  // "74.01W", and zero counts as east.
  std::snprintf(text, sizeof text, "%.2f%c", std::fabs(degrees), degrees < 0 ? 'W' : 'E');
  return text;
}

// "HKST UTC+9", "UTC+9" where the database names the offset by its number.
std::string offsetShown(const calendar::ZoneOffset& offset) {
  const std::string& name = offset.abbreviation;
  // An empty abbreviation, or one starting with a sign such as "+09", is left out so the offset is
  // not shown twice.
  const bool named = !name.empty() && name.front() != '+' && name.front() != '-';
  return (named ? name + " " : std::string()) + calendar::utcOffsetText(offset.utcOffset);
}

// "Asia/Hong_Kong HKST UTC+9", "Beijing time UTC+8".
std::string clockShown(const calendar::ClockOptions& clock, const calendar::ZoneOffset& offset) {
  if (clock.zone.empty()) return "Beijing time " + calendar::utcOffsetText(offset.utcOffset);
  return clock.zone + " " + offsetShown(offset);
}

// What a clock time shown twice, or never, was read as, and what the other
// reading casts.
std::string otherReadingText(const calendar::CastChart& chart, calendar::ChartCaster& caster) {
  const calendar::ClockReading& clock = chart.clock;
  // A time the clock showed once has no other reading, so nothing is added.
  if (clock.kind == LocalClockOffsets::Kind::Unique) return {};
  // The clock time is the same under both readings, so instant + offset = otherInstant +
  // otherOffset. London's twice-shown 01:30 on 28 October 1990, read at UTC+1, is 00:30 UTC; the
  // other reading is 01:30 UTC, giving -3600 + 3600 = 0.
  const int32_t otherOffset =
      static_cast<int32_t>(clock.instant - clock.otherInstant) + clock.offset.utcOffset;
  // The other reading is cast by the same caster at its own instant, with the hour shown or hidden
  // as for the chart.
  const std::string other = gbk::toUtf8(
      calendar::chartText(caster.pillarsAt(clock, clock.otherInstant), chart.hourKnown));
  if (clock.kind == LocalClockOffsets::Kind::Ambiguous) {
    return "; the clock showed this time twice: read as the first, " +
           calendar::utcOffsetText(clock.offset.utcOffset) + "; the second, " +
           calendar::utcOffsetText(otherOffset) + ", casts " + other;
  }
  // Any kind other than Unique and Ambiguous is worded as a skipped time.
  return "; the clock never showed this time (it was put forward): read as on the clock before, " +
         calendar::utcOffsetText(clock.offset.utcOffset) + "; on the clock after, " +
         calendar::utcOffsetText(otherOffset) + ", it casts " + other;
}

// Which clock the chart was cast for.
std::string clockText(const calendar::CastChart& chart, const CastRequest& request,
                      calendar::ChartCaster& caster) {
  const calendar::ClockOptions& options = request.options.clock;
  const calendar::ZoneOffset& offset = chart.clock.offset;
  std::string text;
  // True solar time is checked first, then summer time, then the plain clock, so under true solar
  // time the clock's offset appears only inside the parentheses.
  if (chart.clock.trueSolarTime) {
    text = "true solar time at " + longitudeText(*options.longitude) +
           " (the clock: " + clockShown(options, offset) + ")";
  } else if (offset.summerTime != 0) {
    const std::string zone = options.zone.empty() ? "Beijing" : options.zone;
    // The standard offset is the clock's minus its summer time: Hong Kong in July 1970, at UTC+9
    // with an hour of summer time, is named standard time UTC+8.
    text =
        zone + " standard time " + calendar::utcOffsetText(offset.utcOffset - offset.summerTime) +
        " (the clock showed summer time, " +
        (options.zone.empty() ? calendar::utcOffsetText(offset.utcOffset) : offsetShown(offset)) +
        ")";
  } else {
    text = clockShown(options, offset);
  }
  return text + otherReadingText(chart, caster);
}

// Prints the chart of one entry — or its candidates — or names the entry on
// `err`. Returns false for a bad entry.
bool castOne(const std::string& entry, calendar::ChartCaster& caster, const CastRequest& request,
             std::ostream& out, std::ostream& err) {
  // Entries that are valid UTF-8 are turned into GBK for the calendar readers, and others are
  // taken as GBK already. Every text is turned back to UTF-8 for output.
  const std::string text = gbk::isValidUtf8(entry) ? gbk::fromUtf8(entry) : entry;
  const calendar::BirthReading reading = calendar::readBirthText(text);
  const std::optional<calendar::CastChart> chart = caster.cast(reading);
  // A failed entry is named on err together with the reading's problem. Returning false only makes
  // the exit status fail; the other entries are still cast.
  if (!chart) {
    err << "bazi-db: cast: \"" << shown::text(gbk::toUtf8(text))
        << "\": " << calendar::problemPhrase(reading) << "\n";
    return false;
  }
  std::vector<std::string> row{calendar::storedBirthText(reading), gbk::toUtf8(chart->text()),
                               gbk::toUtf8(calendar::lunarDateText(chart->lunarDate)),
                               gbk::toUtf8(calendar::leapMarkText(chart->lunarDate))};
  if (request.otherClock()) {
    const std::string castFor = calendar::dateTimeText(chart->moment);
    // The clock columns go right after the solar text. When the hour is unknown, only the first 10
    // characters of the cast-for time, its date, are kept.
    row.insert(row.begin() + 1, {chart->hourKnown ? castFor : castFor.substr(0, 10),
                                 clockText(*chart, request, caster)});
  }
  if (!request.both) {
    out << csv::formatRow(row);
    return true;
  }
  // The two inserted columns move the chart from column 1 to column 3.
  const size_t chartColumn = request.otherClock() ? 3 : 1;
  // Each candidate gets a copy of the row with its own chart and its from and to times; the other
  // columns stay those of the chart first cast.
  for (const calendar::CandidateChart& candidate :
       calendar::candidateCharts(caster, reading, request.precision)) {
    row[chartColumn] = gbk::toUtf8(candidate.text());
    std::vector<std::string> line = row;
    line.push_back(calendar::dateTimeText(candidate.from));
    line.push_back(calendar::dateTimeText(candidate.to));
    out << csv::formatRow(line);
  }
  return true;
}

std::string titleRow(const CastRequest& request) {
  std::string titles = "solar,";
  if (request.otherClock()) titles += "cast for,clock,";
  titles += "八字,阴历生日,闰月";
  if (request.both) titles += ",from,to";
  return titles + "\n";
}

}  // namespace

int runCastCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  std::vector<std::string> entries;
  const zones::SystemTimeZones zones;
  const std::optional<CastRequest> request = takeCastRequest(args, entries, zones, err);
  if (!request) return kCommandUsageError;
  // Only a lone "-" reads standard input; mixed with other words, it is cast as a birth text.
  const bool fromInput = entries.size() == 1 && entries[0] == "-";
  if (entries.empty()) {
    err << "bazi-db: cast needs births (date-times or dates), or - to read them from standard "
           "input (bazi-db --help shows the usage)\n";
    return kCommandUsageError;
  }

  // One caster, built only after the options were accepted, serves every entry.
  calendar::ChartCaster caster(request->options, &zones);
  out << titleRow(*request);
  bool allGood = true;
  const auto cast = [&](const std::string& entry) {
    return castOne(entry, caster, *request, out, err);
  };
  if (fromInput) {
    allGood = forEachLine(in, cast);
  } else {
    // The cast comes before && so every entry is cast even after a bad one.
    for (const std::string& entry : entries) allGood = cast(entry) && allGood;
  }
  return entriesStatus(allGood, out, err);
}

}  // namespace bazi::tools
