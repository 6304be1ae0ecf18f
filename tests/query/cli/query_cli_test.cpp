// bazi-query-cli end to end: real chart databases, real calculator, the
// program run as a user runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "conditions/condition_panel.h"
#include "db_test_support.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

// What one run of the program left behind: its exit code, or -1 if it did not exit normally, and
// its two output streams read back from files.
struct Outcome {
  int exitCode;
  std::string out;  // UTF-8
  std::string err;  // UTF-8
};

// u8 literals are char8_t arrays in C++20. This reinterprets their bytes as a std::string so they
// can be compared with the program's output.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The terminal column at which `part` starts in a UTF-8 line.
size_t displayColumn(const std::string& line, const std::string& part) {
  // Going by each lead byte, a character of one or two UTF-8 bytes counts one column and one of
  // three or four bytes counts two. For "a中b" and part "b", 'a' gives 1 and 中 gives 2, so the
  // column is 3. If part is absent the loop never runs and npos is returned.
  const size_t end = line.find(part);
  size_t column = 0;
  for (size_t i = 0; i < end && end != std::string::npos;) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    column += length >= 3 ? 2 : 1;
    i += length;
  }
  return end == std::string::npos ? std::string::npos : column;
}

// Reading in binary keeps the CSV's \r\n line ends unchanged.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each single quote becomes '\'' , which closes the quoting, adds an escaped quote and reopens it,
// so it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class QueryCliTest : public ::testing::Test {
 protected:
  QueryCliTest() {
    // The program is looked for beside the running test binary, found through /proc/self/exe, so
    // the fixture needs Linux's /proc.
    const auto bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    program_ = (bin / "bazi-query-cli").string();
    // Two wood charts (甲 on the year stem) around a metal one.
    testing::writeChartFile(
        first_, {chart("一", "甲子 乙丑 丙寅 丁卯"), chart("二", "庚申 辛酉 庚辰 己卯")});
    // second_ holds only 三, which also has 甲 on the year stem.
    testing::writeChartFile(second_, {chart("三", "甲寅 甲寅 丙午 戊子")});
  }

  // Every chart gets field 23, the 简历 column, holding a text with a comma, so each CSV check also
  // shows that such a field is quoted.
  static ChartRecord chart(const std::string& name, const std::string& pillars) {
    ChartRecord record;
    record[0] = name;
    record[kChartField] = pillars;
    record[23] = "说明,带逗号";
    return record;
  }

  // Conditions, when given, are written to conditions.json and passed with --conditions. With
  // none, no flag is added, which the no-condition and usage tests rely on. Both streams go to
  // files that each run overwrites.
  Outcome run(const std::string& args, const std::string& conditions = {}) {
    std::string command = shellQuoted(program_);
    if (!conditions.empty()) {
      std::ofstream(folder_.file("conditions.json"), std::ios::binary) << conditions;
      command += " --conditions " + shellQuoted(folder_.file("conditions.json"));
    }
    command += " " + args + " > " + shellQuoted(folder_.file("out")) + " 2> " +
               shellQuoted(folder_.file("err"));
    // std::system returns a wait status, and WEXITSTATUS is read only when WIFEXITED says the
    // shell exited normally.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(folder_.file("out")),
            readFile(folder_.file("err"))};
  }

  std::string databases() const { return shellQuoted(first_) + " " + shellQuoted(second_); }

  // folder_ must stay declared before first_ and second_, because their initializers call
  // folder_.file and members are initialized in declaration order.
  testing::TempFolder folder_;
  std::string program_;
  std::string first_ = folder_.file("first.edb");
  std::string second_ = folder_.file("second.edb");
};

// Row 1 of group C asks for 甲 on the year stem with count 非0. It matches 一 and 三 but not 二.
const char8_t* kYearStemJia =
    u8R"({"rows": [{"group": "C", "row": 1, "subject": "甲", "position": "年干", "count": "非0"}]})";

