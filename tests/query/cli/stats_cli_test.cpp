// bazi-query-cli --stats end to end: real chart databases, real calculator.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
};

class StatsCliTest : public ::testing::Test {
 protected:
  StatsCliTest() {
    program_ =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bazi-query-cli").string();
    testing::writeChartFile(folder_.file("a.edb"), {chart("甲子 乙丑 丙寅 丁卯", "男", "本科"),
                                                    chart("庚申 辛酉 庚辰 己卯", "女", "")});
    testing::writeChartFile(folder_.file("b.edb"), {chart("甲寅 甲寅 丙午 戊子", " 男 ", "")});
  }

  static ChartRecord chart(const std::string& pillars, const std::string& sex,
                           const std::string& education) {
    ChartRecord record;
    record[1] = sex;
    record[kChartField] = pillars;
    record[7] = education;
    return record;
  }

  Outcome run(const char8_t* conditions) {
    std::ofstream(folder_.file("c.json"), std::ios::binary) << utf8(conditions);
    const std::string command = "'" + program_ + "' --stats --conditions '" +
                                folder_.file("c.json") + "' '" + folder_.file("a.edb") + "' '" +
                                folder_.file("b.edb") + "' > '" + folder_.file("out") +
                                "' 2> /dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(folder_.file("out"))};
  }

  testing::TempFolder folder_;
  std::string program_;
};

const std::string kHeader = "feature,n,k,share,N,K,base_share,lift,p,q\r\n";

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

}  // namespace
}  // namespace bazi
