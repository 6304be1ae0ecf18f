// The benchmark helpers refuse what they do not know before they make or
// time anything: "load_make_database --help" once wrote a database of a
// million charts named "--help".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bazi_db_program.h"

namespace bazi {
namespace {

using testing::runProgram;
using testing::TempFolder;

// Describes one benchmark program by a command line that would pass its checks. Refusal tests add
// to these words, so a wrong acceptance starts work on paths inside the temporary folder.
struct Helper {
  const char* program;
  std::vector<std::string> goodWords;  // what would start real work, in a temp folder
  // True for the program whose trailing words are all files. There, four extra words are only more
  // files, so the too-many case is not tried.
  bool takesAnyNumberOfFiles = false;
};

// Takes the folder so that each file among the good words resolves inside it. Only the load bench
// sets takesAnyNumberOfFiles.
std::vector<Helper> helpers(const TempFolder& folder) {
  return {{BAZI_LOAD_MAKE_DATABASE, {folder.file("made.edb"), "10"}},
          {BAZI_LOAD_BENCH, {folder.file("none.edb")}, true},
          {BAZI_INDEX_BENCH, {folder.file("none.edb"), "1.5"}},
          {BAZI_CAST_TIMED, {"10"}},
          {BAZI_QUERY_BENCH, {"10", "one"}},
          {BAZI_STATS_BENCH, {"10", "3"}},
          {BAZI_BASELINE_BENCH, {"1.5"}}};
}

TEST(BenchCommandLines, HelpPrintsTheUsageAndMakesNothing) {
  TempFolder folder;
  for (const Helper& helper : helpers(folder)) {
    const auto run = runProgram(helper.program, {"--help"});
    EXPECT_EQ(run.exitCode, 0) << helper.program;
    // rfind starting at position 0 can only match at the very start, so this checks that standard
    // output begins with "usage: ".
    EXPECT_EQ(run.out.rfind("usage: ", 0), 0u) << helper.program << ": " << run.out;
    // The path is relative, so this looks for a file named "--help" in the test's current
    // directory.
    EXPECT_FALSE(std::filesystem::exists("--help")) << helper.program;
  }
}

TEST(BenchCommandLines, UnknownOptionsAndBadNumbersAreRefused) {
  TempFolder folder;
  for (const Helper& helper : helpers(folder)) {
    std::vector<std::string> withOption = helper.goodWords;
    withOption.insert(withOption.begin(), "--bogus");
    std::vector<std::string> tooMany = helper.goodWords;
    // Appends four copies of "9", so the query bench's {"10", "one"} becomes {"10", "one", "9",
    // "9", "9", "9"}.
    tooMany.insert(tooMany.end(), 4, "9");
    std::vector<std::vector<std::string>> refused = {withOption};
    if (!helper.takesAnyNumberOfFiles) refused.push_back(tooMany);
    for (const auto& args : refused) {
      const auto run = runProgram(helper.program, args);
      // args.front() is "--bogus" in the option case and the first good word in the too-many case,
      // so a failure names which case it was.
      EXPECT_EQ(run.exitCode, 2) << helper.program << " " << args.front();
      EXPECT_NE(run.err.find("usage: "), std::string::npos) << run.err;
      EXPECT_TRUE(run.out.empty()) << run.out;
    }
  }
  // Each call gives a number that is malformed or out of range, and each must exit with 2.
  // Examples are trailing letters in "12x", a word for the query count, zero years, and a word for
  // the group count.
  EXPECT_EQ(runProgram(BAZI_LOAD_MAKE_DATABASE, {folder.file("made.edb"), "12x"}).exitCode, 2);
  EXPECT_EQ(runProgram(BAZI_QUERY_BENCH, {"10", "nine"}).exitCode, 2);
  EXPECT_EQ(runProgram(BAZI_BASELINE_BENCH, {"--years", "0"}).exitCode, 2);
  EXPECT_EQ(runProgram(BAZI_BASELINE_BENCH, {"--groups", "many"}).exitCode, 2);
  // Neither the "--bogus" run of the database maker nor its "12x" run may have written the
  // database they named.
  EXPECT_FALSE(std::filesystem::exists(folder.file("made.edb")));
}

}  // namespace
}  // namespace bazi