// Standard output holds the titles row, then 一 from the first database and 三 from the second, each
// line ending in \r\n. The count line goes to standard error.
TEST_F(QueryCliTest, MatchesGoToStdoutAsCsvInTableOrder) {
  const Outcome outcome = run(databases(), utf8(kYearStemJia));
  EXPECT_EQ(outcome.exitCode, 0);
  const std::string titles = utf8(
      u8"姓名,性别,阳历生日,阴历生日,闰月,八字,籍贯,学历,性格,仪表,兄弟姐妹数量,结婚时间,对象属相,"
      u8"婚姻状态,子女数量,职业1,职业2,职业3,流年事件1,流年事件2,流年事件3,流年事件4,流年事件5,"
      u8"简历,保留,备注\r\n");
  // After the chart field come 17 empty fields, then field 23 quoted because of its comma, then
  // the last two empty fields, making 26 columns.
  const std::string rest = utf8(u8",,,,,,,,,,,,,,,,,\"说明,带逗号\",,\r\n");
  EXPECT_EQ(outcome.out, titles + utf8(u8"一,,,,,甲子 乙丑 丙寅 丁卯,") + rest +
                             utf8(u8"三,,,,,甲寅 甲寅 丙午 戊子,") + rest);
  EXPECT_EQ(outcome.err, utf8(u8"条件数：1  符合数：2\n"));
}

TEST_F(QueryCliTest, TsvAndTableFormats) {
  const Outcome tsv = run("--format tsv " + databases(), utf8(kYearStemJia));
  EXPECT_EQ(tsv.exitCode, 0);
  EXPECT_NE(tsv.out.find(utf8(u8"三\t\t\t\t\t甲寅 甲寅 丙午 戊子\t")), std::string::npos);
  // Both the spaced and the = spelling of --format are accepted.
  const Outcome table = run("--format=table " + databases(), utf8(kYearStemJia));
  EXPECT_EQ(table.exitCode, 0);
  // Chinese characters are two terminal columns wide; the chart column lines up.
  std::istringstream lines(table.out);
  std::string titles, first;
  std::getline(lines, titles);
  std::getline(lines, first);
  EXPECT_EQ(titles.rfind(utf8(u8"姓名  性别"), 0), 0u) << titles;
  // displayColumn counts terminal widths, so the 八字 title and the first chart must start at the
  // same column, not at the same byte.
  EXPECT_EQ(displayColumn(titles, utf8(u8"八字")), displayColumn(first, utf8(u8"甲子")));
}

TEST_F(QueryCliTest, NoMatchExitsOne) {
  const Outcome outcome =
      run(databases(),
          utf8(u8R"({"rows": [{"group": "D", "row": 1, "subject": "亥", "count": "非0"}]})"));
  // No match exits with 1, not 2, and still prints the titles row.
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1);  // the titles alone
  EXPECT_EQ(outcome.err, utf8(u8"条件数：1  符合数：0\n没有找到符合条件的命例或条件冲突！\n"));
}

// 天医 is the branch before the month's: 子 for 一's 丑 month, 申 for 二's 酉
// month, both on the year pillar; 三 (寅 month) has no 丑.
TEST_F(QueryCliTest, ShenshaRowsTakePositionAndCount) {
  const Outcome onYear = run(databases(), utf8(u8R"({"rows": [{"group": "H", "row": 2,
      "subject": "天医", "position": "年柱", "count": "1"}]})"));
  EXPECT_EQ(onYear.exitCode, 0);
  // 一 and 二 each have one 天医 on the year pillar, so two match. With count 0 and no position only 三
  // remains, and the exit code is still 0.
  EXPECT_EQ(onYear.err, utf8(u8"条件数：1  符合数：2\n"));
  const Outcome none = run(databases(), utf8(u8R"({"rows": [{"group": "H", "row": 2,
      "subject": "天医", "count": "0"}]})"));
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_NE(none.out.find(utf8(u8"三,,,,,甲寅 甲寅 丙午 戊子,")), std::string::npos) << none.out;
  EXPECT_EQ(none.err, utf8(u8"条件数：1  符合数：1\n"));
}

TEST_F(QueryCliTest, NoConditionIsAnError) {
  // With no conditions file, run adds no --conditions flag, and the program exits with 2.
  const Outcome outcome = run(databases());
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find(utf8(u8"未设置条件！")), std::string::npos);
}

