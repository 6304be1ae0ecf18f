// bazi-db cast, check and import --cast as a user runs them, on small
// collections.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "bazi_db_program.h"
#include "edb_engine.h"
#include "program_output.h"
#include "text/csv.h"

namespace bazi {
namespace {

using testing::bazidb;
using ::testing::HasSubstr;
using testing::parse;
using testing::Rows;
using testing::TempFolder;
using testing::utf8;

std::string csvLine(const std::vector<std::string>& fields) { return csv::formatRow(fields); }

std::string titleLine() {
  std::vector<std::string> titles;
  for (std::string_view title : ColumnTitles) titles.push_back(gbk::toUtf8(title));
  return csvLine(titles);
}

// A CSV row (UTF-8) with a name, a 阳历生日 and the chart fields.
std::vector<std::string> row(const std::string& name, const std::string& birth,
                             const std::string& chart = {}, const std::string& lunar = {},
                             const std::string& leap = {}) {
  std::vector<std::string> fields(kFieldCount);
  fields[0] = name;
  fields[2] = birth;
  fields[3] = lunar;
  fields[4] = leap;
  fields[5] = chart;
  fields[25] = "kept";
  return fields;
}

// A record (GBK) of a chart database.
ChartRecord record(const char* name, const char* birth, const char* chart) {
  ChartRecord r;
  r[0] = name;
  r[2] = birth;
  r[5] = chart;
  return r;
}

TEST(Cast, PrintsOneLinePerDateTimeAfterTheTitles) {
  const auto run = bazidb(
      {"cast", "2001-06-29 02:30", "2001/6/29 2:30", "1913-12-08 10:00", "2020-05-23 08:00"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Rows rows = parse(run.out);
  const Rows expected = {
      {"solar", utf8(u8"八字"), utf8(u8"阴历生日"), utf8(u8"闰月")},
      {"2001-06-29 02:30", utf8(u8"辛巳 甲午 癸亥 癸丑"), utf8(u8"二〇〇一年五月初九"), ""},
      {"2001-06-29 02:30", utf8(u8"辛巳 甲午 癸亥 癸丑"), utf8(u8"二〇〇一年五月初九"), ""},
      {"1913-12-08 10:00", utf8(u8"癸丑 甲子 癸亥 丁巳"), utf8(u8"一九一三年冬月十一"), ""},
      {"2020-05-23 08:00", utf8(u8"庚子 辛巳 丙寅 壬辰"), utf8(u8"二〇二〇年闰四月初一"),
       utf8(u8"闰")},
  };
  EXPECT_EQ(rows, expected);
}

TEST(Cast, BadEntriesAreNamedAndTheGoodOnesStillPrinted) {
  const auto run =
      bazidb({"cast", "2001-02-29", "2001-06-29 02:30", "1599-01-01 00:00", "\x1b[2J\n\n"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("\"2001-02-29\": no such date: 2001-02 has 28 days"));
  EXPECT_THAT(run.err, HasSubstr("\"1599-01-01 00:00\""));
  // Text from the command line is shown escaped, on one line.
  EXPECT_THAT(run.err, HasSubstr("\"\\x1b[2J\\n\\n\": "));
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], utf8(u8"辛巳 甲午 癸亥 癸丑"));
}

TEST(Cast, ReadsStandardInputWithTheOptions) {
  TempFolder folder;
  const std::string in = folder.file("births.txt");
  testing::writeBytes(in, utf8(u8"2000-01-01 23:30\r\n\n2001年6月29日2时30分\nnot a date\n"));
  const auto run = bazidb({"cast", "--midnight", "-"}, in);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("\"not a date\""));
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][1], utf8(u8"己卯 丙子 戊午 甲子"));  // the day keeps its pillar until midnight
  EXPECT_EQ(rows[2][1], utf8(u8"辛巳 甲午 癸亥 癸丑"));
}

