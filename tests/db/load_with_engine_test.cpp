// The load command end to end with the real engine: chart databases on disk,
// only the dialog and the tree view faked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "edb_engine.h"
#include "workspace/load_command.h"

namespace bazi {
namespace {

using ::testing::ElementsAre;
using testing::TempFolder;

struct GivenFiles : FileChooser, ProgramFolder, FileListView, LoadWarnings {
  std::vector<std::string> paths;
  std::vector<std::string> items;
  std::vector<std::vector<UnreadFile>> notRead;
  std::vector<RecoveredFile> recovered;
  std::vector<std::string> chooseFiles(std::string_view, const std::string&) override {
    return paths;
  }
  std::string programFolder() override { return "/opt/bazi"; }
  void removeAllItems() override { items.clear(); }
  void addTopLevelItem(std::string_view text) override { items.emplace_back(text); }
  void filesNotRead(const std::vector<UnreadFile>& f) override { notRead.push_back(f); }
  void filesRecovered(const std::vector<RecoveredFile>& f) override {
    recovered.insert(recovered.end(), f.begin(), f.end());
  }
};

// The window's load of files killed programs left: each recovered through
// SQLite (a change left unfinished rolled back, a log applied), read whole,
// told as recovered, and nothing left beside it.
TEST(LoadWithEngine, RecoversWhatKilledProgramsLeftAndSaysSo) {
  TempFolder folder;
  const std::string unfinished = folder.file("unfinished.edb");
  const std::string logged = folder.file("logged.edb");
  const std::string plain = folder.file("plain.edb");
  testing::writeChartFile(unfinished, testing::numberedRecords("U", 300));
  testing::writeChartFile(logged, testing::numberedRecords("L", 5));
  testing::writeChartFile(plain, testing::numberedRecords("P", 5));
  // A change big enough to spill into the file before it was killed.
  testing::OtherProgram(unfinished, "PRAGMA cache_size = 1; BEGIN; UPDATE charts SET " +
                                        testing::column(25) + " = hex(zeroblob(400));")
      .kill();
  testing::runSql(logged, "PRAGMA journal_mode = WAL");
  testing::OtherProgram(logged, "INSERT INTO charts DEFAULT VALUES").kill();

  Workspace workspace;
  GivenFiles files;
  files.paths = {unfinished, logged, plain};
  EdbReader reader;
  reader.setRollBackUnfinished(true);
  LoadPorts ports{files, files, reader, files, files};
  loadChartDatabases(workspace, ports);

  EXPECT_EQ(workspace.records.recordCount(), 311u);
  EXPECT_EQ(workspace.records.recordAt(300).toRecord(), testing::numberedRecord("U", 300));
  EXPECT_TRUE(files.notRead.empty());
  ASSERT_EQ(files.recovered.size(), 2u);
  EXPECT_EQ(files.recovered[0].path, unfinished);
  EXPECT_TRUE(files.recovered[0].rolledBack);
  EXPECT_EQ(files.recovered[1].path, logged);
  EXPECT_TRUE(files.recovered[1].logApplied);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);
  for (const std::string& path : {unfinished, logged, plain}) {
    EXPECT_EQ(testing::integrityOf(path), "ok") << path;
  }
}

TEST(LoadWithEngine, ReadsEveryFileInOrderAndReportsTheUnreadable) {
  TempFolder folder;
  const std::string first = folder.file(gbk::toUtf8("甲库.edb"));
  const std::string second = folder.file("second.EDB");
  const std::string wrongPassword = folder.file("locked.edb");
  const std::string notADatabase = folder.file("notes.edb");
  testing::writeChartFile(first, testing::numberedRecords("A", 3));
  testing::writeChartFile(second, testing::numberedRecords("B", 2));
  testing::writeChartFile(wrongPassword, testing::numberedRecords("W", 4), "other");
  testing::writeBytes(notADatabase, "not a database");
  const testing::FolderState before = testing::snapshot(folder.path());

  Workspace workspace;
  GivenFiles files;
  files.paths = {first, wrongPassword, second, notADatabase};
  EdbReader reader;
  LoadPorts ports{files, files, reader, files, files};
  const LoadSummary summary = loadChartDatabases(workspace, ports);

  ASSERT_EQ(workspace.records.rowCount(), 7u);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(workspace.records.recordAt(n).toRecord(), testing::numberedRecord("A", n));
  }
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(workspace.records.recordAt(3 + n).toRecord(), testing::numberedRecord("B", n));
  }
  EXPECT_EQ(summary.records, 5u);
  EXPECT_THAT(files.items, ElementsAre("甲库", "second"));
  ASSERT_EQ(files.notRead.size(), 1u);
  ASSERT_EQ(files.notRead[0].size(), 2u);
  EXPECT_EQ(files.notRead[0][0].path, wrongPassword);
  EXPECT_EQ(files.notRead[0][0].reason, UnreadReason::WrongPassword);
  EXPECT_EQ(files.notRead[0][0].detail, "wrong password");
  EXPECT_EQ(files.notRead[0][1].path, notADatabase);
  EXPECT_EQ(files.notRead[0][1].reason, UnreadReason::NotADatabase);
  EXPECT_EQ(testing::snapshot(folder.path()), before);

  // Every record knows its file and stored row, and each file read the state
  // it was read in.
  const Collection& collection = workspace.collection;
  ASSERT_EQ(collection.files().size(), 2u);
  EXPECT_EQ(collection.originOf(2), (RecordOrigin{0, 2}));
  EXPECT_EQ(collection.originOf(5), (RecordOrigin{1, 2}));
  EXPECT_EQ(collection.standing(0), FileStanding::Writable);
  EXPECT_EQ(collection.standing(1), FileStanding::Writable);
  EXPECT_TRUE(collection.file(1).version.known);
  EXPECT_NE(collection.file(0).version.inode, collection.file(1).version.inode);
}