TEST_F(QueryCliTest, BadConditionsFileNamesRowAndField) {
  const Outcome outcome =
      run(databases(),
          utf8(u8R"({"rows": [{"group": "B", "row": 3, "subject": "金", "count": "9"}]})"));
  // Count 9 is rejected. The message must name the row as B3 and the field as count, and carry
  // "非0" in quotes.
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(outcome.out.empty());
  EXPECT_NE(outcome.err.find("B3"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("count"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find(utf8(u8"\"非0\"")), std::string::npos) << outcome.err;
}

// 耙健 holds the bytes of 医 across its two characters; 医 is not found there.
TEST_F(QueryCliTest, InformationFieldsFilterTheRecordsOwnFields) {
  const auto person = [](const std::string& name, const std::string& sex, const std::string& job,
                         const std::string& event) {
    ChartRecord record = chart(name, "甲子 乙丑 丙寅 丁卯");
    record[1] = sex;
    record[17] = job;    // 职业3
    record[20] = event;  // 流年事件3
    return record;
  };
  // 甲's sex has a trailing space, 乙's job is 耙健, 丙 is a man, and 丁's sex has two raw bytes before
  // 女 and no event.
  testing::writeChartFile(
      folder_.file("people.edb"),
      {person("甲", "女 ", "中医", "出国"), person("乙", "女", "耙健", "出国"),
       person("丙", "男", "医生", "出国"), person("丁", "\xA1\xA1女", "医师", "")});
  const Outcome outcome =
      run(shellQuoted(folder_.file("people.edb")),
          utf8(u8R"({"info": {"性别": "女", "职业": ["医"], "事件": ["出国"]}, "rows": [
                {"group": "C", "row": 1, "subject": "甲", "position": "年干", "count": "非0"}]})"));
  // The four conditions are 性别, 职业, 事件 and the C row, and only 甲 passes them: 乙 fails on 医, 丙 on
  // sex and 丁 on the missing event. 甲's sex is printed quoted because of its trailing space.
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 2) << outcome.out;
  EXPECT_NE(outcome.out.find(utf8(u8"\n甲,\"女 \",")), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.err, utf8(u8"条件数：4  符合数：1\n"));

  const Outcome alone =
      run(shellQuoted(folder_.file("people.edb")), utf8(u8R"({"info": {"职业": ["医"]}})"));
  EXPECT_EQ(alone.exitCode, 0) << alone.err;
  // With 职业 alone, the records with 中医, 医生 and 医师 match, 3 in all, while 乙's 耙健 still does not.
  EXPECT_EQ(alone.err, utf8(u8"条件数：1  符合数：3\n"));
}

// 时辰 in the conditions file: 不详 keeps the charts of three pillars, 已知
// those of four.
TEST_F(QueryCliTest, TheHourFieldKeepsChartsByWhetherTheHourIsKnown) {
  // The second chart has three pillars, so its hour is unknown.
  testing::writeChartFile(folder_.file("hours.edb"),
                          {chart("四柱", "甲子 乙丑 丙寅 丁卯"), chart("三柱", "戊辰 乙卯 己巳")});
  struct HourCase {
    const char8_t* conditions;
    const char8_t* found;
  };
  for (const HourCase& c : {HourCase{u8R"({"info": {"时辰": "不详"}})", u8"\n三柱,"},
                            HourCase{u8R"({"info": {"时辰": "已知"}})", u8"\n四柱,"}}) {
    const Outcome outcome = run(shellQuoted(folder_.file("hours.edb")), utf8(c.conditions));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, utf8(u8"条件数：1  符合数：1\n"));
    EXPECT_NE(outcome.out.find(utf8(c.found)), std::string::npos) << outcome.out;
  }
}

