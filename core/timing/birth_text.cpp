#include "timing/birth_text.h"

#include <string>
#include <vector>

#include "calendar/chart_caster.h"
#include "text/gbk_codec.h"

namespace bazi::timing {
namespace {

// The text as a list of numbers and marks: a digit run is one number, a blank
// run one " " mark, any other character a mark of its own.
struct Token {
  bool number = false;
  int value = 0;
  int digits = 0;
  std::string_view mark;
};

constexpr unsigned char kFullWidthLead = 0xA3;  // GBK row of the full-width ASCII forms
constexpr unsigned char kFullWidthSpaceLead = 0xA1;
constexpr unsigned char kFullWidthSpaceTrail = 0xA1;
constexpr int kFullWidthOffset = 0xA3A1 - '!';

// The full-width forms of ASCII characters as ASCII, the full-width space as a
// blank; other characters unchanged.
std::string halfWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t length = gbk::characterLength(text, at);
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto trail = length == 2 ? static_cast<unsigned char>(text[at + 1]) : 0;
    if (length == 2 && lead == kFullWidthLead && trail >= 0xA1 && trail <= 0xFE) {
      out += static_cast<char>(((lead << 8) | trail) - kFullWidthOffset);
    } else if (length == 2 && lead == kFullWidthSpaceLead && trail == kFullWidthSpaceTrail) {
      out += ' ';
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<Token> tokens(std::string_view text) {
  std::vector<Token> list;
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      Token t{true, 0, 0, {}};
      // Longer runs are no field of a date; stop counting before overflow.
      for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (t.digits < 5) t.value = t.value * 10 + (text[at] - '0');
        ++t.digits;
      }
      list.push_back(t);
    } else if (isBlank(c)) {
      while (at < text.size() && isBlank(text[at])) ++at;
      list.push_back({false, 0, 0, " "});
    } else {
      const size_t length = gbk::characterLength(text, at);
      list.push_back({false, 0, 0, text.substr(at, length)});
      at += length;
    }
  }
  // Blanks around the whole text mean nothing.
  if (!list.empty() && list.back().mark == " ") list.pop_back();
  if (!list.empty() && list.front().mark == " ") list.erase(list.begin());
  return list;
}

// Walks the tokens, each step taking one when it is what the form expects.
class TokenWalk {
 public:
  explicit TokenWalk(const std::vector<Token>& list) : list_(list) {}

  bool atEnd() const { return at_ == list_.size(); }
  // A number of `least` to `most` digits.
  bool number(int& value, int least, int most) {
    if (atEnd() || !list_[at_].number || list_[at_].digits < least || list_[at_].digits > most) {
      return false;
    }
    value = list_[at_++].value;
    return true;
  }
  bool mark(std::string_view text) {
    if (atEnd() || list_[at_].number || list_[at_].mark != text) return false;
    ++at_;
    return true;
  }
  std::string_view peekMark() const { return atEnd() ? std::string_view() : list_[at_].mark; }

 private:
  const std::vector<Token>& list_;
  size_t at_ = 0;
};

bool isDateSeparator(std::string_view mark) { return mark == "-" || mark == "/" || mark == "."; }

// "2001-6-29", "2001/6/29", "2001.6.29" or "2001年6月29日".
bool readDate(TokenWalk& walk, calendar::CivilDateTime& t, bool& chinese) {
  if (!walk.number(t.year, 4, 4)) return false;
  const std::string_view separator = walk.peekMark();
  chinese = separator == "年";
  if (!chinese && !isDateSeparator(separator)) return false;
  walk.mark(separator);
  if (!walk.number(t.month, 1, 2)) return false;
  if (!walk.mark(chinese ? "月" : separator)) return false;
  if (!walk.number(t.day, 1, 2)) return false;
  return !chinese || walk.mark("日");
}

// "2:30", "02:30:15", "2时", "2点30分" or "2時30分15秒" (the hour already read).
bool readTimeAfterHour(TokenWalk& walk, calendar::CivilDateTime& t) {
  if (walk.mark(":")) {
    if (!walk.number(t.minute, 2, 2)) return false;
    return !walk.mark(":") || walk.number(t.second, 2, 2);
  }
  if (!walk.mark("时") && !walk.mark("時") && !walk.mark("点") && !walk.mark("點")) return false;
  if (walk.atEnd()) return true;
  if (!walk.number(t.minute, 1, 2) || !walk.mark("分")) return false;
  if (walk.atEnd()) return true;
  return walk.number(t.second, 1, 2) && walk.mark("秒");
}

bool isValid(const calendar::CivilDateTime& t) {
  return t.year >= calendar::kFirstCastYear && t.year <= calendar::kLastCastYear &&
         t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= calendar::daysInMonth(t.year, t.month) && t.hour <= 23 && t.minute <= 59 &&
         t.second <= 59;
}

}  // namespace

BirthReading readBirthText(std::string_view text) {
  const std::string plain = halfWidth(text);
  const std::vector<Token> list = tokens(plain);
  TokenWalk walk(list);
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
  if (!walk.mark(" ") && !(chinese || walk.mark("T"))) return {};
  if (!walk.number(t.hour, 1, 2) || !readTimeAfterHour(walk, t) || !walk.atEnd()) return {};
  reading.form = BirthForm::DateTime;
  return isValid(t) ? reading : BirthReading{};
}

}  // namespace bazi::timing
