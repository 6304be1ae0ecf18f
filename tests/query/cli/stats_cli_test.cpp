// bazi-query-cli --stats end to end: real chart databases, real calculator.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/chart_caster.h"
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
  // written to a file, over the whole collection unless `options` choose a half.
  Outcome run(const char8_t* conditions, const std::string& options = {},
              const std::string& more = {}) {
    return runOver(conditions, options,
                   "'" + folder_.file("a.edb") + "' '" + folder_.file("b.edb") + "' " + more);
  }

  // The same over the chart files `files` (quoted for the shell) alone.
  Outcome runOver(const char8_t* conditions, const std::string& options, const std::string& files) {
    std::ofstream(folder_.file("c.json"), std::ios::binary) << utf8(conditions);
    const std::string command = dataFolder() + "'" + program_ + "' --stats " +
                                utf8(u8"--half 全部 ") + options + " --conditions '" +
                                folder_.file("c.json") + "' " + files + " > '" +
                                folder_.file("out") + "' 2> '" + folder_.file("err") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(folder_.file("out")),
            readFile(folder_.file("err"))};
  }

  // The user's data folder of the runs, where their log goes.
  std::string dataFolder() const { return "XDG_DATA_HOME='" + folder_.file("data") + "' "; }

  testing::TempFolder folder_;
  std::string program_;
};

const std::string kHeader =
    "feature,n,k,share,N,K,base_share,lift,p,q,calendar_share,calendar_p,control_mean,"
    "control_low,control_high,control_p,odds_ratio,or_low,or_high,lift_low,lift_high,"
    "calendar_ratio,calendar_ratio_low,calendar_ratio_high,base_calendar_share,base_calendar_p,"
    "caution,forced,half\r\n";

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
  ASSERT_EQ(cells.size(), 29u) << outcome.out;
  EXPECT_FALSE(cells[10].empty()) << "calendar_share";
  EXPECT_TRUE(cells[12].empty()) << "control_mean";
  EXPECT_EQ(cells[26], "n<30");
  EXPECT_NE(outcome.err.find("calendar: 1974-02-20..1984-02-15"), std::string::npos) << outcome.err;
  const std::vector<std::string> sex = cellsOf(outcome.out, utf8(u8"性别:男"));
  ASSERT_EQ(sex.size(), 29u);
  EXPECT_TRUE(sex[10].empty()) << "a record feature has no calendar share";
}

// What the conditions decide comes last, marked forced and not ranked: both
// matches are men because the query asks for men, and have 火 because the
// query asks for it.
TEST_F(StatsCliTest, TheFeaturesTheConditionsForceComeLastApart) {
  const Outcome outcome =
      run(u8R"({"info": {"性别": "男"}, "rows": [{"group": "A", "row": 1, "subject": "火",)"
          u8R"( "position": "不固定", "count": "非0"}, {"group": "C", "row": 1, "subject": "甲",)"
          u8R"( "position": "年干", "count": "非0"}]})");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  struct Forced {
    const char8_t* feature;
    const char* forced;
  };
  const Forced rows[] = {{u8"性别:男", "yes"}, {u8"缺:火", "yes"}, {u8"日主:丙", ""}};
  for (const Forced& row : rows) {
    const std::vector<std::string> cells = cellsOf(outcome.out, utf8(row.feature));
    ASSERT_EQ(cells.size(), 29u) << utf8(row.feature) << outcome.out;
    EXPECT_EQ(cells[27], row.forced) << utf8(row.feature);
    EXPECT_EQ(cells[9].empty(), *row.forced != 0) << "q of " << utf8(row.feature);
  }
  EXPECT_LT(outcome.out.find(utf8(u8"\r\n日主:丙,")), outcome.out.find(utf8(u8"\r\n性别:男,")));
}