TEST(Cast, ClockOptionsShiftTheBirth) {
  struct OptionCase {
    std::vector<std::string> args;
    const char8_t* chart;
  };
  const OptionCase kCases[] = {
      {{"cast", "1988-07-01 13:30"}, u8"戊辰 戊午 丁巳 丁未"},
      {{"cast", "--summer-time", "1988-07-01 13:30"}, u8"戊辰 戊午 丁巳 丙午"},
      {{"cast", "--longitude", "116.4", "1990-02-11 13:05"}, u8"庚午 戊寅 丁未 丙午"},
      {{"cast", "1990-02-11 13:05"}, u8"庚午 戊寅 丁未 丁未"},
  };
  for (const OptionCase& c : kCases) {
    const auto run = bazidb(c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Rows rows = parse(run.out);
    const auto chart = std::find(rows.at(0).begin(), rows.at(0).end(), utf8(u8"八字"));
    ASSERT_NE(chart, rows[0].end());
    EXPECT_EQ(rows.at(1).at(chart - rows[0].begin()), utf8(c.chart)) << c.args.back();
  }
}

// The forms people type, each read as the same birth.
TEST(Cast, ReadsTheDateFormsPeopleType) {
  const auto run = bazidb({"cast", "2001.6.29 14:30", "2001/6/29 14:30",
                           utf8(u8"2001年6月29日14时30分"), "2001-06-29T14:30"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 5u);
  for (size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r], (std::vector<std::string>{"2001-06-29 14:30", utf8(u8"辛巳 甲午 癸亥 己未"),
                                                 utf8(u8"二〇〇一年五月初九"), ""}));
  }
}

// With a clock correction the clock time the chart is cast for stands beside it.
TEST(Cast, CorrectedClockTimeBesideTheChart) {
  const auto run = bazidb({"cast", "--longitude", "116.4", "1990-02-11 13:05"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"solar", "cast for", "clock", utf8(u8"八字"),
                                               utf8(u8"阴历生日"), utf8(u8"闰月")}));
  EXPECT_EQ(rows[1].at(0), "1990-02-11 13:05");
  // 14.4 minutes west of 120°E, and the equation of time of -14 minutes.
  EXPECT_EQ(rows[1].at(1).substr(0, 16), "1990-02-11 12:36");
  EXPECT_EQ(rows[1].at(2), "true solar time at 116.40E (the clock: Beijing time UTC+8)");
  EXPECT_EQ(rows[1].at(3), utf8(u8"庚午 戊寅 丁未 丙午"));
}

TEST(Cast, RefusesAWrongCommandLine) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"cast"},
                                               {"cast", "--longitude"},
                                               {"cast", "--longitude", "200", "x"},
                                               {"cast", "--bogus", "2001-06-29 02:30"}}) {
    const auto run = bazidb(args);
    EXPECT_EQ(run.exitCode, 2) << args.back();
    EXPECT_THAT(run.err, HasSubstr("bazi-db --help")) << args.back();
  }
}