// 时间精度 and 资料来源 in the conditions file read the records' birth details.
TEST_F(QueryCliTest, TheBirthDetailFieldsKeepRecordsByTheirDetails) {
  const std::string path = folder_.file("details.edb");
  testing::writeChartFile(
      path, {chart("有据", "甲子 乙丑 丙寅 丁卯"), chart("无据", "甲子 乙丑 丙寅 丁卯")});
  BirthDetails details;
  details[kPrecisionDetail] = "刻";
  details[kGradeDetail] = "A";
  // storeDetails numbers records from 1, so only 有据, the first record, gets precision 刻 and grade
  // A.
  testing::storeDetails(path, {{1, details}});
  const Outcome outcome = run(
      shellQuoted(path), utf8(u8R"({"info": {"时间精度": "刻", "资料来源": "本人或家人所记"}})"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  // There are two info conditions and one match, so 资料来源's text must accept grade A, and 无据, which
  // has no details, is left out.
  EXPECT_EQ(outcome.err, utf8(u8"条件数：2  符合数：1\n"));
  EXPECT_NE(outcome.out.find(utf8(u8"\n有据,")), std::string::npos) << outcome.out;
}

TEST_F(QueryCliTest, TooManyKeywordsIsAnError) {
  const Outcome outcome =
      run(databases(), utf8(u8R"({"info": {"职业": ["医生", "教师", "司机", "律师"]}})"));
  EXPECT_EQ(outcome.exitCode, 2);
  // A bad conditions file stops the program before any output, even the titles row.
  EXPECT_TRUE(outcome.out.empty());
  EXPECT_NE(outcome.err.find(utf8(u8"info \"职业\" takes at most 3 keywords")), std::string::npos)
      << outcome.err;
}

TEST_F(QueryCliTest, UnreadableDatabaseIsNamedAndFails) {
  std::ofstream(folder_.file("junk.edb")) << "not a database";
  const Outcome outcome =
      run(databases() + " " + shellQuoted(folder_.file("junk.edb")), utf8(kYearStemJia));
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find("cannot read " + folder_.file("junk.edb")), std::string::npos);
  // An unreadable database makes the exit code 2, but the matches of the readable databases are
  // still printed.
  EXPECT_NE(outcome.out.find(utf8(u8"三,")), std::string::npos);  // the others were still read
}

// Nothing was read, so there is nothing to list: no title row, no count.
TEST_F(QueryCliTest, OnlyUnreadableDatabasesGiveTheirErrorsAlone) {
  std::ofstream(folder_.file("junk.edb")) << "not a database";
  const Outcome outcome =
      run(shellQuoted(folder_.file("junk.edb")) + " " + shellQuoted(folder_.file("gone.edb")),
          utf8(kYearStemJia));
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(outcome.out.empty()) << outcome.out;
  // Each failing database gets its own line, prefixed with the program name, and the junk file and
  // the missing file are given different reasons.
  EXPECT_EQ(outcome.err, "bazi-query-cli: cannot read " + folder_.file("junk.edb") +
                             " as a chart database: is not an SQLite database\n"
                             "bazi-query-cli: " +
                             folder_.file("gone.edb") + " does not exist\n");
}

TEST_F(QueryCliTest, CountPrintsTheCountLineAlone) {
  struct Case {
    const char8_t* conditions;
    int exitCode;
    const char8_t* out;
    const char8_t* err;
  };
  // --count prints the count line on standard output and leaves standard error empty. An empty
  // rows list is still the no-condition error, exit 2, with nothing on standard output.
  const Case cases[] = {
      {kYearStemJia, 0, u8"条件数：1  符合数：2\n", u8""},
      {u8R"({"rows": [{"group": "D", "row": 1, "subject": "亥", "count": "非0"}]})", 1,
       u8"条件数：1  符合数：0\n", u8""},
      {u8R"({"rows": []})", 2, u8"", u8"未设置条件！\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run("--count " + databases(), utf8(c.conditions));
    EXPECT_EQ(outcome.exitCode, c.exitCode) << utf8(c.conditions);
    EXPECT_EQ(outcome.out, utf8(c.out));
    EXPECT_EQ(outcome.err, utf8(c.err));
  }
  // --count cannot be combined with --stats.
  EXPECT_EQ(run("--count --stats " + databases(), utf8(kYearStemJia)).exitCode, 2);
}

TEST_F(QueryCliTest, TimingGoesToStandardErrorAfterTheCount) {
  const Outcome outcome = run("--timing " + databases(), utf8(kYearStemJia));
  EXPECT_EQ(outcome.exitCode, 0);
  std::istringstream lines(outcome.err);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, utf8(u8"条件数：1  符合数：2"));
  // After the count line come three timing lines, for load, index and query in that order, each
  // giving real, user and sys times.
  for (const char* stage : {"load", "index", "query"}) {
    std::getline(lines, line);
    EXPECT_EQ(line.rfind(std::string("Run Time (") + stage + "): real ", 0), 0u) << line;
    EXPECT_NE(line.find(" user "), std::string::npos) << line;
    EXPECT_NE(line.find(" sys "), std::string::npos) << line;
  }
  // --timing must not change what goes to standard output.
  EXPECT_EQ(outcome.out, run(databases(), utf8(kYearStemJia)).out);
}

TEST_F(QueryCliTest, EveryProgramTellsItsVersion) {
  const auto bin = std::filesystem::path(program_).parent_path();
  for (const char* name : {"bazi-query-cli", "bazi-db", "bazi-query"}) {
    if (!std::filesystem::exists(bin / name)) continue;  // a build without the window
    const std::string command = shellQuoted((bin / name).string()) + " --version > " +
                                shellQuoted(folder_.file("out")) + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0) << name;
    // BAZI_TEST_VERSION is a string literal joined to the text at compile time. Each program must
    // print its name and version on one line.
    EXPECT_EQ(readFile(folder_.file("out")), std::string(name) + " " BAZI_TEST_VERSION "\n");
  }
}

