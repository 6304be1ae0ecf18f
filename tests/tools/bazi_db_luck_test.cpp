// bazi-db luck as a user runs it. The luck values are the hand-worked cases
// of the timing tests; here the command's rows, options and errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "bazi_db_program.h"
#include "program_output.h"

namespace bazi {
namespace {

using testing::bazidb;
using ::testing::HasSubstr;
using testing::parse;
using testing::Rows;
using testing::TempFolder;
using testing::utf8;

std::vector<std::string> titles() {
  return {"solar",          utf8(u8"性别"),   utf8(u8"顺逆"),   utf8(u8"起运年"),
          utf8(u8"起运月"), utf8(u8"起运日"), utf8(u8"起运时"), utf8(u8"交运"),
          utf8(u8"序"),     utf8(u8"大运"),   utf8(u8"起始年"), utf8(u8"起始虚岁")};
}

TEST(Luck, TenLinesABirthAfterTheTitles) {
  const auto run = bazidb({"luck", "2001-06-29 02:30", "男", "1990/5/10 23:30", "男"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[0], titles());
  const std::vector<std::string> first = {
      "2001-06-29 02:30", utf8(u8"男"), utf8(u8"逆"),   "7",    "8", "20", "0",
      "2009-03-20 02:30", "1",          utf8(u8"癸巳"), "2009", "9"};
  EXPECT_EQ(rows[1], first);
  const std::vector<std::string> tenth = {
      "2001-06-29 02:30", utf8(u8"男"), utf8(u8"逆"),   "7",    "8", "20", "0",
      "2009-03-20 02:30", "10",         utf8(u8"甲申"), "2099", "99"};
  EXPECT_EQ(rows[10], tenth);
  // A 23:xx birth counts its 时辰 as 11.
  const std::vector<std::string> late = {
      "1990-05-10 23:30", utf8(u8"男"), utf8(u8"顺"),   "8",    "9", "10", "0",
      "1999-02-20 23:30", "1",          utf8(u8"壬午"), "1999", "10"};
  EXPECT_EQ(rows[11], late);
  EXPECT_EQ(rows[20][9], utf8(u8"辛卯"));
  EXPECT_EQ(rows[20][10], "2089");
}

TEST(Luck, TheMinuteCountingGivesHours) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"luck", "--sect", "2", "2001-06-29 02:30", "男"},
        {"luck", "2001-06-29 02:30", "男", "--sect", "2"}}) {
    const auto run = bazidb(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Rows rows = parse(run.out);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(rows[1].begin() + 3, rows[1].begin() + 8),
              (std::vector<std::string>{"7", "8", "18", "2", "2009-03-18 04:30"}));
  }
  const auto byShichen = bazidb({"luck", "--sect", "1", "2001-06-29 02:30", "男"});
  EXPECT_EQ(parse(byShichen.out).at(1).at(5), "20");
}

TEST(Luck, BadEntriesAreNamedAndTheGoodOnesStillPrinted) {
  const auto run = bazidb({"luck", "2001-02-29", utf8(u8"女"), "2001-06-29 02:30", utf8(u8"女"),
                           "2001-06-29 02:30", "M", "\x1b[2J\n\n", utf8(u8"男")});
  EXPECT_EQ(run.exitCode, 1);
  // Text from the command line is shown escaped, on one line.
  EXPECT_THAT(run.err, HasSubstr("\"\\x1b[2J\\n\\n\" \"" + utf8(u8"男") + "\": not a date-time"));
  EXPECT_THAT(run.err, HasSubstr("\"2001-02-29\" \"" + utf8(u8"女") + "\": no such date"));
  EXPECT_THAT(run.err, HasSubstr("\"2001-06-29 02:30\" \"M\": the sex must be"));
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[1][2], utf8(u8"顺"));
  EXPECT_EQ(rows[1][9], utf8(u8"乙未"));
}

