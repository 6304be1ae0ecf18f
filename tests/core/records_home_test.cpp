// Where the chart databases live: beside a portable program, in the user's
// data folder for an installed one; and the first-start copy of the samples.

#include "records/records_home.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/load.h"

namespace bazi {
namespace {

namespace fs = std::filesystem;
using ::testing::UnorderedElementsAre;

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string kProgram = "/opt/bazi/bin";
const std::string kUserData = "/home/li/.local/share/bazi-query";
const std::string kInstalled = utf8(u8"/opt/bazi/share/bazi-query/记录/");
const std::string kOwnRecords = utf8(u8"/opt/bazi/bin/记录/");

struct HomeCase {
  const char* name;
  bool writable;
  std::string installedSamples;
  std::string userData;
  RecordsHome expected;
};

const HomeCase kHomeCases[] = {
    {"a writable build keeps 记录 beside the program", true, "", kUserData, {kProgram, ""}},
    {"an installed program uses the user's folder",
     false,
     kInstalled,
     kUserData,
     {kUserData, kInstalled}},
    {"an installed tree the user may write is still installed",
     true,
     kInstalled,
     kUserData,
     {kUserData, kInstalled}},
    {"a read-only portable copy seeds from its own 记录",
     false,
     "",
     kUserData,
     {kUserData, kOwnRecords}},
    {"without a user folder the program's folder is all there is",
     false,
     kInstalled,
     "",
     {kProgram, ""}},
};

TEST(RecordsHome, ChosenFromWhereTheProgramRuns) {
  for (const HomeCase& c : kHomeCases) {
    const RecordsHomeFacts facts{kProgram, c.writable, c.installedSamples, c.userData};
    EXPECT_EQ(chooseRecordsHome(facts), c.expected) << c.name;
  }
}

class MakeRecordsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("records-home-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(samples());
    write(samples() / utf8(u8"示例记录一.edb"), "one");
    write(samples() / utf8(u8"示例记录二.edb"), "two");
    write(samples() / "notes.txt", "not a database");
  }
  void TearDown() override { fs::remove_all(root_); }

  static void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path samples() const { return root_ / "share" / utf8(u8"记录"); }
  fs::path home() const { return root_ / "data" / "bazi-query"; }
  std::string records() const { return recordsFolder(home().string()); }

  fs::path root_;
};

TEST_F(MakeRecordsFolder, FirstStartCopiesTheSampleDatabases) {
  EXPECT_EQ(makeRecordsFolder(records(), samples().string() + "/"), "");
  EXPECT_THAT(namesIn(records()),
              UnorderedElementsAre(utf8(u8"示例记录一.edb"), utf8(u8"示例记录二.edb")));
  EXPECT_EQ(read(fs::path(records()) / utf8(u8"示例记录二.edb")), "two");
  EXPECT_THAT(namesIn(home()), UnorderedElementsAre(utf8(u8"记录")));  // no scratch left
}

TEST_F(MakeRecordsFolder, AnExistingFolderIsLeftAsTheUserLeftIt) {
  ASSERT_EQ(makeRecordsFolder(records(), samples().string()), "");
  fs::remove(fs::path(records()) / utf8(u8"示例记录一.edb"));
  write(fs::path(records()) / utf8(u8"示例记录二.edb"), "changed");

  EXPECT_EQ(makeRecordsFolder(records(), samples().string()), "");
  EXPECT_THAT(namesIn(records()), UnorderedElementsAre(utf8(u8"示例记录二.edb")));
  EXPECT_EQ(read(fs::path(records()) / utf8(u8"示例记录二.edb")), "changed");
}

TEST_F(MakeRecordsFolder, AnInterruptedFirstStartIsRedone) {
  fs::create_directories(home() / utf8(u8"记录.new"));
  write(home() / utf8(u8"记录.new") / "half.edb", "");

  EXPECT_EQ(makeRecordsFolder(records(), samples().string()), "");
  EXPECT_THAT(namesIn(records()),
              UnorderedElementsAre(utf8(u8"示例记录一.edb"), utf8(u8"示例记录二.edb")));
}

TEST_F(MakeRecordsFolder, WithoutSamplesTheFolderIsMadeEmpty) {
  for (const std::string& none : {std::string(), (root_ / "absent").string()}) {
    fs::remove_all(home());
    EXPECT_EQ(makeRecordsFolder(records(), none), "") << none;
    EXPECT_TRUE(fs::is_directory(records())) << none;
    EXPECT_THAT(namesIn(records()), ::testing::IsEmpty()) << none;
  }
}

TEST_F(MakeRecordsFolder, AFolderThatCannotBeMadeIsNamedInOneLine) {
  write(root_ / "data", "a file where the folder should be");
  const std::string message = makeRecordsFolder(records(), samples().string());
  EXPECT_THAT(message, ::testing::HasSubstr((root_ / "data").string()));
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

}  // namespace
}  // namespace bazi
