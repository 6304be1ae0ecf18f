// bazi-query-cli --stats end to end: real chart databases, real calculator.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db_test_support.h"

namespace bazi {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  int exitCode;
  std::string out;  // UTF-8
  std::string err;
};

class StatsCliTest : public ::testing::Test {
 protected:
  StatsCliTest() {
    program_ =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bazi-query-cli").string();
    testing::writeChartFile(folder_.file("a.edb"),
                            {chart("甲子 乙丑 丙寅 丁卯", "男", "本科", "1984-02-15 05:30"),
                             chart("庚申 辛酉 庚辰 己卯", "女", "", "1980-09-24 06:10")});
    testing::writeChartFile(folder_.file("b.edb"),
                            {chart("甲寅 甲寅 丙午 戊子", " 男 ", "", "1974-02-20 23:40")});
  }

  static ChartRecord chart(const std::string& pillars, const std::string& sex,
                           const std::string& education, const std::string& birth) {
    ChartRecord record;
    record[1] = sex;
    record[kBirthField] = birth;
    record[kChartField] = pillars;
    record[7] = education;
    return record;
  }

  // Runs --stats with `options` over both files (and `more`), the conditions
  // written to a file.
  Outcome run(const char8_t* conditions, const std::string& options = {},
              const std::string& more = {}) {
    std::ofstream(folder_.file("c.json"), std::ios::binary) << utf8(conditions);
    const std::string command = "'" + program_ + "' --stats " + options + " --conditions '" +
                                folder_.file("c.json") + "' '" + folder_.file("a.edb") + "' '" +
                                folder_.file("b.edb") + "' " + more + " > '" + folder_.file("out") +
                                "' 2> '" + folder_.file("err") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(folder_.file("out")),
            readFile(folder_.file("err"))};
  }

  testing::TempFolder folder_;
  std::string program_;
};

const std::string kHeader =
    "feature,n,k,share,N,K,base_share,lift,p,q,calendar_share,calendar_p,control_mean,"
    "control_low,control_high,control_p,odds_ratio,or_low,or_high,lift_low,lift_high,"
    "calendar_ratio,calendar_ratio_low,calendar_ratio_high,base_calendar_share,base_calendar_p,"
    "caution\r\n";

const char8_t* const kYearStemJia =
    u8R"({"rows": [{"group": "C", "row": 1, "subject": "甲", "position": "年干", "count": "非0"}]})";

// The cells of the row of `feature`, or none.
std::vector<std::string> cellsOf(const std::string& csv, const std::string& feature) {
  const size_t at = csv.find("\r\n" + feature + ",");
  if (at == std::string::npos) return {};
  const std::string line = csv.substr(at + 2, csv.find("\r\n", at + 2) - at - 2);
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

TEST_F(StatsCliTest, MatchesAgainstTheLoadedChartsAsCsv) {
  // 甲 on the year stem: the first and the third chart.
  const Outcome outcome = run(
      u8R"({"rows": [{"group": "C", "row": 1, "subject": "甲", "position": "年干", "count": "非0"}]})");
  EXPECT_EQ(outcome.exitCode, 0);
  ASSERT_EQ(outcome.out.rfind(kHeader, 0), 0u) << outcome.out;
  // Both matches have day stem 丙, which two of the three charts have: of the
  // tables with these margins, this one has probability 1/3, the other 2/3.
  const std::string dayStem = utf8(u8"日主:丙,2,2,1.000000,3,2,0.666667,1.500000,3.33333e-01,");
  EXPECT_NE(outcome.out.find("\r\n" + dayStem), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find(utf8(u8"\r\n性别:男,2,2,1.000000,3,2,")), std::string::npos);
  EXPECT_NE(outcome.out.find(utf8(u8"\r\n学历:本科,2,1,0.500000,3,1,")), std::string::npos);
  EXPECT_NE(outcome.out.find(utf8(u8"\r\n日主:庚,2,0,0.000000,3,1,")), std::string::npos);
  EXPECT_EQ(outcome.out.find(utf8(u8"日主:甲")), std::string::npos) << "no chart has it";
}

TEST_F(StatsCliTest, NoMatchGivesTheTitlesAndStatusOne) {
  const Outcome outcome = run(
      u8R"({"rows": [{"group": "C", "row": 1, "subject": "癸", "position": "年干", "count": "非0"}]})");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, kHeader);
}

TEST_F(StatsCliTest, NoConditionStaysAnError) {
  const Outcome outcome = run(u8R"({"rows": []})");
  EXPECT_EQ(outcome.exitCode, 2);
}

