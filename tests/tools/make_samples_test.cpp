// bazi-make-samples as a newcomer runs it: help and version without writing
// anything, a wrong command line refused before anything is written, and a
// database of any count drawn from a seed, the same for the same seed.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "bazi_db_program.h"
#include "edb_engine.h"
#include "program_output.h"
#include "records/load.h"

namespace bazi {
namespace {

using testing::TempFolder;
using testing::utf8;

testing::ProgramRun makeSamples(const std::vector<std::string>& args) {
  return testing::runProgram(BAZI_MAKE_SAMPLES_PROGRAM, args);
}

// Runs in a folder of its own, so that nothing the program makes by mistake
// lands among the build's files.
class InFolderOfItsOwn {
 public:
  InFolderOfItsOwn() : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
  }
  ~InFolderOfItsOwn() { std::filesystem::current_path(before_); }
  InFolderOfItsOwn(const InFolderOfItsOwn&) = delete;
  InFolderOfItsOwn& operator=(const InFolderOfItsOwn&) = delete;
  bool empty() const { return std::filesystem::is_empty(folder_.path()); }

 private:
  TempFolder folder_;
  std::filesystem::path before_;
};

TEST(MakeSamples, AnswersAndRefusesWithoutWritingAnything) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* says;  // on standard output for 0, on standard error otherwise
  };
  const Case cases[] = {
      {"help", {"--help"}, 0, "usage: bazi-make-samples"},
      {"short help", {"-h"}, 0, "--count N"},
      {"version", {"--version"}, 0, "bazi-make-samples 2."},
      {"unknown option", {"--bogus", "out"}, 2, "unknown option --bogus"},
      {"unknown option alone", {"-x"}, 2, "unknown option -x"},
      {"count without a value", {"out", "--count"}, 2, "--count needs a value"},
      {"count not a number", {"--count", "lots", "out"}, 2, "not \"lots\""},
      {"count of none", {"--count", "0", "out"}, 2, "from 1 to 10000000"},
      {"count too large", {"--count", "10000001", "out"}, 2, "from 1 to 10000000"},
      {"seed alone", {"--seed", "3", "out"}, 2, "--seed goes with --count"},
      {"no folder", {"--count", "10"}, 2, "FOLDER is missing"},
      {"two folders", {"a", "b"}, 2, "one FOLDER only"},
  };
  for (const Case& c : cases) {
    const InFolderOfItsOwn here;
    const testing::ProgramRun run = makeSamples(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
    EXPECT_NE((c.exitCode == 0 ? run.out : run.err).find(c.says), std::string::npos)
        << c.name << ": " << run.out << run.err;
    EXPECT_TRUE(here.empty()) << c.name;
  }
}

size_t recordsIn(const std::string& path, std::set<std::string>* charts = nullptr) {
  EdbReader reader;
  if (!reader.open(path, kAccessPassword)) return 0;
  for (size_t n = 1; charts != nullptr && n <= reader.recordCount(); ++n) {
    reader.goToRecord(n);
    charts->insert(std::string(reader.readField(kChartField + 1)));
  }
  return reader.recordCount();
}

TEST(MakeSamples, ACountOfChartsFromASeed) {
  TempFolder out;
  const std::string folder = (out.path() / "新的").string();
  ASSERT_EQ(makeSamples({"--count", "300", "--seed", "7", folder}).exitCode, 0);
  const std::string seven = folder + "/" + utf8(u8"随机命例-300-7.edb");
  std::set<std::string> sevenCharts;
  EXPECT_EQ(recordsIn(seven, &sevenCharts), 300u);
  EXPECT_GT(sevenCharts.size(), 250u);
  const std::string bytes = testing::readBytes(seven);

  // Not replaced unless asked; then the same bytes again.
  const testing::ProgramRun again = makeSamples({"--count", "300", "--seed", "7", folder});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("--force"), std::string::npos) << again.err;
  ASSERT_EQ(makeSamples({"--force", "--count", "300", "--seed", "7", folder}).exitCode, 0);
  EXPECT_EQ(testing::readBytes(seven), bytes);

  // Another seed, other people; no seed is seed 1.
  ASSERT_EQ(makeSamples({"--count", "300", "--seed", "8", folder}).exitCode, 0);
  std::set<std::string> eightCharts;
  EXPECT_EQ(recordsIn(folder + "/" + utf8(u8"随机命例-300-8.edb"), &eightCharts), 300u);
  EXPECT_NE(eightCharts, sevenCharts);
  ASSERT_EQ(makeSamples({"--count", "5", folder}).exitCode, 0);
  EXPECT_EQ(recordsIn(folder + "/" + utf8(u8"随机命例-5-1.edb")), 5u);
}

// A folder whose name starts with "-" is given after "--".
TEST(MakeSamples, AFolderNamedLikeAnOptionAfterTheirEnd) {
  const InFolderOfItsOwn here;
  ASSERT_EQ(makeSamples({"--count", "3", "--", "--help"}).exitCode, 0);
  EXPECT_EQ(recordsIn(utf8(u8"--help/随机命例-3-1.edb")), 3u);
}

}  // namespace
}  // namespace bazi
