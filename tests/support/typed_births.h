#pragma once
// Births as people type them, with what each must read as — or why it must
// be refused. One table for every place a birth is typed: the reader itself,
// bazi-db cast, the record dialog. Texts are UTF-8.

namespace bazi::testing {

struct TypedBirth {
  const char* name;
  const char8_t* text;
  // As a record keeps it; empty when the text is refused.
  const char* stored;
  // As the reader says it understood it; for a refused text, the reason in
  // Chinese (the window's) and in English (the command line's).
  const char8_t* understood;
  const char8_t* reason;
  const char* phrase;
};

inline constexpr TypedBirth kTypedBirths[] = {
    {"dashes", u8"1988-03-15 10:30", "1988-03-15 10:30", u8"1988年3月15日 10:30 星期二", u8"", ""},
    {"slashes, one digit", u8"1988/3/15 10:30", "1988-03-15 10:30", u8"1988年3月15日 10:30 星期二",
     u8"", ""},
    {"dots, a date alone", u8"1988.3.15", "1988-03-15", u8"1988年3月15日 星期二", u8"", ""},
    {"Chinese marks", u8"1988年3月15日10时30分", "1988-03-15 10:30", u8"1988年3月15日 10:30 星期二",
     u8"", ""},
    {"digits alone", u8"198803151030", "1988-03-15 10:30", u8"1988年3月15日 10:30 星期二", u8"",
     ""},
    {"a date in digits", u8"19880315", "1988-03-15", u8"1988年3月15日 星期二", u8"", ""},
    {"digits, then the time", u8"19880315 1030", "1988-03-15 10:30", u8"1988年3月15日 10:30 星期二",
     u8"", ""},
    {"digits with seconds", u8"19880315103015", "1988-03-15 10:30:15",
     u8"1988年3月15日 10:30:15 星期二", u8"", ""},
    {"full-width", u8"１９８８－０３－１５　１０：３０", "1988-03-15 10:30",
     u8"1988年3月15日 10:30 星期二", u8"", ""},
    {"full-width digits, Chinese marks", u8"１９８８年３月１５日１０时３０分", "1988-03-15 10:30",
     u8"1988年3月15日 10:30 星期二", u8"", ""},
    {"blanks around the marks", u8"  1988 - 3 - 15   10:30 ", "1988-03-15 10:30",
     u8"1988年3月15日 10:30 星期二", u8"", ""},
    {"blanks after Chinese marks", u8"1988年 3月 15日 10时 30分", "1988-03-15 10:30",
     u8"1988年3月15日 10:30 星期二", u8"", ""},
    {"T for the blank", u8"1988-03-15T10:30", "1988-03-15 10:30", u8"1988年3月15日 10:30 星期二",
     u8"", ""},
    {"号 and 点半", u8"1988年3月15号10点半", "1988-03-15 10:30", u8"1988年3月15日 10:30 星期二",
     u8"", ""},
    {"點整", u8"1988年3月15日10點整", "1988-03-15 10:00", u8"1988年3月15日 10:00 星期二", u8"", ""},
    {"minutes without 分", u8"1988年3月15日10时30", "1988-03-15 10:30",
     u8"1988年3月15日 10:30 星期二", u8"", ""},
    {"a colon time after 日", u8"1988年3月15日 9:05", "1988-03-15 09:05",
     u8"1988年3月15日 09:05 星期二", u8"", ""},
    {"公历 before the date", u8"公历1988年3月15日", "1988-03-15", u8"1988年3月15日 星期二", u8"",
     ""},
    {"seconds", u8"1988-03-15 10:30:15", "1988-03-15 10:30:15", u8"1988年3月15日 10:30:15 星期二",
     u8"", ""},
    {"秒", u8"2001年6月29日2時30分15秒", "2001-06-29 02:30:15", u8"2001年6月29日 02:30:15 星期五",
     u8"", ""},
    {"a leap day", u8"2000-02-29 23:59", "2000-02-29 23:59", u8"2000年2月29日 23:59 星期二", u8"",
     ""},
    {"the first minute cast", u8"1600-01-01 00:00", "1600-01-01 00:00",
     u8"1600年1月1日 00:00 星期六", u8"", ""},
    {"the last second cast", u8"2400-12-31 23:59:59", "2400-12-31 23:59:59",
     u8"2400年12月31日 23:59:59 星期日", u8"", ""},

    {"nothing", u8"", "", u8"", u8"未填写出生日期", "empty"},
    {"blanks", u8" 　 ", "", u8"", u8"未填写出生日期", "empty"},
    {"30 February", u8"1988-02-30 10:00", "", u8"", u8"1988年2月只有29天",
     "no such date: 1988-02 has 29 days"},
    {"30 February 1700", u8"1700-02-30", "", u8"", u8"1700年2月只有28天",
     "no such date: 1700-02 has 28 days"},
    {"day 0", u8"1988-04-00", "", u8"", u8"没有0日", "no such date: day 0"},
    {"month 13", u8"1988-13-01", "", u8"", u8"没有13月", "no such month: 13"},
    {"24:61", u8"1988-03-15 24:61", "", u8"", u8"没有24:61这个时刻", "no such time of day: 24:61"},
    {"minute 60", u8"1988年3月15日10时60分", "", u8"", u8"没有10:60这个时刻",
     "no such time of day: 10:60"},
    {"a year past the calendar", u8"2900-01-01 10:00", "", u8"", u8"年份须在1600至2400之间",
     "year 2900 outside 1600-2400"},
    {"a year before it", u8"1599-12-31 23:59", "", u8"", u8"年份须在1600至2400之间",
     "year 1599 outside 1600-2400"},
    {"a lunar date", u8"农历1988年正月廿八", "", u8"", u8"这是农历日期，此处须填公历（阳历）日期",
     "a lunar date; a solar date is needed"},
};

// Texts that read as no date at all.
inline constexpr const char8_t* kNoDates[] = {
    u8"2900",
    u8"88-03-15 10:30",
    u8"1988-03/15 10:30",
    u8"1988.3/15",
    u8"1988-03-15 10",
    u8"1988-03-15 2:3",
    u8"1988-03-15 午时",
    u8"1988-03-15 10:30 下午",
    u8"1988-03-1510:30",
    u8"1988-03-15T",
    u8"1988年正月廿八",
    u8"1988年3月15",
    u8"1988031",
    u8"1988031510",
    u8"1988 03 15",
    u8"六月二十九日",
};

}  // namespace bazi::testing
