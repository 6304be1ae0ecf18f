/*
 * Reads a typed solar birth into a BirthReading and renders readings back as text. Reading runs in
 * two stages. First, Tokens splits the GBK text into numbers and single-character marks, folding
 * full-width forms to ASCII and dropping blanks except as a ' ' mark between two numbers. Then
 * readBirthText walks those tokens in order through the calendar words, readDate and readTime,
 * each consuming only what it matches, and checked refuses fields that name no real day or time.
 * The remaining functions render a reading for a person, the reason for a failure in Chinese or
 * English, and the form a record stores.
 */
#include "calendar/birth_text.h"

#include <array>
#include <cstdio>

#include "calendar/chart_caster.h"
#include "calendar/date_time_text.h"
#include "text/blanks.h"
#include "text/character_code.h"

namespace bazi::calendar {
namespace {

using gbk::codeOf;
using Code = gbk::CharacterCode;

// The full-width forms of ASCII read as ASCII.
constexpr Code kFullWidthFirst = 0xA3A1;  // ！, the full-width form of '!'
constexpr Code kFullWidthLast = 0xA3FE;

constexpr Code kYear = codeOf("年");
constexpr Code kMonth = codeOf("月");
constexpr std::array<Code, 3> kDayMarks = {codeOf("日"), codeOf("号"), codeOf("號")};
constexpr std::array<Code, 4> kHourMarks = {codeOf("时"), codeOf("時"), codeOf("点"), codeOf("點")};
constexpr Code kMinute = codeOf("分");
constexpr Code kSecond = codeOf("秒");
constexpr Code kHalfHour = codeOf("半");
constexpr Code kSharp = codeOf("整");
// "公历", "阳历": a solar date, as it should be. "农历", "阴历": a lunar one.
constexpr std::array<Code, 2> kSolarWords = {codeOf("公"), codeOf("阳")};
constexpr std::array<Code, 4> kLunarWords = {codeOf("农"), codeOf("阴"), codeOf("農"),
                                             codeOf("陰")};
constexpr std::array<Code, 2> kCalendarMarks = {codeOf("历"), codeOf("曆")};

// The longest run of digits any form has: "19880315103015".
constexpr int kMostDigits = 14;
// The longest form, "公历 1988年3月15日 10时30分15秒", has 14 tokens.
constexpr size_t kMostTokens = 24;

// The full-width block maps to ASCII by its distance from '!', so a full-width digit tests as a
// digit; `length` receives the character's byte count.
Code halfWidthAt(std::string_view text, size_t at, size_t& length) {
  const Code code = gbk::characterAt(text, at, length);
  if (code >= kFullWidthFirst && code <= kFullWidthLast) return code - kFullWidthFirst + '!';
  return code;
}

bool isDigit(Code code) { return code >= '0' && code <= '9'; }

// A digit run is one number, any other character a mark of its own. Blanks
// separate only two numbers ("1988-03-15 10:30", "19880315 1030"); next to
// a mark they mean nothing, and a blank between numbers is the mark ' '.
struct Token {
  bool number = false;
  Code mark = 0;
  // A number keeps its digit count besides its value, so leading zeros still count toward the
  // form: "0315" is four digits.
  int64_t value = 0;
  int digits = 0;
};

template <size_t N>
bool isOneOf(Code code, const std::array<Code, N>& codes) {
  for (Code c : codes) {
    if (c == code) return true;
  }
  return false;
}

class Tokens {
 public:
  // False when the text has more tokens or longer digit runs than any form.
  bool read(std::string_view text) {
    // This flag is set by a blank and cleared by the next character, and it is what splits
    // "19880315 1030" into two numbers instead of one.
    bool blankBefore = false;
    for (size_t at = 0; at < text.size();) {
      size_t length = 0;
      const Code code = halfWidthAt(text, at, length);
      const bool blank = gbk::isBlankCharacter(text, at, length);
      at += length;
      if (blank) {
        blankBefore = true;
        continue;
      }
      // This is the last token pushed, or null at the start, so that a digit can extend it.
      Token* last = count_ > 0 ? &list_[count_ - 1] : nullptr;
      if (!isDigit(code)) {
        if (!push({false, code, 0, 0})) return false;
      } else if (last && last->number && !blankBefore) {
        // The cap keeps `value` below 10^14, well inside int64.
        if (++last->digits > kMostDigits) return false;
        last->value = last->value * 10 + (code - '0');
      } else {
        // A digit run after a blank that follows another number gets a ' ' mark first, so
        // "19880315 1030" yields 19880315, ' ', 1030. After a mark no ' ' is inserted, so "1988 年"
        // yields 1988, 年.
        if (last && last->number && !push({false, ' ', 0, 0})) return false;
        if (!push({true, 0, static_cast<int64_t>(code - '0'), 1})) return false;
      }
      blankBefore = false;
    }
    return true;
  }

