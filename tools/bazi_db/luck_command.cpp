// bazi-db luck: the ten luck pillars of births, as CSV, one line a pillar.

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/birth_text.h"
#include "calendar/date_time_text.h"
#include "calendar_commands.h"
#include "system_time_zones.h"
#include "text/csv.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"
#include "timing/luck.h"

namespace bazi::tools {
namespace {

constexpr std::string_view kTitleRow =
    "solar,性别,顺逆,起运年,起运月,起运日,起运时,交运,序,大运,起始年,起始虚岁\n";

struct LuckEntry {
  std::string dateTime;  // as given (UTF-8 or GB18030)
  std::string sex;
};

std::string gbkOf(const std::string& text) {
  return gbk::isValidUtf8(text) ? gbk::fromUtf8(text) : text;
}

// "男" of " 男 ", as a line "DATETIME, 男" gives it.
std::string_view withoutBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "YYYY-MM-DD HH:MM".
std::string minuteText(calendar::CivilDateTime t) {
  t.second = 0;
  return calendar::dateTimeText(t);
}

// The ten pillars of a birth. For a date alone the start's span and 交运 are
// left empty: the date fixes only the year each pillar starts in.
void printLuck(const calendar::BirthReading& birth, std::string_view sexText,
               const timing::Luck& luck, std::ostream& out) {
  const std::string solar = calendar::storedBirthText(birth);
  const std::string sex = gbk::toUtf8(sexText);
  const char* direction = luck.forward ? "顺" : "逆";
  const bool timed = birth.hasTime();
  const auto spanPart = [&](int value) { return timed ? std::to_string(value) : std::string(); };
  const std::string handover = timed ? minuteText(luck.handover) : std::string();
  for (int step = 1; step <= timing::kLuckPillars; ++step) {
    out << csv::formatRow(
        {solar, sex, direction, spanPart(luck.span.years), spanPart(luck.span.months),
         spanPart(luck.span.days), spanPart(luck.span.hours), handover, std::to_string(step),
         gbk::toUtf8(calendar::pillarText(luck.pillar(step))), std::to_string(luck.startYear(step)),
         std::to_string(luck.startAge(step))});
  }
}

// Why a date alone does not fix the luck; empty when it does.
std::string dateLuckProblem(const timing::DateLuck& luck) {
  switch (luck.outcome) {
    case timing::DateLuck::Outcome::Known:
      return {};
    case timing::DateLuck::Outcome::TermThatDay:
      return "a 节 falls on that day: the month pillar, and so the luck, depends on the hour";
    case timing::DateLuck::Outcome::StartYearsDiffer:
      return "the luck starts in " + std::to_string(luck.first.handover.year) + " or " +
             std::to_string(luck.lastStartYear) +
             " by the hour of birth; the date alone "
             "does not fix it";
  }
  return {};
}

// Prints the luck of one entry, or names the entry on `err`. Returns false for
// a bad entry.
bool printEntry(const LuckEntry& entry, timing::Counting counting, calendar::ChartCaster& caster,
                bool otherClock, std::ostream& out, std::ostream& err) {
  const std::string dateTime = gbkOf(entry.dateTime);
  const std::string sexText = gbkOf(entry.sex);
  const auto bad = [&](const std::string& why) {
    err << "bazi-db: luck: \"" << shown::text(gbk::toUtf8(dateTime)) << "\" \""
        << shown::text(gbk::toUtf8(sexText)) << "\": " << why << "\n";
    return false;
  };
  const calendar::BirthReading reading = calendar::readBirthText(dateTime);
  if (!reading.ok()) return bad(calendar::problemPhrase(reading));
  const std::optional<timing::Sex> sex = timing::sexOf(withoutBlanks(sexText));
  if (!sex) return bad("the sex must be 男 or 女");
  if (!reading.hasTime()) {
    if (otherClock)
      return bad("a date alone gives the luck on the Beijing clock only; give the time");
    const timing::DateLuck luck =
        timing::luckOfDate(reading.moment.date(), *sex, counting, caster.terms());
    if (luck.outcome != timing::DateLuck::Outcome::Known) return bad(dateLuckProblem(luck));
    printLuck(reading, withoutBlanks(sexText), luck.first, out);
    return true;
  }
  // The span runs from the instant of birth to a 节 (on the clock the terms
  // are counted in); the handover is read on the clock the birth was written in.
  const calendar::CastChart chart = caster.cast(reading.moment);
  timing::Luck luck = timing::luckOf(calendar::civilFromSeconds(chart.clock.termSeconds()),
                                     chart.pillars, *sex, counting, caster.terms());
  luck.birthYear = reading.moment.year;
  luck.handover = timing::afterSpan(reading.moment, luck.span);
  printLuck(reading, withoutBlanks(sexText), luck, out);
  return true;
}

// One "DATETIME,SEX" line of standard input.
std::optional<LuckEntry> entryOfLine(const std::string& line) {
  std::vector<std::string> fields;
  try {
    csv::Reader reader(line);
    if (!reader.next(fields) || fields.size() != 2) return std::nullopt;
  } catch (const csv::ParseError&) {
    return std::nullopt;
  }
  return LuckEntry{fields[0], fields[1]};
}

// The counting among `args` (--sect 1 or 2); the other words, the casting
// options among them, go to `rest`. Throws std::invalid_argument for a bad
// --sect.
timing::Counting readCounting(const std::vector<std::string>& args,
                              std::vector<std::string>& rest) {
  timing::Counting counting = timing::Counting::Shichen;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (args[i] != "--sect") {
      rest.push_back(args[i]);
      continue;
    }
    if (++i == args.size()) throw std::invalid_argument("--sect needs a value");
    const std::string& value = args[i];
    if (value != "1" && value != "2") {
      throw std::invalid_argument("--sect takes 1 or 2, not " + value);
    }
    counting = value == "1" ? timing::Counting::Shichen : timing::Counting::Minutes;
  }
  return counting;
}

}  // namespace

int runLuckCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  std::vector<std::string> castArgs;
  timing::Counting counting{};
  try {
    counting = readCounting(args, castArgs);
  } catch (const std::invalid_argument& e) {
    err << "bazi-db: " << shown::oneLine(e.what()) << " (bazi-db --help shows the usage)\n";
    return kCommandUsageError;
  }
  std::vector<std::string> words;
  const zones::SystemTimeZones zones;
  const std::optional<CastRequest> request = takeCastRequest(castArgs, words, zones, err);
  if (!request) return kCommandUsageError;
  if (request->both || request->precision != calendar::TimePrecision::Minute) {
    err << "bazi-db: luck takes neither --both nor --precision (bazi-db --help shows the usage)\n";
    return kCommandUsageError;
  }
  const bool fromInput = words.size() == 1 && words[0] == "-";
  if (!fromInput && (words.empty() || words.size() % 2 != 0)) {
    err << "bazi-db: luck needs pairs of a date-time and a sex (男 or 女), or - to read "
           "DATETIME,SEX lines from standard input (bazi-db --help shows the usage)\n";
    return kCommandUsageError;
  }

  calendar::ChartCaster caster(request->options, &zones);
  const bool otherClock = request->otherClock();
  out << kTitleRow;
  bool allGood = true;
  if (fromInput) {
    allGood = forEachLine(in, [&](const std::string& line) {
      const std::optional<LuckEntry> entry = entryOfLine(line);
      if (entry) return printEntry(*entry, counting, caster, otherClock, out, err);
      err << "bazi-db: luck: \"" << shown::text(gbk::toUtf8(gbkOf(line)))
          << "\": not DATETIME,SEX\n";
      return false;
    });
  } else {
    for (size_t i = 0; i < words.size(); i += 2) {
      allGood =
          printEntry({words[i], words[i + 1]}, counting, caster, otherClock, out, err) && allGood;
    }
  }
  return entriesStatus(allGood, out, err);
}

}  // namespace bazi::tools