TEST(ImportCast, FillsEmptyChartsAndNothingElse) {
  TempFolder folder;
  const std::string in = folder.file("births.csv");
  const std::string db = folder.file("births.edb");
  testing::writeBytes(in, titleLine() + csvLine(row("a", "2001-06-29 02:30")) +
                              csvLine(row("b", "2020-05-23 08:00")) +
                              csvLine(row("c", "1984-02-04 22:32", utf8(u8"甲子 丙寅 戊辰 癸亥"))) +
                              csvLine(row("d", "2001-06-29")) + csvLine(row("e", "")) +
                              csvLine(row("f", "2001/6/29 2:30", "", utf8(u8"五月初九"))));
  const auto run = bazidb({"import", "--cast", in, db});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("6 records"));
  EXPECT_THAT(run.out, HasSubstr("4 charts cast, 1 rows could not be cast"));
  EXPECT_THAT(run.err, HasSubstr("line 6: no"));

  const Rows rows = parse(bazidb({"export", db}).out);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1], row("a", "2001-06-29 02:30", utf8(u8"辛巳 甲午 癸亥 癸丑"),
                         utf8(u8"二〇〇一年五月初九")));
  EXPECT_EQ(rows[2], row("b", "2020-05-23 08:00", utf8(u8"庚子 辛巳 丙寅 壬辰"),
                         utf8(u8"二〇二〇年闰四月初一"), utf8(u8"闰")));
  // A chart already there stays, even a wrong one (check finds those).
  EXPECT_EQ(rows[3], row("c", "1984-02-04 22:32", utf8(u8"甲子 丙寅 戊辰 癸亥")));
  // A date alone: three pillars.
  EXPECT_EQ(rows[4],
            row("d", "2001-06-29", utf8(u8"辛巳 甲午 癸亥"), utf8(u8"二〇〇一年五月初九")));
  EXPECT_EQ(rows[5], row("e", ""));
  EXPECT_EQ(rows[6], row("f", "2001/6/29 2:30", utf8(u8"辛巳 甲午 癸亥 癸丑"), utf8(u8"五月初九")));

  // Without --cast the same file comes in unchanged.
  const std::string plain = folder.file("plain.edb");
  ASSERT_EQ(bazidb({"import", in, plain}).exitCode, 0);
  EXPECT_EQ(parse(bazidb({"export", plain}).out).at(1), row("a", "2001-06-29 02:30"));
}

TEST(Check, ListsTheOneWrongChart) {
  TempFolder folder;
  const std::string db = folder.file("collection.edb");
  testing::writeChartFile(db, {
                                  record("甲", "2001-06-29 02:30", "辛巳 甲午 癸亥 癸丑"),
                                  record("乙", "1984-02-04 22:32", "甲子 丙寅 戊辰 癸亥"),
                                  record("丙", "2001-06-29", "辛巳 甲午 癸亥 癸丑"),
                                  record("丁", "2000-01-01 00:00", "己卯  丙子 戊午 壬子"),
                              });
  const auto run = bazidb({"check", db});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"name", utf8(u8"阳历生日"), utf8(u8"八字"),
                                               utf8(u8"cast 八字"), "note", "candidates"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{utf8(u8"乙"), "1984-02-04 22:32",
                                               utf8(u8"甲子 丙寅 戊辰 癸亥"),
                                               utf8(u8"癸亥 乙丑 戊辰 癸亥"), "", ""}));
  // The date alone of 丙 agrees with the first three pillars of its 八字.
  EXPECT_EQ(rows[2].at(0),
            "4 records checked; 1 disagree with the cast chart; 0 without a usable " +
                utf8(u8"阳历生日; 0 whose 八字 is not three or four sexagenary pillars"));
}

// A query cannot read such a chart, whether or not its birth reads.
TEST(Check, NamesAChartThatIsNotFourPillars) {
  TempFolder folder;
  const std::string db = folder.file("odd.edb");
  testing::writeChartFile(
      db, {record("甲", "2001-06-29 02:30", "胡说八道"), record("乙", "", "甲丑 乙丑 丙寅 丁卯"),
           record("丙", "2001-06-29 02:30", "辛巳 甲午 癸亥 癸丑")});
  const auto run = bazidb({"check", db});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{utf8(u8"甲"), "2001-06-29 02:30", utf8(u8"胡说八道"),
                                               utf8(u8"辛巳 甲午 癸亥 癸丑"),
                                               "not three or four sexagenary pillars", ""}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{utf8(u8"乙"), "", utf8(u8"甲丑 乙丑 丙寅 丁卯"), "",
                                               "not three or four sexagenary pillars", ""}));
  EXPECT_THAT(rows[3].at(0), HasSubstr("2 whose"));
}

