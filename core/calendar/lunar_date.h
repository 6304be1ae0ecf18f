#pragma once
// The Chinese lunar date (农历) of a civil date: from the published tables
// for 1901–2099, computed by the rules of the national standard elsewhere.

#include <map>
#include <string>
#include <vector>

#include "calendar/civil_time.h"
#include "calendar/lunar_months.h"
#include "calendar/solar_terms.h"

namespace bazi::calendar {

struct LunarDate {
  int year = 0;
  int month = 1;  // 1 正月 … 11 冬月, 12 腊月
  int day = 1;    // 1 初一 … 30 三十
  bool leap = false;
  bool operator==(const LunarDate&) const = default;
};

// The civil dates that the published table answers for.
constexpr int kTableFromYear = 1901;
constexpr int kTableToYear = 2099;

// Looks the date up in the table; only for dates of 1901–2099.
LunarDate tabulatedLunarDate(const CivilDate& date);

// Computes the date by the rules; keeps the months of each year it worked out.
class LunarMonthCache {
 public:
  explicit LunarMonthCache(SolarTermCache& terms) : terms_(terms) {}
  LunarDate computedLunarDate(const CivilDate& date);

 private:
  const std::vector<LunarMonth>& monthsOf(int year);
  SolarTermCache& terms_;
  std::map<int, std::vector<LunarMonth>> years_;
};

// The table where it answers, else the computation.
LunarDate lunarDateOf(const CivilDate& date, LunarMonthCache& computed);

// "二〇〇一年五月初九", "二〇二〇年闰四月初一", as GBK.
std::string lunarDateText(const LunarDate& date);
// "闰" for a leap month, else empty (GBK).
std::string leapMarkText(const LunarDate& date);

}  // namespace bazi::calendar
