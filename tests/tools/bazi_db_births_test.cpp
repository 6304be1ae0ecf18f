// Births as bazi-db cast reads them, on the clocks of their places, with the
// charts a birth near a boundary may have; bazi-db places.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "bazi_db_program.h"
#include "program_output.h"
#include "typed_births.h"

namespace bazi {
namespace {

using testing::bazidb;
using ::testing::HasSubstr;
using testing::parse;
using testing::Rows;
using testing::utf8;

// The typed births of the reader's own table, as a user gives them to cast.
TEST(CastBirths, TheTypedBirthsTable) {
  for (const testing::TypedBirth& c : testing::kTypedBirths) {
    const std::string text = utf8(c.text);
    const auto run = bazidb({"cast", text});
    if (c.stored[0] == '\0') {
      EXPECT_EQ(run.exitCode, 1) << c.name;
      EXPECT_THAT(run.err, HasSubstr("\": " + std::string(c.phrase) + "\n")) << c.name;
      EXPECT_EQ(parse(run.out).size(), 1u) << c.name;
      continue;
    }
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    const Rows rows = parse(run.out);
    ASSERT_EQ(rows.size(), 2u) << c.name;
    EXPECT_EQ(rows[1][0], c.stored) << c.name;
    // A date alone casts three pillars.
    const bool dateAlone = std::string(c.stored).size() == 10;
    EXPECT_EQ(rows[1][1].size(), dateAlone ? 3 * 6 + 2 : 4 * 6 + 3) << c.name;
  }
  for (const char8_t* text : testing::kNoDates) {
    const auto run = bazidb({"cast", utf8(text)});
    EXPECT_EQ(run.exitCode, 1) << utf8(text);
    EXPECT_THAT(run.err, HasSubstr("\": not a date-time\n")) << utf8(text);
  }
}

TEST(CastBirths, ADateAloneCastsThreePillars) {
  const auto run = bazidb({"cast", "1988.3.15", "1988-03-15 10:30"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1988-03-15", utf8(u8"戊辰 乙卯 己巳"),
                                               utf8(u8"一九八八年正月廿八"), ""}));
  EXPECT_EQ(rows[2][1], utf8(u8"戊辰 乙卯 己巳 己巳"));
}

// Each birth on the clock of its zone, and the clock the chart was cast for.
TEST(CastBirths, OnTheClockOfAZone) {
  struct ZoneCase {
    std::vector<std::string> args;
    const char* castFor;
    const char* clock;
    const char8_t* chart;
  };
  const ZoneCase kCases[] = {
      {{"--zone", "Asia/Hong_Kong", "1970-07-01 12:30"},
       "1970-07-01 11:30",
       "Asia/Hong_Kong standard time UTC+8 (the clock showed summer time, HKST UTC+9)",
       u8"庚戌 壬午 壬午 丙午"},
      {{"--zone", "Asia/Seoul", "1988-06-01 01:30"},
       "1988-06-01 00:30",
       "Asia/Seoul standard time UTC+9 (the clock showed summer time, KDT UTC+10)",
       u8"戊辰 丁巳 丁亥 庚子"},
      {{"--zone", "America/New_York", "1990-01-01 00:30"},
       "1990-01-01 00:30",
       "America/New_York EST UTC-5",
       u8"己巳 丙子 丙寅 戊子"},
      {{"--zone", "Asia/Shanghai", "--midnight", "1988-05-01 00:30"},
       "1988-04-30 23:30",
       "Asia/Shanghai standard time UTC+8 (the clock showed summer time, CDT UTC+9)",
       u8"戊辰 丙辰 乙卯 戊子"},
      {{"--summer-time", "1988-05-01 00:30"},
       "1988-04-30 23:30",
       "Beijing standard time UTC+8 (the clock showed summer time, UTC+9)",
       u8"戊辰 丙辰 丙辰 戊子"},
      {{"--zone", "Asia/Hong_Kong", "1970-07-01"},
       "1970-07-01",
       "Asia/Hong_Kong standard time UTC+8 (the clock showed summer time, HKST UTC+9)",
       u8"庚戌 壬午 壬午"},
      // The place gives the zone and the longitude; true solar time is asked for.
      {{"--place", utf8(u8"香港"), "--solar-time", "1970-07-01 12:30"},
       "1970-07-01 11:02:43",
       "true solar time at 114.08E (the clock: Asia/Hong_Kong HKST UTC+9)",
       u8"庚戌 壬午 壬午 丙午"},
      {{"--place", utf8(u8"纽约"), "1990-01-01 00:30"},
       "1990-01-01 00:30",
       "America/New_York EST UTC-5",
       u8"己巳 丙子 丙寅 戊子"},
  };
  for (const ZoneCase& c : kCases) {
    std::vector<std::string> args{"cast"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = bazidb(args);
    ASSERT_EQ(run.exitCode, 0) << c.args.back() << ": " << run.err;
    const Rows rows = parse(run.out);
    ASSERT_EQ(rows.size(), 2u) << c.args.back();
    EXPECT_EQ(rows[0], (std::vector<std::string>{"solar", "cast for", "clock", utf8(u8"八字"),
                                                 utf8(u8"阴历生日"), utf8(u8"闰月")}));
    EXPECT_EQ(rows[1][1], c.castFor) << c.args.front();
    EXPECT_EQ(rows[1][2], c.clock) << c.args.front();
    EXPECT_EQ(rows[1][3], utf8(c.chart)) << c.args.front();
  }
}

// A clock time shown twice, or never, is read one way and says what the
// other way casts.
TEST(CastBirths, TimesTheClockShowedTwiceOrNever) {
  const auto run =
      bazidb({"cast", "--zone", "Europe/London", "1990-10-28 01:30", "1990-03-25 01:30"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][1], "1990-10-28 00:30");
  EXPECT_THAT(rows[1][2], HasSubstr("twice: read as the first, UTC+1; the second, UTC+0, casts " +
                                    utf8(u8"庚午 丙戌 丙寅 己丑")));
  EXPECT_EQ(rows[1][3], utf8(u8"庚午 丙戌 丙寅 戊子"));
  EXPECT_EQ(rows[2][1], "1990-03-25 01:30");
  EXPECT_THAT(rows[2][2], HasSubstr("never showed this time"));
  EXPECT_EQ(rows[2][3], utf8(u8"庚午 己卯 己丑 乙丑"));
}

TEST(CastBirths, EveryCandidateWithBoth) {
  const auto run = bazidb({"cast", "--both", "2000-02-04 20:35", "2001-06-29 02:30", "2000-02-04"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Rows rows = parse(run.out);
  const Rows expected = {
      {"solar", utf8(u8"八字"), utf8(u8"阴历生日"), utf8(u8"闰月"), "from", "to"},
      {"2000-02-04 20:35", utf8(u8"己卯 丁丑 壬辰 庚戌"), utf8(u8"一九九九年腊月廿九"), "",
       "2000-02-04 20:20", "2000-02-04 20:40:28"},
      {"2000-02-04 20:35", utf8(u8"庚辰 戊寅 壬辰 庚戌"), utf8(u8"一九九九年腊月廿九"), "",
       "2000-02-04 20:40:29", "2000-02-04 20:50"},
      {"2001-06-29 02:30", utf8(u8"辛巳 甲午 癸亥 癸丑"), utf8(u8"二〇〇一年五月初九"), "",
       "2001-06-29 02:15", "2001-06-29 02:45"},
      {"2000-02-04", utf8(u8"己卯 丁丑 壬辰"), utf8(u8"一九九九年腊月廿九"), "", "2000-02-04 00:00",
       "2000-02-04 20:40:28"},
      {"2000-02-04", utf8(u8"庚辰 戊寅 壬辰"), utf8(u8"一九九九年腊月廿九"), "",
       "2000-02-04 20:40:29", "2000-02-04 23:59:59"},
  };
  EXPECT_EQ(rows, expected);
  // Known only to the 时辰, 02:30 may be 丑 or 寅.
  const auto rough = bazidb({"cast", "--both", "--precision", utf8(u8"时辰"), "2001-06-29 02:30"});
  ASSERT_EQ(rough.exitCode, 0) << rough.err;
  EXPECT_EQ(parse(rough.out).size(), 3u);
}

TEST(CastBirths, RefusesClocksItCannotRead) {
  struct Refusal {
    std::vector<std::string> args;
    const char* why;
  };
  const Refusal kRefusals[] = {
      {{"--zone", "Asia/Atlantis"}, "no time zone Asia/Atlantis"},
      {{"--zone", "Asia/Hong_Kong", "--summer-time"}, "--summer-time is for the Beijing clock"},
      {{"--solar-time"}, "--solar-time needs --longitude or --place"},
      {{"--zone", "Asia/Hong_Kong", "--place", utf8(u8"香港")}, "two clocks"},
      {{"--place", utf8(u8"亚特兰蒂斯")}, "no birthplace"},
      {{"--place", utf8(u8"朝阳区")}, "names several places"},
      {{"--precision", "roughly"}, "--precision takes"},
  };
  for (const Refusal& r : kRefusals) {
    std::vector<std::string> args{"cast"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    args.push_back("1990-01-01 10:00");
    const auto run = bazidb(args);
    EXPECT_EQ(run.exitCode, 2) << r.why;
    EXPECT_THAT(run.err, HasSubstr(r.why));
    EXPECT_EQ(run.out, "") << r.why;
  }
  EXPECT_THAT(bazidb({"cast", "--place", utf8(u8"朝阳区"), "1990-01-01 10:00"}).err,
              HasSubstr(utf8(u8"北京市 朝阳区; 吉林省 长春市 朝阳区")));
}

TEST(Places, ListsWhatANameFinds) {
  const auto run = bazidb({"places", utf8(u8"广州 天河"), "new york", "nowhere at all"});
  EXPECT_EQ(run.exitCode, 1);
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"name", utf8(u8"经度"), utf8(u8"纬度"), "zone"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{utf8(u8"广东省 广州市 天河区"), "113.35", "23.12",
                                               "Asia/Shanghai"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{utf8(u8"纽约 New York"), "-74.01", "40.71",
                                               "America/New_York"}));
  EXPECT_THAT(run.err, HasSubstr("\"nowhere at all\": no such place"));
  EXPECT_EQ(bazidb({"places"}).exitCode, 2);
}

}  // namespace
}  // namespace bazi