// A date alone gives the year each pillar starts in where the day's first and
// last minute agree on it, and says why where they do not.
TEST(Luck, ADateAlone) {
  const auto run = bazidb(
      {"luck", "1990-06-15", utf8(u8"女"), "1975-05-04", utf8(u8"男"), "2000-02-04", utf8(u8"男")});
  EXPECT_EQ(run.exitCode, 1);
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 11u);
  const std::vector<std::string> first = {
      "1990-06-15", utf8(u8"女"), utf8(u8"逆"),   "",     "", "", "",
      "",           "1",          utf8(u8"辛巳"), "1993", "4"};
  EXPECT_EQ(rows[1], first);
  EXPECT_THAT(run.err, HasSubstr("\"1975-05-04\" \"" + utf8(u8"男") +
                                 "\": the luck starts in 1984 or 1985 by the hour of birth"));
  EXPECT_THAT(run.err, HasSubstr("\"2000-02-04\" \"" + utf8(u8"男") + "\": a " + utf8(u8"节") +
                                 " falls on that day"));
}

TEST(Luck, ReadsPairsFromStandardInput) {
  TempFolder folder;
  const std::string in = folder.file("births.csv");
  testing::writeBytes(in, utf8(u8"2000-02-29 12:00,女\r\n\n\"2000-02-29 12:00\", 男\n"
                               u8"not a pair\n2001年6月29日2时30分,男\n"));
  const auto run = bazidb({"luck", "--sect", "2", "-"}, in);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("\"not a pair\": not DATETIME,SEX"));
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 31u);
  EXPECT_EQ(rows[1][7], "2008-05-16 04:00");  // the leap-day woman, minute counting
  EXPECT_EQ(rows[11][1], utf8(u8"男"));
  EXPECT_EQ(rows[11][7], "2001-11-11 00:00");
  EXPECT_EQ(rows[21][0], "2001-06-29 02:30");
}

TEST(Luck, RefusesAWrongCommandLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"luck"},
        {"luck", "2001-06-29 02:30"},
        {"luck", "2001-06-29 02:30", utf8(u8"男"), "2001-06-29 02:30"},
        {"luck", "--sect"},
        {"luck", "--sect", "3", "2001-06-29 02:30", utf8(u8"男")},
        {"luck", "--both", "2001-06-29 02:30", utf8(u8"男")},
        {"luck", "--zone", "Mars/Olympus", "2001-06-29 02:30", utf8(u8"男")}}) {
    const auto run = bazidb(args);
    EXPECT_EQ(run.exitCode, 2) << args.back();
    EXPECT_THAT(run.err, HasSubstr("bazi-db --help")) << args.back();
    EXPECT_EQ(run.out, "") << args.back();
  }
}

// Hong Kong's clock showed summer time (UTC+9) in July 1970: 13:30 there was
// 12:30 in Beijing. The span is that of the same instant; 交运 is on the
// clock the birth was written in.
TEST(Luck, OnTheClockOfAZoneOrPlace) {
  const auto beijing = bazidb({"luck", "1970-07-01 12:30", utf8(u8"男")});
  ASSERT_EQ(beijing.exitCode, 0) << beijing.err;
  const Rows expected = parse(beijing.out);
  ASSERT_EQ(expected.size(), 11u);
  for (const std::vector<std::string>& clock :
       {std::vector<std::string>{"--zone", "Asia/Hong_Kong"}, {"--place", utf8(u8"香港")}}) {
    std::vector<std::string> args = {"luck"};
    args.insert(args.end(), clock.begin(), clock.end());
    args.insert(args.end(), {"1970-07-01 13:30", utf8(u8"男")});
    const auto run = bazidb(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Rows rows = parse(run.out);
    ASSERT_EQ(rows.size(), 11u);
    for (size_t r = 1; r < rows.size(); ++r) {
      std::vector<std::string> shifted = expected[r];
      shifted[0] = "1970-07-01 13:30";
      ASSERT_EQ(shifted[7].substr(11), "12:30");
      shifted[7] = shifted[7].substr(0, 11) + "13:30";
      EXPECT_EQ(rows[r], shifted) << clock[1];
    }
  }
  // A date alone is known on the Beijing clock only.
  const auto dateAlone = bazidb({"luck", "--zone", "Asia/Hong_Kong", "1990-06-15", utf8(u8"女")});
  EXPECT_EQ(dateAlone.exitCode, 1);
  EXPECT_THAT(dateAlone.err, HasSubstr("Beijing clock only"));
}

TEST(Luck, AFullDiskIsAFailure) {
  const auto run = bazidb({"luck", "2001-06-29 02:30", utf8(u8"男")}, {}, "/dev/full");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("cannot write the output"));
}

}  // namespace
}  // namespace bazi