TEST(Check, MarksBirthsNearATerm) {
  TempFolder folder;
  const std::string db = folder.file("near.edb");
  // 立春 1984 at 23:18:45: two minutes before it, a chart of the next month.
  testing::writeChartFile(db, {record("甲", "1984-02-04 23:17", "甲子 丙寅 己巳 甲子")});
  const auto run = bazidb({"check", db});
  EXPECT_EQ(run.exitCode, 1);
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].at(3), utf8(u8"癸亥 乙丑 己巳 甲子"));
  EXPECT_EQ(rows[1].at(4), utf8(u8"another candidate: near a 节"));
  EXPECT_EQ(rows[1].at(5), utf8(u8"癸亥 乙丑 己巳 甲子 / 甲子 丙寅 己巳 甲子"));
  EXPECT_THAT(rows[2].at(0), HasSubstr("1 disagree with the cast chart (1 of them another "
                                       "candidate of a birth near a boundary)"));
}

TEST(Check, CleanCollectionsExitZeroAndUnreadableFilesTwo) {
  TempFolder folder;
  const std::string clean = folder.file("clean.edb");
  testing::writeChartFile(clean, {record("甲", "2001-06-29 02:30", "辛巳 甲午 癸亥 癸丑")});
  const auto good = bazidb({"check", clean});
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_THAT(good.out, HasSubstr("1 records checked; 0 disagree"));

  const auto missing = bazidb({"check", clean, folder.file("missing.edb")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_THAT(missing.err, HasSubstr("missing.edb"));
  EXPECT_EQ(bazidb({"check"}).exitCode, 2);
}

TEST(CheckBirths, ThreePillarsAndCandidates) {
  TempFolder folder;
  const std::string db = folder.file("births.edb");
  testing::writeChartFile(db, {
                                  record("甲", "1988-03-15", "戊辰 乙卯 己巳"),
                                  record("乙", "1988-03-15", "戊辰 乙卯 庚午"),
                                  record("丙", "1988-03-15 10:30", "戊辰 乙卯 己巳"),
                                  // Ten minutes before 寅, stored as 寅.
                                  record("丁", "2001-06-29 02:50", "辛巳 甲午 癸亥 甲寅"),
                                  // Agrees, but ten minutes from the turn of 寅.
                                  record("戊", "2001-06-29 02:50", "辛巳 甲午 癸亥 癸丑"),
                              });
  const auto run = bazidb({"check", db});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const Rows rows = parse(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{utf8(u8"乙"), "1988-03-15", utf8(u8"戊辰 乙卯 庚午"),
                                               utf8(u8"戊辰 乙卯 己巳"), "", ""}));
  EXPECT_EQ(rows[2],
            (std::vector<std::string>{utf8(u8"丁"), "2001-06-29 02:50",
                                      utf8(u8"辛巳 甲午 癸亥 甲寅"), utf8(u8"辛巳 甲午 癸亥 癸丑"),
                                      utf8(u8"another candidate: near the turn of a 时辰"),
                                      utf8(u8"辛巳 甲午 癸亥 癸丑 / 辛巳 甲午 癸亥 甲寅")}));
  EXPECT_THAT(rows[3][0], HasSubstr("5 records checked; 2 disagree"));

  // --both lists the agreeing record near the turn too, without failing for it.
  const auto both = bazidb({"check", "--both", db});
  const Rows all = parse(both.out);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[3][0], utf8(u8"戊"));
  EXPECT_EQ(all[3][4], "agrees; another chart is possible");
  EXPECT_THAT(all[4][0], HasSubstr("1 agree but may have another chart"));
}

// Output that cannot be written fails with one line and the command's own
// error status: for check that is 2, since 1 means charts that disagree.
TEST(FullDevice, CastAndCheckFailWithOneLine) {
  TempFolder folder;
  const std::string db = folder.file("db.edb");
  testing::writeChartFile(db, {record("甲", "2001-06-29 02:30", "辛巳 甲午 癸亥 癸丑")});
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  for (const Case& c : {Case{{"cast", "2001-06-29 02:30"}, 1}, Case{{"check", db}, 2}}) {
    const auto run = bazidb(c.args, {}, "/dev/full");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0];
    EXPECT_THAT(run.err, HasSubstr("cannot write the output")) << c.args[0];
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
}  // namespace bazi
