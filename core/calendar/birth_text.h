#pragma once
// The one reader of a solar birth as people type it and collections write it,
// for casting, the record dialog and the timing of a life:
//   "1988-03-15 10:30", "1988/3/15 10:30", "1988.3.15 10:30" (one separator
//   throughout, ":SS" seconds, "T" in place of the blank);
//   "1988年3月15日10时30分" (号 or 號 for 日; 時, 点 or 點 for 时; the minutes
//   with or without 分, "半" for 30, "整" for 00, "S秒"; "10:30" after 日 too);
//   digits alone: "19880315", "198803151030", "19880315103015", and
//   "19880315 1030";
//   full-width digits and punctuation, blanks around the text and around its
//   marks, and a leading "公历" or "阳历".
// A date without a time of day reads as a date alone. A text that does not
// read, or names a day or time that does not exist, gives the reason; the
// years read are those the calendar casts (1600–2400). Two-digit years, 时辰
// names, AM/PM words and lunar dates do not read.
//
// Pure; usable from any thread.
//
//   const BirthReading birth = readBirthText(gbk);
//   if (!birth.ok()) show(problemText(birth));     // "2001年2月只有28天"
//   else show(understoodText(birth));              // "1988年3月15日 10:30 星期二"

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/civil_time.h"

namespace bazi::calendar {

enum class BirthForm : uint8_t {
  Unreadable,
  DateOnly,  // `moment` holds the date at 00:00
  DateTime,
};

// Why a text does not read as a birth.
enum class BirthProblem : uint8_t {
  None,
  Empty,
  NotADate,        // no form of a date or date-time
  LunarDate,       // written as a 农历 date
  YearOutOfRange,  // outside the years cast
  NoSuchMonth,     // month 0 or past 12
  NoSuchDay,       // 30 February, 31 April, day 0
  NoSuchTime,      // 24:00, 10:61, 60 seconds
};

struct BirthReading {
  BirthForm form = BirthForm::Unreadable;
  // The birth as written. With a problem of a date or time that does not
  // exist, the fields as they were read, for the reason to name them.
  CivilDateTime moment;
  BirthProblem problem = BirthProblem::Empty;

  bool ok() const { return form != BirthForm::Unreadable; }
  bool hasTime() const { return form == BirthForm::DateTime; }
};

// `text` is GBK (ASCII forms are the same in UTF-8).
BirthReading readBirthText(std::string_view text);

// What was read, as a person checks it (GBK): "1988年3月15日 10:30 星期二",
// seconds only when not zero, and a date alone without the time. Empty for a
// text that did not read.
std::string understoodText(const BirthReading& reading);

// Why the text did not read, in Chinese for the window (GBK): "2001年2月只有28天".
std::string problemText(const BirthReading& reading);

// The same in English for the command line: "no such date: 2001-02 has 28 days".
std::string problemPhrase(const BirthReading& reading);

// The text a record keeps for the reading: "1988-03-15 10:30" (":SS" when
// the seconds are not zero), or "1988-03-15" for a date alone.
std::string storedBirthText(const BirthReading& reading);

}  // namespace bazi::calendar