  bool empty() const { return count_ == 0; }
  bool atEnd() const { return at_ == count_; }
  // The next token when it is a number of `least` to `most` digits.
  bool number(int64_t& value, int least, int most) {
    // A token outside the digit range is left unconsumed, so the caller can try another form at
    // the same place.
    if (atEnd() || !list_[at_].number || list_[at_].digits < least || list_[at_].digits > most) {
      return false;
    }
    value = list_[at_++].value;
    return true;
  }
  bool number(int& value, int least, int most) {
    int64_t wide = 0;
    if (!number(wide, least, most)) return false;
    value = static_cast<int>(wide);
    return true;
  }
  // This returns zero when the next token is a mark or there is none.
  int nextDigits() const { return atEnd() || !list_[at_].number ? 0 : list_[at_].digits; }
  bool mark(Code code) {
    if (atEnd() || list_[at_].number || list_[at_].mark != code) return false;
    ++at_;
    return true;
  }
  template <size_t N>
  bool markOf(const std::array<Code, N>& codes) {
    if (atEnd() || list_[at_].number || !isOneOf(list_[at_].mark, codes)) return false;
    ++at_;
    return true;
  }
  Code peekMark() const { return atEnd() || list_[at_].number ? 0 : list_[at_].mark; }

 private:
  bool push(const Token& token) {
    // A text with more tokens than the array holds fails the whole read.
    if (count_ == kMostTokens) return false;
    list_[count_++] = token;
    return true;
  }