TEST_F(StatsCliTest, ControlGroupsComeBackTheSameForTheirSeed) {
  const Outcome once = run(kYearStemJia, "--baseline both --controls 20 --seed 11");
  const Outcome again = run(kYearStemJia, "--seed 11 --controls 20");  // the seed asks for them
  EXPECT_EQ(once.exitCode, 0);
  EXPECT_EQ(once.out, again.out);
  const std::vector<std::string> cells = cellsOf(once.out, utf8(u8"日主:丙"));
  ASSERT_EQ(cells.size(), 29u);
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

// The halves of the three charts (SHA-256 of "\x1F" birth "\x1F" chart): the
// first (c2…) is of 探索, the second (3f…) and the third (d1…) of 验证.
TEST_F(StatsCliTest, TheExplorationHalfIsTheDefaultAndTheHalfIsNamedOnEveryRow) {
  struct Case {
    const char* label;
    std::string options;
    std::string note;
    std::string dayStemBing;  // the row of 日主:丙 to its base share
    std::string half;
  };
  const Case cases[] = {
      {"default", utf8(u8"--half 探索"), utf8(u8"half: 探索, 1 of 2 matches, 1 of 3 charts"),
       utf8(u8"日主:丙,1,1,1.000000,1,1,1.000000,"), utf8(u8"探索")},
      {"validation", utf8(u8"--half 验证"), utf8(u8"half: 验证, 1 of 2 matches, 2 of 3 charts"),
       utf8(u8"日主:丙,1,1,1.000000,2,1,0.500000,"), utf8(u8"验证")},
      {"whole", "", utf8(u8"half: 全部, 2 of 2 matches, 3 of 3 charts"),
       utf8(u8"日主:丙,2,2,1.000000,3,2,0.666667,"), utf8(u8"全部")},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(kYearStemJia, c.options);
    EXPECT_EQ(outcome.exitCode, 0) << c.label;
    EXPECT_NE(outcome.err.find(c.note), std::string::npos) << c.label << outcome.err;
    EXPECT_NE(outcome.out.find("\r\n" + c.dayStemBing), std::string::npos)
        << c.label << outcome.out;
    const std::vector<std::string> cells = cellsOf(outcome.out, utf8(u8"日主:丙"));
    ASSERT_EQ(cells.size(), 29u) << c.label;
    EXPECT_EQ(cells[28], c.half) << c.label;
  }
  // Without --half at all: the exploration half.
  std::ofstream(folder_.file("c.json"), std::ios::binary) << utf8(kYearStemJia);
  const std::string command = dataFolder() + "'" + program_ + "' --stats --conditions '" +
                              folder_.file("c.json") + "' '" + folder_.file("a.edb") + "' '" +
                              folder_.file("b.edb") + "' > /dev/null 2> '" + folder_.file("err") +
                              "'";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
  EXPECT_NE(readFile(folder_.file("err")).find(utf8(u8"half: 探索, 1 of 2 matches, 1 of 3 charts")),
            std::string::npos);
}

TEST_F(StatsCliTest, NamedFeaturesAloneWithTheirQOverThemAlone) {
  // Over the whole collection 日主:丙 and 日主:庚 both have p = 1/3; no chart
  // has 日主:甲 (p = 1): q over the three is 0.5, 0.5 and 1.
  const Outcome outcome = run(kYearStemJia, utf8(u8"--features '日主:甲, 日主:丙,日主:庚'"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 4) << outcome.out;
  EXPECT_EQ(cellsOf(outcome.out, utf8(u8"日主:丙"))[9], "5.00000e-01");
  EXPECT_EQ(cellsOf(outcome.out, utf8(u8"日主:庚"))[9], "5.00000e-01");
  const std::vector<std::string> none = cellsOf(outcome.out, utf8(u8"日主:甲"));
  ASSERT_EQ(none.size(), 29u) << outcome.out;
  EXPECT_EQ((std::vector<std::string>(none.begin() + 1, none.begin() + 10)),
            (std::vector<std::string>{"2", "0", "0.000000", "3", "0", "0.000000", "0.000000",
                                      "1.00000e+00", "1.00000e+00"}));
}

TEST_F(StatsCliTest, TheValidationHalfConfirmsTheNamedFeaturesInExplorationsDirection) {
  // Exploration: the first chart alone, a match with day stem 丙 (lift 1).
  // Validation: the third chart (丙) among the second (庚) and third, one-sided
  // upward: P(k ≥ 1) = 1/2.
  const Outcome outcome = run(kYearStemJia, utf8(u8"--half 验证 --features 日主:丙"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("caution,forced,exploration_lift,exploration_q,confirm_p,confirm_q,"
                             "confirmed,repeat,earlier_confirmed,earlier_q,earlier_time,half\r\n"),
            std::string::npos)
      << outcome.out;
  const std::vector<std::string> cells = cellsOf(outcome.out, utf8(u8"日主:丙"));
  ASSERT_EQ(cells.size(), 38u) << outcome.out;
  EXPECT_EQ((std::vector<std::string>(cells.begin() + 28, cells.end())),
            (std::vector<std::string>{"1.000000", "1.00000e+00", "5.00000e-01", "5.00000e-01",
                                      utf8(u8"未验证"), "", "", "", "", utf8(u8"验证")}));
}

TEST_F(StatsCliTest, ConfirmingTheSameFeatureAgainIsARepeatWithTheFirstResultBeside) {
  const Outcome first = run(kYearStemJia, utf8(u8"--half 验证 --features 日主:丙"));
  EXPECT_EQ(first.err.find(utf8(u8"重复验证")), std::string::npos) << first.err;
  // Other conditions are another study; the first run's log keeps its confirmation.
  const Outcome other =
      run(u8R"({"rows": [{"group": "C", "row": 1, "subject": "庚", )"
          u8R"("position": "年干", "count": "非0"}]})",
          utf8(u8"--half 验证 --features 日主:丙"));
  EXPECT_EQ(cellsOf(other.out, utf8(u8"日主:丙")).at(33), "") << other.out;
  const Outcome again = run(kYearStemJia, utf8(u8"--half 验证 --features 日主:丙,日主:庚"));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  const std::vector<std::string> cells = cellsOf(again.out, utf8(u8"日主:丙"));
  ASSERT_EQ(cells.size(), 38u) << again.out;
  EXPECT_EQ((std::vector<std::string>(cells.begin() + 33, cells.begin() + 36)),
            (std::vector<std::string>{utf8(u8"重复验证"), utf8(u8"未验证"), "5.00000e-01"}));
  EXPECT_NE(cells[36].find('T'), std::string::npos) << "the first run's time: " << cells[36];
  EXPECT_EQ(cellsOf(again.out, utf8(u8"日主:庚")).at(33), "") << "not confirmed before";
  EXPECT_NE(again.err.find(utf8(u8"重复验证: 1 of the 2 features were confirmed before")),
            std::string::npos)
      << again.err;
}

TEST_F(StatsCliTest, PoolsTheStrataOfAFieldIntoOneOddsRatio) {
  // By 学历: "" holds the second and third charts (the third a match), 本科
  // the first (a match). 日主:丙 has a·d > 0 in the first stratum and b·c = 0
  // in both: an unbounded pooled ratio, no interval, no test of two strata.
  const Outcome outcome = run(kYearStemJia, utf8(u8"--strata 学历"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("caution,forced,mh_or,mh_low,mh_high,breslow_day_p,stratum,half\r\n"),
            std::string::npos)
      << outcome.out;
  const std::vector<std::string> cells = cellsOf(outcome.out, utf8(u8"日主:丙"));
  ASSERT_EQ(cells.size(), 34u) << outcome.out;
  EXPECT_EQ((std::vector<std::string>(cells.begin() + 28, cells.end())),
            (std::vector<std::string>{"inf", "", "", "", "", utf8(u8"全部")}));
  EXPECT_NE(outcome.err.find(utf8(u8"strata by 学历: \"\" 1 of 2; \"本科\" 1 of 1;")),
            std::string::npos)
      << outcome.err;
}

// The rows of a CSV after its titles, each split into its cells.
std::vector<std::vector<std::string>> rowsOf(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  size_t at = csv.find("\r\n");
  while (at != std::string::npos && at + 2 < csv.size()) {
    const size_t end = csv.find("\r\n", at + 2);
    const std::string line = csv.substr(at + 2, end - at - 2);
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    rows.push_back(cells);
    at = end;
  }
  return rows;
}

TEST_F(StatsCliTest, EachStratumHasItsOwnTableAfterThePooledOne) {
  // Two strata of 学历, their records interleaved in one file and kept apart
  // in two more: each stratum's table is the run over its file alone.
  const ChartRecord bachelors[] = {chart("甲子 乙丑 丙寅 丁卯", "男", "本科", ""),
                                   chart("甲寅 甲寅 丙午 戊子", "男", "本科", ""),
                                   chart("庚申 辛酉 庚辰 己卯", "女", "本科", ""),
                                   chart("乙丑 戊寅 庚辰 丙子", "男", "本科", "")};
  const ChartRecord masters[] = {chart("甲子 丙寅 丙午 戊子", "女", "硕士", ""),
                                 chart("乙丑 戊寅 丁卯 丙子", "女", "硕士", ""),
                                 chart("庚申 辛酉 庚辰 己卯", "男", "硕士", "")};
  testing::writeChartFile(
      folder_.file("both.edb"),
      {bachelors[0], masters[0], bachelors[1], masters[1], bachelors[2], masters[2], bachelors[3]});
  testing::writeChartFile(folder_.file("bachelors.edb"),
                          std::vector<ChartRecord>(std::begin(bachelors), std::end(bachelors)));
  testing::writeChartFile(folder_.file("masters.edb"),
                          std::vector<ChartRecord>(std::begin(masters), std::end(masters)));
  const auto over = [this](const char* file, const std::string& options) {
    return runOver(kYearStemJia, options, "'" + folder_.file(file) + "'");
  };
  const Outcome split = over("both.edb", utf8(u8"--strata 学历"));
  ASSERT_EQ(split.exitCode, 0) << split.err;
  EXPECT_EQ(split.out.rfind("feature,", 0), 0u);
  EXPECT_NE(split.out.find("caution,forced,mh_or,mh_low,mh_high,breslow_day_p,stratum,half\r\n"),
            std::string::npos)
      << split.out;
  const Outcome pooled = over("both.edb", "");
  const std::vector<std::vector<std::string>> rows = rowsOf(split.out);
  const size_t pooledCount = rowsOf(pooled.out).size();
  ASSERT_GT(rows.size(), pooledCount);
  for (size_t r = 0; r < pooledCount; ++r) {
    ASSERT_EQ(rows[r].size(), 34u) << split.out;
    EXPECT_EQ(rows[r][32], "") << "a pooled row: " << rows[r][0];
  }
  // The stratum's own rows, in order: the columns a run without baselines
  // fills (counts, shares, p, q, odds ratios, caution, forced).
  const auto ownColumns = [](const std::vector<std::string>& cells) {
    std::vector<std::string> own(cells.begin(), cells.begin() + 10);
    own.insert(own.end(), cells.begin() + 16, cells.begin() + 21);
    own.insert(own.end(), cells.begin() + 26, cells.begin() + 28);
    return own;
  };
  std::map<std::string, std::vector<std::vector<std::string>>> strata;
  std::vector<std::string> order;
  for (size_t r = pooledCount; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 34u) << split.out;
    EXPECT_EQ((std::vector<std::string>(rows[r].begin() + 28, rows[r].begin() + 32)),
              std::vector<std::string>(4))
        << "no pooled odds on a stratum's row: " << rows[r][0];
    EXPECT_EQ(rows[r][33], utf8(u8"全部"));
    if (order.empty() || order.back() != rows[r][32]) order.push_back(rows[r][32]);
    strata[rows[r][32]].push_back(ownColumns(rows[r]));
  }
  EXPECT_EQ(order, (std::vector<std::string>{utf8(u8"本科"), utf8(u8"硕士")}))
      << "stratum by stratum, in the order of their texts";
  for (const auto& [text, file] :
       {std::pair{utf8(u8"本科"), "bachelors.edb"}, std::pair{utf8(u8"硕士"), "masters.edb"}}) {
    const Outcome alone = over(file, "--baseline calendar");
    std::vector<std::vector<std::string>> expected;
    for (const std::vector<std::string>& cells : rowsOf(alone.out)) {
      expected.push_back(ownColumns(cells));
    }
    EXPECT_EQ(strata[text], expected) << text << "\n" << split.out << "\n" << alone.out;
  }
}

TEST_F(StatsCliTest, WithFeaturesEachStratumListsThoseNamed) {
  // By 学历: the empty text (the second and third charts), named so that it
  // does not read as a pooled row, and 本科 (the first, without 日主:庚).
  const Outcome outcome = run(kYearStemJia, utf8(u8"--strata 学历 --features 日主:丙,日主:庚"));
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  std::vector<std::string> listed;
  for (const std::vector<std::string>& cells : rowsOf(outcome.out)) {
    listed.push_back(cells.at(0) + "|" + cells.at(32));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{utf8(u8"日主:丙|"), utf8(u8"日主:庚|"),
                                              utf8(u8"日主:丙|（空）"), utf8(u8"日主:庚|（空）"),
                                              utf8(u8"日主:丙|本科"), utf8(u8"日主:庚|本科")}))
      << outcome.out;
}

TEST_F(StatsCliTest, RerunsTheNamedFeaturesAndMarksThoseThatFlip) {
  // Beside the three charts, 80 more of year 甲 (matches): 40 of day 丙 and
  // 40 of three pillars, day 丁; and 120 of year 乙: 100 of day 庚, 20 of
  // day 丁. Without three-pillar charts 日主:丁 is rarer among the matches,
  // no longer more common; 日主:丙 holds everywhere. No record has a grade
  // or a longitude.
  std::vector<ChartRecord> more;
  const auto add = [&more](const char* pillars, int times) {
    for (int i = 0; i < times; ++i) more.push_back(chart(pillars, "", "", ""));
  };
  add("甲子 丙寅 丙午 戊子", 40);
  add("甲子 丙寅 丁卯", 40);
  add("乙丑 戊寅 庚辰 丙子", 100);
  add("乙丑 戊寅 丁卯 丙子", 20);
  testing::writeChartFile(folder_.file("more.edb"), more);
  const Outcome outcome = run(kYearStemJia, utf8(u8"--features 日主:丙,日主:丁 --sensitivity"),
                              "'" + folder_.file("more.edb") + "'");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("caution,forced,sens_midnight,sens_off_boundary,sens_grade_a,"
                             "sens_four_pillars,sens_solar_time,half\r\n"),
            std::string::npos)
      << outcome.out;
  const auto verdicts = [&outcome](const char8_t* feature) {
    const std::vector<std::string> cells = cellsOf(outcome.out, utf8(feature));
    if (cells.size() != 34) return std::vector<std::string>{"34 cells expected", outcome.out};
    return std::vector<std::string>(cells.begin() + 28, cells.end());
  };
  EXPECT_EQ(verdicts(u8"日主:丙"), (std::vector<std::string>{utf8(u8"稳"), utf8(u8"稳"), "",
                                                             utf8(u8"稳"), "", utf8(u8"全部")}));
  EXPECT_EQ(verdicts(u8"日主:丁"), (std::vector<std::string>{utf8(u8"稳"), utf8(u8"稳"), "",
                                                             utf8(u8"不稳"), "", utf8(u8"全部")}));
  EXPECT_NE(outcome.err.find(utf8(u8"four pillars 42 matches of 163 charts;")), std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find(utf8(u8"grade AA and A none, the records carry no 资料来源 grade;")),
            std::string::npos)
      << outcome.err;
}

TEST_F(StatsCliTest, StrataByABirthDetailPutTheRecordsWithoutItInOne) {
  // The first chart (a match) is graded AA and the second timed to the
  // minute; the third (a match) has no details.
  BirthDetails graded, timed;
  graded[kGradeDetail] = "AA";
  timed[kPrecisionDetail] = "分钟";
  testing::storeDetails(folder_.file("a.edb"), {{1, graded}, {2, timed}});
  struct Case {
    const char8_t* options;
    const char8_t* note;
  };
  const Case cases[] = {
      {u8"--strata 资料来源", u8"strata by 资料来源: \"AA\" 1 of 1; \"不详\" 1 of 2;"},
      {u8"--strata 时间精度", u8"strata by 时间精度: \"不详\" 2 of 2; \"分钟\" 0 of 1;"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(kYearStemJia, utf8(c.options));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("mh_or,mh_low,mh_high,breslow_day_p,stratum,half\r\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(cellsOf(outcome.out, utf8(u8"日主:丙")).size(), 34u) << outcome.out;
    EXPECT_NE(outcome.err.find(utf8(c.note)), std::string::npos) << outcome.err;
  }
}

TEST_F(StatsCliTest, TheGradeRerunKeepsTheBirthsOfGradeAAAndA) {
  // As above, graded: the 40 matches of day 丙 AA, the 40 three-pillar
  // matches of day 丁 C, the 120 others A. Among AA and A 日主:丁 is no
  // longer more common in the matches; 日主:丙 holds.
  std::vector<ChartRecord> more;
  std::map<int64_t, BirthDetails> grades;
  const auto add = [&](const char* pillars, int times, const char* grade) {
    for (int i = 0; i < times; ++i) {
      more.push_back(chart(pillars, "", "", ""));
      grades[static_cast<int64_t>(more.size())][kGradeDetail] = grade;
    }
  };
  add("甲子 丙寅 丙午 戊子", 40, "AA");
  add("甲子 丙寅 丁卯", 40, "C");
  add("乙丑 戊寅 庚辰 丙子", 100, "A");
  add("乙丑 戊寅 丁卯 丙子", 20, "A");
  testing::writeChartFile(folder_.file("more.edb"), more);
  testing::storeDetails(folder_.file("more.edb"), grades);
  const Outcome outcome = run(kYearStemJia, utf8(u8"--features 日主:丙,日主:丁 --sensitivity"),
                              "'" + folder_.file("more.edb") + "'");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto gradeA = [&outcome](const char8_t* feature) {
    const std::vector<std::string> cells = cellsOf(outcome.out, utf8(feature));
    return cells.size() == 34 ? cells[30] : "34 cells expected: " + outcome.out;
  };
  EXPECT_EQ(gradeA(u8"日主:丙"), utf8(u8"稳"));
  EXPECT_EQ(gradeA(u8"日主:丁"), utf8(u8"不稳"));
  EXPECT_NE(outcome.err.find("grade AA and A 40 matches of 160 charts;"), std::string::npos)
      << outcome.err;
}

TEST_F(StatsCliTest, TheSolarTimeRerunRecastsTheBirthsWithALongitude) {
  // 40 matches of the years 甲子 and 甲申 born at 23:30 on a day the 23:00
  // rule makes 甲, at 100°E: in true solar time before 23:00, on the day
  // before. 120 others of 1985 (乙丑) born at 10:00 day after day, at 120°E,
  // stay in their 时辰.
  calendar::ChartCaster caster;
  std::vector<ChartRecord> more;
  std::map<int64_t, BirthDetails> places;
  const auto add = [&](const std::string& birth, const char* longitude) {
    more.push_back(chart(caster.cast(calendar::readBirthText(birth))->text(), "", "", birth));
    places[static_cast<int64_t>(more.size())][kLongitudeDetail] = longitude;
  };
  for (const int year : {1984, 2004}) {
    for (int day = 0; more.size() < 40 && day < 300; ++day) {
      const calendar::CivilDate date =
          calendar::civilFromDays(calendar::daysFromCivil({year, 3, 1}) + day);
      char birth[32];
      std::snprintf(birth, sizeof birth, "%04d-%02d-%02d 23:30", date.year, date.month, date.day);
      const auto cast = caster.cast(calendar::readBirthText(birth));
      if (cast->text().substr(10, 2) == "甲") add(birth, "100");
    }
  }
  ASSERT_EQ(more.size(), 40u);
  for (int day = 0; day < 120; ++day) {
    const calendar::CivilDate date =
        calendar::civilFromDays(calendar::daysFromCivil({1985, 3, 1}) + day);
    char birth[32];
    std::snprintf(birth, sizeof birth, "%04d-%02d-%02d 10:00", date.year, date.month, date.day);
    add(birth, "120");
  }
  testing::writeChartFile(folder_.file("more.edb"), more);
  testing::storeDetails(folder_.file("more.edb"), places);
  const Outcome outcome = run(kYearStemJia, utf8(u8"--features 日主:甲 --sensitivity"),
                              "'" + folder_.file("more.edb") + "'");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::vector<std::string> cells = cellsOf(outcome.out, utf8(u8"日主:甲"));
  ASSERT_EQ(cells.size(), 34u) << outcome.out;
  EXPECT_EQ(cells[28], utf8(u8"不稳")) << "the other 子时 rule moves them too";
  EXPECT_EQ(cells[32], utf8(u8"不稳")) << outcome.err;
  EXPECT_NE(outcome.err.find("true solar time 42 matches of 163 charts;"), std::string::npos)
      << outcome.err;
}

TEST_F(StatsCliTest, RerunsOfTooFewMatchesStayEmpty) {
  const Outcome outcome = run(kYearStemJia, utf8(u8"--features 日主:丙 --sensitivity"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::vector<std::string> cells = cellsOf(outcome.out, utf8(u8"日主:丙"));
  ASSERT_EQ(cells.size(), 34u) << outcome.out;
  EXPECT_EQ((std::vector<std::string>(cells.begin() + 28, cells.end())),
            (std::vector<std::string>{"", "", "", "", "", utf8(u8"全部")}));
  EXPECT_NE(outcome.err.find("2 matches, fewer than 30"), std::string::npos) << outcome.err;
}

TEST_F(StatsCliTest, EveryRunIsLoggedPerCollectionAndTheLogPrints) {
  const Outcome first = run(kYearStemJia, utf8(u8"--features 日主:丙,日主:庚"));
  EXPECT_NE(first.err.find(utf8(u8"log: 本库已做 1 次统计，共比较 2 项特征")), std::string::npos)
      << first.err;
  const Outcome second = run(kYearStemJia, utf8(u8"--half 验证 --features 日主:丙"));
  EXPECT_NE(second.err.find(utf8(u8"log: 本库已做 2 次统计")), std::string::npos) << second.err;
  // The same files in the other order are the same collection; one of them alone is another.
  const auto printed = [&](const std::string& files) {
    const std::string command = dataFolder() + "'" + program_ + "' --stats-log " + files + " > '" +
                                folder_.file("out") + "' 2> '" + folder_.file("err") + "'";
    const int status = std::system(command.c_str());
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(folder_.file("out")),
                   readFile(folder_.file("err"))};
  };
  const Outcome log = printed("'" + folder_.file("b.edb") + "' '" + folder_.file("a.edb") + "'");
  EXPECT_EQ(log.exitCode, 0) << log.err;
  EXPECT_EQ(log.out.rfind("time,half,charts,matches,feature_count,baselines,features,conditions,"
                          "confirmations\r\n",
                          0),
            0u)
      << log.out;
  // Two runs, each a row that starts with its time (the conditions, a JSON of
  // many lines, are one quoted field).
  size_t runs = 0;
  for (size_t at = log.out.find("Z,"); at != std::string::npos; at = log.out.find("Z,", at + 1)) {
    ++runs;
  }
  EXPECT_EQ(runs, 2u) << log.out;
  EXPECT_NE(log.out.find(utf8(u8",全部,3,2,2,calendar,日主:丙 日主:庚,")), std::string::npos)
      << log.out;
  EXPECT_NE(log.out.find(utf8(u8",验证,2,1,1,calendar,日主:丙,")), std::string::npos) << log.out;
  EXPECT_NE(log.out.find(utf8(u8",日主:丙 未验证 5.00000e-01\r\n")), std::string::npos)
      << "what the confirming run confirmed: " << log.out;
  EXPECT_NE(log.err.find(utf8(u8"本库已做 2 次统计")), std::string::npos) << log.err;
  const Outcome alone = printed("'" + folder_.file("a.edb") + "'");
  EXPECT_EQ(alone.exitCode, 0);
  EXPECT_NE(alone.err.find(utf8(u8"本库已做 0 次统计，共比较 0 项特征")), std::string::npos)
      << alone.err;
}

TEST_F(StatsCliTest, ALogThatCannotBeWrittenIsAWarningNotAFailure) {
  std::ofstream(folder_.file("data"), std::ios::binary) << "a file, not a folder";
  const Outcome outcome = run(kYearStemJia);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_NE(outcome.out.find(utf8(u8"\r\n日主:丙,")), std::string::npos);
  EXPECT_NE(outcome.err.find("warning: this run is not in the statistics log"), std::string::npos)
      << outcome.err;
}

TEST_F(StatsCliTest, RefusesBaselineOptionsItCannotUse) {
  const std::string database = "'" + folder_.file("a.edb") + "'";
  for (const std::string& options :
       {"--baseline both " + database, "--stats --baseline none " + database,
        "--stats --window 1990 " + database, "--stats --window 2000..1990 " + database,
        "--stats --controls 0 " + database, "--stats --seed x " + database,
        utf8(u8"--stats --half 一半 ") + database, utf8(u8"--half 验证 ") + database,
        utf8(u8"--stats --features 日主:子 ") + database,
        utf8(u8"--stats --strata 资料来源 --versus x.json ") + database,
        utf8(u8"--stats --strata 八 ") + database,
        utf8(u8"--stats --strata 学历 --versus x.json ") + database,
        "--stats-log --stats " + database, "--stats-log --count " + database,
        "--stats --features , " + database, "--stats --sensitivity " + database}) {
    const std::string command =
        dataFolder() + "'" + program_ + "' " + options + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << options;
  }
}

}  // namespace
}  // namespace bazi