TEST_F(QueryCliTest, BadCommandLinesShowUsage) {
  for (const std::string& args : std::vector<std::string>{
           "", "--format xml " + databases(), "--bogus " + databases(), "--conditions"}) {
    const Outcome outcome = run(args);
    EXPECT_EQ(outcome.exitCode, 2) << args;
    EXPECT_NE(outcome.err.find("usage: bazi-query-cli"), std::string::npos) << args;
  }
}

TEST_F(QueryCliTest, MissingDatabaseIsSaidNotToExist) {
  const Outcome outcome =
      run(databases() + " " + shellQuoted(folder_.file("gone.edb")), utf8(kYearStemJia));
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find(folder_.file("gone.edb") + " does not exist"), std::string::npos)
      << outcome.err;
}

TEST_F(QueryCliTest, FolderAsConditionsFileIsSaidToBeAFolder) {
  const Outcome outcome =
      run("--conditions " + shellQuoted(folder_.path().string()) + " " + databases());
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find(folder_.path().string() + " is a folder"), std::string::npos)
      << outcome.err;
}

TEST_F(QueryCliTest, HelpPrintsTheUsageAndTheConditionsFormat) {
  const Outcome outcome = run("--help");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out.rfind("usage: bazi-query-cli", 0), 0u) << outcome.out;
  EXPECT_NE(outcome.out.find("\"group\": \"A\", \"row\": 1"), std::string::npos);
  EXPECT_TRUE(outcome.err.empty()) << outcome.err;
  // Shensha and relation names are checked from index 1 and timing items from 0. Each item is
  // turned from GBK into UTF-8 before the search, and shensha and relation names must follow a
  // space.
  for (int k = 1; k < ShenshaList.size(); ++k) {
    const std::string shensha = gbk::toUtf8(ShenshaList.items[k]);
    EXPECT_NE(outcome.out.find(" " + shensha), std::string::npos) << shensha;
  }
  for (int k = 1; k < RelationList.size(); ++k) {
    const std::string kind = gbk::toUtf8(RelationList.items[k]);
    EXPECT_NE(outcome.out.find(" " + kind), std::string::npos) << kind;
  }
  for (const char* example :
       {"\"group\": \"I\"", "\"group\": \"J\"", "\"group\": \"K\"", "\"group\": \"L\""}) {
    EXPECT_NE(outcome.out.find(example), std::string::npos) << example;
  }
  for (int k = 0; k < TimingItemList.size(); ++k) {
    const std::string item = gbk::toUtf8(TimingItemList.items[k]);
    EXPECT_NE(outcome.out.find(item), std::string::npos) << item;
  }
  EXPECT_NE(outcome.out.find("the column stratum"), std::string::npos) << "--strata's own tables";
}

// A result that cannot be written is an error, not a match.
TEST_F(QueryCliTest, OutputThatCannotBeWrittenFails) {
  // On Linux every write to /dev/full fails, so the program must notice the failed output and exit
  // with 2 instead of reporting matches.
  std::ofstream(folder_.file("c.json"), std::ios::binary) << utf8(kYearStemJia);
  const std::string command = shellQuoted(program_) + " --conditions " +
                              shellQuoted(folder_.file("c.json")) + " " + databases() +
                              " > /dev/full 2> " + shellQuoted(folder_.file("err"));
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string err = readFile(folder_.file("err"));
  EXPECT_NE(err.find("cannot write the output"), std::string::npos) << err;
}

TEST_F(QueryCliTest, ConditionsWithControlCharactersGiveOneLine) {
  // JSON escapes: the key itself holds an escape character and 500 line breaks.
  std::string key = "\\u001b[31m";
  for (int i = 0; i < 500; ++i) key += "\\n";
  const Outcome outcome = run(databases(), "{\"" + key + "\": 1}");
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos);
  EXPECT_LT(outcome.err.size(), 300u);
}

TEST_F(QueryCliTest, ConditionsFromStandardInput) {
  std::ofstream(folder_.file("c.json"), std::ios::binary) << utf8(kYearStemJia);
  // An argument of "-" after --conditions makes the program read the conditions from standard
  // input.
  const std::string command = shellQuoted(program_) + " --conditions - " + databases() + " < " +
                              shellQuoted(folder_.file("c.json")) + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace bazi
