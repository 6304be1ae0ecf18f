#include "timing/birth_text.h"

#include <array>

#include "calendar/chart_caster.h"
#include "timing/character_code.h"

namespace bazi::timing {
namespace {

// Characters as numbers, the full-width forms of ASCII read as ASCII and the
// full-width space as a blank.
using Code = CharacterCode;

constexpr Code kFullWidthFirst = 0xA3A1;  // ！, the full-width form of '!'
constexpr Code kFullWidthLast = 0xA3FE;
constexpr Code kFullWidthSpace = 0xA1A1;

constexpr Code kYear = codeOf("年");
constexpr Code kMonth = codeOf("月");
constexpr Code kDay = codeOf("日");
constexpr Code kMinute = codeOf("分");
constexpr Code kSecond = codeOf("秒");
constexpr std::array<Code, 4> kHourMarks = {codeOf("时"), codeOf("時"), codeOf("点"), codeOf("點")};

Code halfWidthAt(std::string_view text, size_t at, size_t& length) {
  const Code code = characterAt(text, at, length);
  if (code >= kFullWidthFirst && code <= kFullWidthLast) return code - kFullWidthFirst + '!';
  return code == kFullWidthSpace ? ' ' : code;
}

bool isDigit(Code code) { return code >= '0' && code <= '9'; }
bool isBlank(Code code) { return code == ' ' || code == '\t' || code == '\r' || code == '\n'; }

// The text as numbers and marks: a digit run is one number, a blank run one
// ' ' mark, any other character a mark of its own.
struct Token {
  bool number = false;
  Code mark = 0;
  int value = 0;
  int digits = 0;
};

// The longest form, "2001年6月29日 2时30分15秒", has 14 tokens.
constexpr size_t kMostTokens = 16;

class Tokens {
 public:
  // False when the text has more tokens than any form.
  bool read(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
      size_t length = 0;
      const Code code = halfWidthAt(text, at, length);
      at += length;
      if (isDigit(code)) {
        Token* last = count_ > 0 ? &list_[count_ - 1] : nullptr;
        if (last && last->number) {
          // Longer runs are no field of a date; stop before overflow.
          if (last->digits < 5) last->value = last->value * 10 + static_cast<int>(code - '0');
          ++last->digits;
          continue;
        }
        if (!push({true, 0, static_cast<int>(code - '0'), 1})) return false;
      } else if (isBlank(code)) {
        if (count_ > 0 && isBlankToken(list_[count_ - 1])) continue;
        if (!push({false, ' ', 0, 0})) return false;
      } else if (!push({false, code, 0, 0})) {
        return false;
      }
    }
    // Blanks around the whole text mean nothing.
    if (count_ > 0 && isBlankToken(list_[count_ - 1])) --count_;
    if (count_ > 0 && isBlankToken(list_[0])) first_ = 1;
    return true;
  }

  bool atEnd() const { return first_ == count_; }
  // A number of `least` to `most` digits.
  bool number(int& value, int least, int most) {
    if (atEnd() || !list_[first_].number || list_[first_].digits < least ||
        list_[first_].digits > most) {
      return false;
    }
    value = list_[first_++].value;
    return true;
  }
  bool mark(Code code) {
    if (atEnd() || list_[first_].number || list_[first_].mark != code) return false;
    ++first_;
    return true;
  }
  Code peekMark() const { return atEnd() ? kOtherCharacter : list_[first_].mark; }

 private:
  static bool isBlankToken(const Token& token) { return !token.number && token.mark == ' '; }

  bool push(const Token& token) {
    if (count_ == kMostTokens) return false;
    list_[count_++] = token;
    return true;
  }

  std::array<Token, kMostTokens> list_{};
  size_t count_ = 0;
  size_t first_ = 0;
};

bool isDateSeparator(Code mark) { return mark == '-' || mark == '/' || mark == '.'; }

// "2001-6-29", "2001/6/29", "2001.6.29" or "2001年6月29日".
bool readDate(Tokens& walk, calendar::CivilDateTime& t, bool& chinese) {
  if (!walk.number(t.year, 4, 4)) return false;
  const Code separator = walk.peekMark();
  chinese = separator == kYear;
  if (!chinese && !isDateSeparator(separator)) return false;
  walk.mark(separator);
  if (!walk.number(t.month, 1, 2)) return false;
  if (!walk.mark(chinese ? kMonth : separator)) return false;
  if (!walk.number(t.day, 1, 2)) return false;
  return !chinese || walk.mark(kDay);
}

bool hourMark(Tokens& walk) {
  for (Code mark : kHourMarks) {
    if (walk.mark(mark)) return true;
  }
  return false;
}

// "2:30", "02:30:15", "2时", "2点30分" or "2時30分15秒" (the hour already read).
bool readTimeAfterHour(Tokens& walk, calendar::CivilDateTime& t) {
  if (walk.mark(':')) {
    if (!walk.number(t.minute, 2, 2)) return false;
    return !walk.mark(':') || walk.number(t.second, 2, 2);
  }
  if (!hourMark(walk)) return false;
  if (walk.atEnd()) return true;
  if (!walk.number(t.minute, 1, 2) || !walk.mark(kMinute)) return false;
  if (walk.atEnd()) return true;
  return walk.number(t.second, 1, 2) && walk.mark(kSecond);
}

bool isValid(const calendar::CivilDateTime& t) {
  return t.year >= calendar::kFirstCastYear && t.year <= calendar::kLastCastYear && t.month >= 1 &&
         t.month <= 12 && t.day >= 1 && t.day <= calendar::daysInMonth(t.year, t.month) &&
         t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

}  // namespace

BirthReading readBirthText(std::string_view text) {
  Tokens walk;
  if (!walk.read(text)) return {};
  BirthReading reading;
  calendar::CivilDateTime& t = reading.moment;
  t = {};
  bool chinese = false;
  if (!readDate(walk, t, chinese)) return {};
  if (walk.atEnd()) {
    reading.form = BirthForm::DateOnly;
    return isValid(t) ? reading : BirthReading{};
  }
  // The time follows a blank, or a "T" in the numeric form; after 日 directly.
  if (!walk.mark(' ') && !(chinese || walk.mark('T'))) return {};
  if (!walk.number(t.hour, 1, 2) || !readTimeAfterHour(walk, t) || !walk.atEnd()) return {};
  reading.form = BirthForm::DateTime;
  return isValid(t) ? reading : BirthReading{};
}

}  // namespace bazi::timing
