#include "calendar/lunar_date.h"

#include <array>

#include "calendar/lunar_table.h"

namespace bazi::calendar {
namespace {

constexpr std::array<const char*, 10> kDigits = {"〇", "一", "二", "三", "四",
                                                 "五", "六", "七", "八", "九"};
constexpr std::array<const char*, 12> kMonthNames = {"正", "二", "三", "四", "五", "六",
                                                     "七", "八", "九", "十", "冬", "腊"};
constexpr std::array<const char*, 10> kDayUnits = {"十", "一", "二", "三", "四",
                                                   "五", "六", "七", "八", "九"};

std::string dayText(int day) {
  if (day == 10) return "初十";
  if (day == 20) return "二十";
  if (day == 30) return "三十";
  static constexpr std::array<const char*, 3> kTens = {"初", "十", "廿"};
  return std::string(kTens[static_cast<size_t>(day / 10)]) +
         kDayUnits[static_cast<size_t>(day % 10)];
}

}  // namespace

LunarDate tabulatedLunarDate(const CivilDate& date) {
  const int64_t day = daysFromCivil(date);
  int year = date.year;
  LunarTableYear entry = lunarTableYear(year);
  if (day < entry.newYearDay) entry = lunarTableYear(--year);
  int64_t first = entry.newYearDay;
  LunarDate result{year, 1, 1, false};
  for (int i = 0; i < entry.monthCount; ++i) {
    const int length = entry.monthLengths[static_cast<size_t>(i)];
    if (day < first + length) {
      result.day = static_cast<int>(day - first) + 1;
      return result;
    }
    first += length;
    // The next month is the leap one when it follows the month of its number.
    if (!result.leap && result.month == entry.leapMonth) {
      result.leap = true;
    } else {
      result.leap = false;
      ++result.month;
    }
  }
  return result;  // not reached: a year's months cover the days up to the next new year
}

const std::vector<LunarMonth>& LunarMonthCache::monthsOf(int year) {
  auto found = years_.find(year);
  if (found == years_.end()) found = years_.emplace(year, computeLunarMonths(year, terms_)).first;
  return found->second;
}

LunarDate LunarMonthCache::computedLunarDate(const CivilDate& date) {
  const int64_t day = daysFromCivil(date);
  // The span from the eleventh month of the year before up to the eleventh
  // month of this year; later days belong to the next span.
  const std::vector<LunarMonth>* months = &monthsOf(date.year);
  if (day >= months->back().firstDay) months = &monthsOf(date.year + 1);
  for (size_t i = months->size() - 1; i-- > 0;) {
    const LunarMonth& m = (*months)[i];
    if (day >= m.firstDay)
      return {m.year, m.number, static_cast<int>(day - m.firstDay) + 1, m.leap};
  }
  return {};  // not reached: the span starts before the first day of the year
}

LunarDate lunarDateOf(const CivilDate& date, LunarMonthCache& computed) {
  if (date.year >= kTableFromYear && date.year <= kTableToYear) return tabulatedLunarDate(date);
  return computed.computedLunarDate(date);
}

std::string lunarDateText(const LunarDate& date) {
  std::string text;
  text.reserve(24);
  const std::string digits = std::to_string(date.year);
  for (char c : digits) text += kDigits[static_cast<size_t>(c - '0')];
  text += "年";
  if (date.leap) text += "闰";
  text += kMonthNames[static_cast<size_t>(date.month - 1)];
  text += "月";
  text += dayText(date.day);
  return text;
}

std::string leapMarkText(const LunarDate& date) { return date.leap ? "闰" : ""; }

}  // namespace bazi::calendar