TEST_F(StatsCliTest, TheCalendarIsTheDefaultBaseline) {
  const Outcome outcome = run(kYearStemJia);
  EXPECT_EQ(outcome.exitCode, 0);
  const std::vector<std::string> cells = cellsOf(outcome.out, utf8(u8"日主:丙"));
  ASSERT_EQ(cells.size(), 27u) << outcome.out;
  EXPECT_FALSE(cells[10].empty()) << "calendar_share";
  EXPECT_TRUE(cells[12].empty()) << "control_mean";
  EXPECT_EQ(cells[26], "n<30");
  EXPECT_NE(outcome.err.find("calendar: 1974-02-20..1984-02-15"), std::string::npos) << outcome.err;
  const std::vector<std::string> sex = cellsOf(outcome.out, utf8(u8"性别:男"));
  ASSERT_EQ(sex.size(), 27u);
  EXPECT_TRUE(sex[10].empty()) << "a record feature has no calendar share";
}

TEST_F(StatsCliTest, ControlGroupsComeBackTheSameForTheirSeed) {
  const Outcome once = run(kYearStemJia, "--baseline both --controls 20 --seed 11");
  const Outcome again = run(kYearStemJia, "--seed 11 --controls 20");  // the seed asks for them
  EXPECT_EQ(once.exitCode, 0);
  EXPECT_EQ(once.out, again.out);
  const std::vector<std::string> cells = cellsOf(once.out, utf8(u8"日主:丙"));
  ASSERT_EQ(cells.size(), 27u);
  EXPECT_FALSE(cells[12].empty()) << "control_mean";
  EXPECT_NE(once.err.find("controls: 20 groups of 2 births, seed 11"), std::string::npos)
      << once.err;
}

TEST_F(StatsCliTest, OneGroupAgainstAnother) {
  // 甲 on the year stem (charts one and three) against 卯 on the hour branch
  // (charts one and two): the first chart, in both, is left out of both.
  std::ofstream(folder_.file("v.json"), std::ios::binary) << utf8(
      u8R"({"rows": [{"group": "D", "row": 1, "subject": "卯", "position": "时支", "count": "非0"}]})");
  const Outcome outcome = run(kYearStemJia, "--versus '" + folder_.file("v.json") + "'");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_NE(outcome.err.find("versus: 1 chart in both groups left out of both"), std::string::npos)
      << outcome.err;
  // The third chart (day stem 丙) against the second (庚).
  EXPECT_EQ(cellsOf(outcome.out, utf8(u8"日主:丙"))[0], utf8(u8"日主:丙"));
  const std::vector<std::string> cells = cellsOf(outcome.out, utf8(u8"日主:庚"));
  ASSERT_GE(cells.size(), 7u) << outcome.out;
  EXPECT_EQ((std::vector<std::string>(cells.begin() + 1, cells.begin() + 7)),
            (std::vector<std::string>{"1", "0", "0.000000", "1", "1", "1.000000"}));
}

TEST_F(StatsCliTest, WritesTheDistributions) {
  const Outcome outcome =
      run(kYearStemJia, "--distributions '" + folder_.file("d.csv") + "' --window 1970..1989");
  EXPECT_EQ(outcome.exitCode, 0);
  const std::string csv = readFile(folder_.file("d.csv"));
  EXPECT_EQ(csv.rfind("distribution,bin,matches,matches_share,collection,collection_share,"
                      "calendar_share\r\ndecade,1970-1979,1,0.500000,1,0.333333,0.499932\r\n",
                      0),
            0u)
      << csv;
}

TEST_F(StatsCliTest, SaysHowManyChartsOfThreePillarsItLeftOut) {
  testing::writeChartFile(folder_.file("three.edb"), {chart("甲子 乙丑 丙寅", "女", "", "")});
  const Outcome outcome = run(kYearStemJia, "", "'" + folder_.file("three.edb") + "'");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_NE(outcome.err.find("three pillars: 1 of the matches and 1 of the collection, the hour "
                             "unknown, left out of the features that read the hour"),
            std::string::npos)
      << outcome.err;
  // It counts for its day stem, not for its hour.
  EXPECT_EQ(cellsOf(outcome.out, utf8(u8"日主:丙"))[1], "3");
  EXPECT_EQ(cellsOf(outcome.out, utf8(u8"时支:卯"))[1], "2");
}

TEST_F(StatsCliTest, RefusesBaselineOptionsItCannotUse) {
  const std::string database = "'" + folder_.file("a.edb") + "'";
  for (const std::string& options :
       {"--baseline both " + database, "--stats --baseline none " + database,
        "--stats --window 1990 " + database, "--stats --window 2000..1990 " + database,
        "--stats --controls 0 " + database, "--stats --seed x " + database}) {
    const std::string command = "'" + program_ + "' " + options + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << options;
  }
}

}  // namespace
}  // namespace bazi