TEST(LoadWithEngine, ChineseTextArrivesAsGbk) {
  TempFolder folder;
  ChartRecord record;
  record[0] = "张某甲";
  record[kChartField] = "甲子 乙丑 丙寅 丁卯";
  const std::string path = folder.file("one.edb");
  testing::writeChartFile(path, {record});

  Workspace workspace;
  GivenFiles files;
  files.paths = {path};
  EdbReader reader;
  LoadPorts ports{files, files, reader, files, files};
  loadChartDatabases(workspace, ports);

  ASSERT_EQ(workspace.records.recordCount(), 1u);
  EXPECT_EQ(workspace.records.cell(1, 0), "\xD5\xC5\xC4\xB3\xBC\xD7");
  EXPECT_EQ(workspace.records.cell(1, kChartField), record[kChartField]);
  EXPECT_EQ(workspace.records.cell(1, 1), "");
}

// Details come with the file they are kept in, beside their records, and a
// file read in state before and after changes nothing.
TEST(LoadWithEngine, BirthDetailsArriveBesideTheirRecords) {
  TempFolder folder;
  const std::string plain = folder.file("plain.edb");
  const std::string detailed = folder.file("detailed.edb");
  testing::writeChartFile(plain, testing::numberedRecords("p", 2));
  testing::writeChartFile(detailed, testing::numberedRecords("d", 3));
  BirthDetails details;
  details[kPlaceDetail] = "香港";
  details[kLongitudeDetail] = " 114.17 ";  // normalized as it arrives
  testing::storeDetails(detailed, {{3, details}});
  const std::string plainBytes = testing::readBytes(plain);

  Workspace workspace;
  GivenFiles files;
  files.paths = {plain, detailed};
  EdbReader reader;
  LoadPorts ports{files, files, reader, files, files};
  loadChartDatabases(workspace, ports);

  ASSERT_EQ(workspace.records.recordCount(), 5u);
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(workspace.collection.detailsOf(i), nullptr) << i;
  ASSERT_NE(workspace.collection.detailsOf(5), nullptr);
  details[kLongitudeDetail] = "114.17";
  EXPECT_EQ(*workspace.collection.detailsOf(5), details);
  EXPECT_EQ(testing::readBytes(plain), plainBytes) << "an old file opens unchanged";
}

}  // namespace
}  // namespace bazi
