#include "calendar/date_time_text.h"

#include <cstdio>

#include "calendar/chart_caster.h"

namespace bazi::calendar {
namespace {

// A cursor over the text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ == text_.size(); }

  // Up to `most` digits, at least one.
  bool number(int& value, size_t most) {
    size_t count = 0;
    value = 0;
    while (pos_ < text_.size() && count < most && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + (text_[pos_++] - '0');
      ++count;
    }
    return count > 0;
  }

  bool exactDigits(int& value, size_t count) {
    const size_t start = pos_;
    return number(value, count) && pos_ - start == count;
  }

  bool literal(std::string_view word) {
    if (text_.substr(pos_).starts_with(word)) {
      pos_ += word.size();
      return true;
    }
    return false;
  }

  size_t blanks() {
    const size_t start = pos_;
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    return pos_ - start;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

DateTimeReading refused(std::string error) { return {false, {}, std::move(error)}; }

DateTimeReading checked(const CivilDateTime& t) {
  if (t.year < kFirstCastYear || t.year > kLastCastYear) {
    return refused("year " + std::to_string(t.year) + " outside 1600-2400");
  }
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month)) {
    return refused("no such date");
  }
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return refused("no such time of day");
  return {true, t, {}};
}

// "2001-06-29 02:30[:SS]", "2001/6/29 2:30[:SS]", "2001.6.29 2:30[:SS]",
// "2001-06-29T02:30".
DateTimeReading readNumericForm(Scanner& s, char separator, TimeOfDay time) {
  CivilDateTime t;
  const std::string_view sep(&separator, 1);
  if (!s.number(t.month, 2) || !s.literal(sep) || !s.number(t.day, 2)) {
    return refused("not a date-time");
  }
  if (s.atEnd()) {
    if (time == TimeOfDay::Optional) return {true, t, {}};
    return refused("a date without a time of day");
  }
  if (s.blanks() == 0 && !s.literal("T")) return refused("not a date-time");
  if (!s.number(t.hour, 2) || !s.literal(":") || !s.exactDigits(t.minute, 2)) {
    return refused("not a time of day");
  }
  if (s.literal(":") && !s.exactDigits(t.second, 2)) return refused("not a time of day");
  if (!s.atEnd()) return refused("not a date-time");
  return {true, t, {}};
}

// "2001年6月29日2时30分[S秒]".
DateTimeReading readChineseForm(Scanner& s, TimeOfDay time) {
  CivilDateTime t;
  if (!s.number(t.month, 2) || !s.literal("月") || !s.number(t.day, 2) || !s.literal("日")) {
    return refused("not a date-time");
  }
  s.blanks();
  if (s.atEnd()) {
    if (time == TimeOfDay::Optional) return {true, t, {}};
    return refused("a date without a time of day");
  }
  if (!s.number(t.hour, 2) || !(s.literal("时") || s.literal("點") || s.literal("点"))) {
    return refused("not a time of day");
  }
  if (!s.atEnd() && (!s.number(t.minute, 2) || !s.literal("分"))) {
    return refused("not a time of day");
  }
  if (!s.atEnd() && (!s.number(t.second, 2) || !s.literal("秒"))) {
    return refused("not a time of day");
  }
  if (!s.atEnd()) return refused("not a date-time");
  return {true, t, {}};
}

}  // namespace

DateTimeReading readDateTime(std::string_view text, TimeOfDay time) {
  Scanner s(trimmed(text));
  if (s.atEnd()) return refused("empty");
  int year = 0;
  if (!s.exactDigits(year, 4)) return refused("not a date-time");
  DateTimeReading reading;
  if (s.literal("-")) {
    reading = readNumericForm(s, '-', time);
  } else if (s.literal("/")) {
    reading = readNumericForm(s, '/', time);
  } else if (s.literal(".")) {
    reading = readNumericForm(s, '.', time);
  } else if (s.literal("年")) {
    reading = readChineseForm(s, time);
  } else {
    return refused("not a date-time");
  }
  if (!reading.ok) return reading;
  reading.value.year = year;
  return checked(reading.value);
}

std::string dateTimeText(const CivilDateTime& t) {
  char text[40];
  if (t.second == 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
  }
  return text;
}

}  // namespace bazi::calendar