  std::array<Token, kMostTokens> list_{};
  size_t count_ = 0;
  size_t at_ = 0;
};

bool isDateSeparator(Code mark) { return mark == '-' || mark == '/' || mark == '.'; }

// How a date was written, which decides what may follow it.
enum class DateForm { None, Numeric, Chinese, Digits, DigitsWithTime };

// "1988-3-15", "1988/3/15", "1988.3.15", "1988年3月15日", or digits alone.
DateForm readDate(Tokens& walk, CivilDateTime& t) {
  // Eight, twelve and fourteen digits are the digits-only forms; any other count must start with a
  // four-digit year.
  const int digits = walk.nextDigits();
  int64_t value = 0;
  if (digits == 8 || digits == 12 || digits == 14) {
    // This cannot fail, since the digit count was just checked.
    walk.number(value, digits, digits);
    // Fields are peeled off the low end. For "198803151030", minute is 30 and hour is 10, then
    // 19880315 leaves day 15, month 3 and year 1988; fourteen digits take the seconds first and
    // divide them off.
    if (digits == 14) t.second = static_cast<int>(value % 100);
    if (digits >= 12) {
      value /= digits == 14 ? 100 : 1;
      t.minute = static_cast<int>(value % 100);
      t.hour = static_cast<int>(value / 100 % 100);
      value /= 10000;
    }
    t.day = static_cast<int>(value % 100);
    t.month = static_cast<int>(value / 100 % 100);
    t.year = static_cast<int>(value / 10000);
    // Eight digits are a date alone that may still take a time, while twelve or fourteen already
    // hold one and must end the text.
    return digits == 8 ? DateForm::Digits : DateForm::DigitsWithTime;
  }
  // A year must be exactly four digits, so "88-3-15" does not read.
  if (!walk.number(t.year, 4, 4)) return DateForm::None;
  const Code separator = walk.peekMark();
  if (separator == kYear) {
    walk.mark(kYear);
    const bool read = walk.number(t.month, 1, 2) && walk.mark(kMonth) && walk.number(t.day, 1, 2) &&
                      walk.markOf(kDayMarks);
    return read ? DateForm::Chinese : DateForm::None;
  }
  if (!isDateSeparator(separator)) return DateForm::None;
  walk.mark(separator);
  // The same separator must appear twice, so "1988-3/15" fails.
  const bool read = walk.number(t.month, 1, 2) && walk.mark(separator) && walk.number(t.day, 1, 2);
  return read ? DateForm::Numeric : DateForm::None;
}

// "10:30", "10:30:15", "1030", "103015", "10时", "10点30分", "10点半",
// "10点整", "10時30分15秒"; true when the text ends with it.
bool readTime(Tokens& walk, CivilDateTime& t) {
  int64_t compact = 0;
  // Four or six digits with no marks form a compact time: "103015" gives second 15, then 1030
  // gives 10:30.
  if (walk.number(compact, 4, 4) || walk.number(compact, 6, 6)) {
    if (compact >= 10000) {
      t.second = static_cast<int>(compact % 100);
      compact /= 100;
    }
    t.hour = static_cast<int>(compact / 100);
    t.minute = static_cast<int>(compact % 100);
    return walk.atEnd();
  }
  if (!walk.number(t.hour, 1, 2)) return false;
  if (walk.mark(':')) {
    // After a colon, minutes and seconds need two digits each.
    if (!walk.number(t.minute, 2, 2)) return false;
    if (walk.mark(':') && !walk.number(t.second, 2, 2)) return false;
    return walk.atEnd();
  }
  if (!walk.markOf(kHourMarks)) return false;
  // "10时" and "10点整" leave the minutes at zero; anything after 整 fails.
  if (walk.atEnd() || walk.mark(kSharp)) return walk.atEnd();
  if (walk.mark(kHalfHour)) {
    t.minute = 30;
    return walk.atEnd();
  }
  if (!walk.number(t.minute, 1, 2)) return false;
  // 分 may be left out only when the minutes end the text; seconds need 分 before them and 秒 after,
  // so "10点30" and "10点30分15秒" read.
  const bool minuteMark = walk.mark(kMinute);
  if (walk.atEnd()) return true;
  return minuteMark && walk.number(t.second, 1, 2) && walk.mark(kSecond) && walk.atEnd();
}

// The fields read are kept so that problemText and problemPhrase can name them.
BirthReading refused(BirthProblem problem, const CivilDateTime& t = {}) {
  return {BirthForm::Unreadable, t, problem};
}

// Whether the fields as read name a day and a time that exist.
BirthReading checked(BirthForm form, const CivilDateTime& t) {
  // The checks run in the order year, month, day, time, so daysInMonth only ever sees a month from
  // 1 to 12.
  if (t.year < kFirstCastYear || t.year > kLastCastYear) {
    return refused(BirthProblem::YearOutOfRange, t);
  }
  if (t.month < 1 || t.month > 12) return refused(BirthProblem::NoSuchMonth, t);
  if (t.day < 1 || t.day > daysInMonth(t.year, t.month)) return refused(BirthProblem::NoSuchDay, t);
  // Fields come from digit runs and are never negative, so only the upper bounds need checking.
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return refused(BirthProblem::NoSuchTime, t);
  return {form, t, BirthProblem::None};
}

// "公历", "阳历" are passed over; "农历", "阴历" make the text a lunar date.
bool lunarWords(Tokens& walk) {
  // A solar word takes an optional 历 and the reading goes on; a lunar word is refused as lunar
  // only when 历 follows it.
  if (walk.markOf(kSolarWords)) {
    walk.markOf(kCalendarMarks);
    return false;
  }
  return walk.markOf(kLunarWords) && walk.markOf(kCalendarMarks);
}

std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string clockText(const CivilDateTime& t) {
  std::string text = twoDigits(t.hour) + ":" + twoDigits(t.minute);
  if (t.second != 0) text += ":" + twoDigits(t.second);
  return text;
}

// This table is indexed by weekdayOf's result in understoodText.
constexpr std::array<const char*, 7> kWeekdays = {"日", "一", "二", "三", "四", "五", "六"};

}  // namespace

BirthReading readBirthText(std::string_view text) {
  Tokens walk;
  // Too many tokens or too long a digit run counts as not a date.
  if (!walk.read(text)) return refused(BirthProblem::NotADate);
  if (walk.empty()) return refused(BirthProblem::Empty);
  // Calendar words come first, so a lunar date is refused before any number is read.
  if (lunarWords(walk)) return refused(BirthProblem::LunarDate);
  CivilDateTime t;
  // Date forms without a time leave these fields at zero, so a date alone holds 00:00.
  t.hour = t.minute = t.second = 0;
  const DateForm date = readDate(walk, t);
  if (date == DateForm::None) return refused(BirthProblem::NotADate);
  if (date == DateForm::DigitsWithTime) {
    // Twelve or fourteen digits already carry the time, so nothing may follow them.
    return walk.atEnd() ? checked(BirthForm::DateTime, t) : refused(BirthProblem::NotADate);
  }
  if (walk.atEnd()) return checked(BirthForm::DateOnly, t);
  // The time follows a blank, or "T" in the numeric forms; directly after 日.
  if (date != DateForm::Chinese && !walk.mark(' ') && !walk.mark('T')) {
    return refused(BirthProblem::NotADate);
  }
  if (!readTime(walk, t)) return refused(BirthProblem::NotADate);
  return checked(BirthForm::DateTime, t);
}

std::string understoodText(const BirthReading& reading) {
  if (!reading.ok()) return {};
  const CivilDateTime& t = reading.moment;
  std::string text = std::to_string(t.year) + "年" + std::to_string(t.month) + "月" +
                     std::to_string(t.day) + "日 ";
  if (reading.hasTime()) text += clockText(t) + " ";
  return text + "星期" + kWeekdays[static_cast<size_t>(weekdayOf(t.date()))];
}

std::string problemText(const BirthReading& reading) {
  const CivilDateTime& t = reading.moment;
  switch (reading.problem) {
    case BirthProblem::None:
      return {};
    case BirthProblem::Empty:
      return "未填写出生日期";
    case BirthProblem::NotADate:
      return "无法识别为日期，可写作 1988-03-15 10:30、1988年3月15日10时30分或 198803151030";
    case BirthProblem::LunarDate:
      return "这是农历日期，此处须填公历（阳历）日期";
    case BirthProblem::YearOutOfRange:
      return "年份须在" + std::to_string(kFirstCastYear) + "至" + std::to_string(kLastCastYear) +
             "之间";
    case BirthProblem::NoSuchMonth:
      return "没有" + std::to_string(t.month) + "月";
    case BirthProblem::NoSuchDay:
      // A day below 1 is named as written; a day past the month's end gets the month's length
      // instead, so 2001-2-30 gives "2001年2月只有28天".
      if (t.day < 1) return "没有" + std::to_string(t.day) + "日";
      return std::to_string(t.year) + "年" + std::to_string(t.month) + "月只有" +
             std::to_string(daysInMonth(t.year, t.month)) + "天";
    case BirthProblem::NoSuchTime:
      return "没有" + clockText(t) + "这个时刻";
  }
  return {};
}

std::string problemPhrase(const BirthReading& reading) {
  const CivilDateTime& t = reading.moment;
  switch (reading.problem) {
    case BirthProblem::None:
      return {};
    case BirthProblem::Empty:
      return "empty";
    case BirthProblem::NotADate:
      return "not a date-time";
    case BirthProblem::LunarDate:
      return "a lunar date; a solar date is needed";
    case BirthProblem::YearOutOfRange:
      return "year " + std::to_string(t.year) + " outside " + std::to_string(kFirstCastYear) + "-" +
             std::to_string(kLastCastYear);
    case BirthProblem::NoSuchMonth:
      return "no such month: " + std::to_string(t.month);
    case BirthProblem::NoSuchDay:
      if (t.day < 1) return "no such date: day " + std::to_string(t.day);
      return "no such date: " + std::to_string(t.year) + "-" + twoDigits(t.month) + " has " +
             std::to_string(daysInMonth(t.year, t.month)) + " days";
    case BirthProblem::NoSuchTime:
      return "no such time of day: " + clockText(t);
  }
  return {};
}

std::string storedBirthText(const BirthReading& reading) {
  if (!reading.ok()) return {};
  if (reading.hasTime()) return dateTimeText(reading.moment);
  // The first ten characters of dateTimeText are the date, as in "1988-03-15".
  return dateTimeText(reading.moment).substr(0, 10);
}

}  // namespace bazi::calendar
