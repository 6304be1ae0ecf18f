// loadChartDatabases against fake ports: file and record order, the tree
// texts, the labels, a cancelled dialog, empty files, replacing an earlier
// load, files that could not be read, and the progress reports.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "load_fakes.h"
#include "records/labels.h"
#include "text/gbk_codec.h"
#include "workspace/load_command.h"

namespace bazi {

void PrintTo(const LoadCount& c, std::ostream* out) {
  *out << "{read " << c.recordsRead << ", files " << c.filesDone << "/" << c.filesTotal << ", file "
       << c.fileRecordsRead << "/" << c.fileRecordCount << "}";
}

namespace {

using ::testing::ElementsAre;
using testing::FakePorts;
using testing::taggedRecord;
using testing::taggedRecords;

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
// A path as the dialog returns it (UTF-8) from a GBK literal.
std::string path(const char* gbkPath) { return gbk::toUtf8(gbkPath); }

class LoadTest : public ::testing::Test {
 protected:
  void load(std::vector<std::string> paths) {
    fakes.chooser.paths = std::move(paths);
    summary = loadChartDatabases(workspace, fakes.ports);
  }

  FakePorts fakes;
  Workspace workspace;
  LoadSummary summary;
};

TEST_F(LoadTest, TwoFilesOfThreeAndTwoRecords) {
  const std::string first = path("/data/记录/甲库.edb");
  const std::string second = path("/data/记录/乙库.edb");
  fakes.reader.files[first] = taggedRecords("A", 3);
  fakes.reader.files[second] = taggedRecords("B", 2);
  load({first, second});

  ASSERT_EQ(workspace.records.rowCount(), 7u);
  EXPECT_EQ(workspace.records.recordAt(1).toRecord(), taggedRecord("A", 1));
  EXPECT_EQ(workspace.records.recordAt(2).toRecord(), taggedRecord("A", 2));
  EXPECT_EQ(workspace.records.recordAt(3).toRecord(), taggedRecord("A", 3));
  EXPECT_EQ(workspace.records.recordAt(4).toRecord(), taggedRecord("B", 1));
  EXPECT_EQ(workspace.records.recordAt(5).toRecord(), taggedRecord("B", 2));
  for (int k = 0; k < kFieldCount; ++k) {
    EXPECT_EQ(workspace.records.cell(0, k), ColumnTitles[k]);
    EXPECT_EQ(workspace.records.cell(6, k), "");
  }
  EXPECT_TRUE(summary.chosen);
  EXPECT_EQ(summary.records, 5u);
  EXPECT_THAT(fakes.fileList.items, ElementsAre("甲库", "乙库"));
  EXPECT_EQ(fakes.reader.seenPassword, "QarelPindoVext");
  EXPECT_THAT(fakes.reader.log,
              ElementsAre("open " + first, "go 1", "go 2", "go 3", "close " + first,
                          "open " + second, "go 1", "go 2", "close " + second, "closeAll"));
  EXPECT_EQ(workspace.records.columnWidth(5), 120);
  EXPECT_TRUE(fakes.warnings.calls.empty());
}

TEST_F(LoadTest, DialogStartsInTheRecordsFolderWithTheFilter) {
  fakes.folder.folder = path("/opt/八字");
  load({});
  EXPECT_EQ(fakes.chooser.calls, 1);
  EXPECT_EQ(fakes.chooser.seenFilter, "(*.edb)|*.edb");
  EXPECT_EQ(fakes.chooser.seenFolder, utf8(u8"/opt/八字/记录/"));
  EXPECT_EQ(recordsFolder("/opt/bazi"), utf8(u8"/opt/bazi/记录/"));
}

struct TreeTextCase {
  const char* gbkPath;
  const char* gbkText;
};

TEST(TreeText, IsTheFileNameLessItsLastFourBytes) {
  const TreeTextCase cases[] = {
      {"/x/记录一.edb", "记录一"},
      {"/x/记录一.EDB", "记录一"},
      {"/x/a.b.edb", "a.b"},
      {"/x/y/z.edbx", "z."},  // any last four bytes go
      {"/x/记录", ""},        // four bytes of GBK, nothing left
      {"/x/abc", ""},         // shorter than four bytes
      {"name.edb", "name"},   // no folder
      {"/x/y.edb/", ""},      // a trailing separator leaves no name
  };
  for (const auto& c : cases) EXPECT_EQ(treeTextOf(path(c.gbkPath)), c.gbkText) << c.gbkText;
}

TEST_F(LoadTest, TreeListsEveryChosenFileWithoutItsExtension) {
  const std::string lower = path("/d/记录一.edb");
  const std::string upper = path("/d/记录二.EDB");
  fakes.reader.files[lower] = taggedRecords("L", 1);
  fakes.reader.files[upper] = taggedRecords("U", 1);
  load({lower, upper});
  EXPECT_THAT(fakes.fileList.items, ElementsAre("记录一", "记录二"));
}

TEST_F(LoadTest, CancelledDialogChangesNothing) {
  const std::string file = "/d/a.edb";
  fakes.reader.files[file] = taggedRecords("A", 2);
  load({file});
  fakes.reader.log.clear();
  ASSERT_EQ(workspace.index.chartCount(), 2u);

  load({});
  EXPECT_FALSE(summary.chosen);
  EXPECT_EQ(workspace.records.recordCount(), 2u);
  EXPECT_EQ(workspace.index.chartCount(), 2u);
  EXPECT_EQ(workspace.collection.recordCount(), 2u);
  EXPECT_TRUE(workspace.records.hasTitles());
  EXPECT_THAT(fakes.fileList.items, ElementsAre("a"));
  EXPECT_TRUE(fakes.reader.log.empty());
  EXPECT_TRUE(fakes.warnings.calls.empty());
}

TEST_F(LoadTest, OnlyEmptyFilesFinishWithZeroAndNoTitles) {
  fakes.reader.files["/d/e1.edb"] = {};
  fakes.reader.files["/d/e2.edb"] = {};
  load({"/d/e1.edb", "/d/e2.edb"});
  EXPECT_TRUE(summary.chosen);
  EXPECT_EQ(summary.records, 0u);
  EXPECT_EQ(workspace.records.rowCount(), 2u);
  EXPECT_FALSE(workspace.records.hasTitles());
  EXPECT_THAT(fakes.fileList.items, ElementsAre("e1", "e2"));
  EXPECT_TRUE(fakes.warnings.calls.empty());
}

TEST_F(LoadTest, TitlesComeWithTheFirstRecordOfAnyFile) {
  fakes.reader.files["/d/empty.edb"] = {};
  fakes.reader.files["/d/full.edb"] = taggedRecords("F", 1);
  load({"/d/empty.edb", "/d/full.edb"});
  EXPECT_TRUE(workspace.records.hasTitles());
  EXPECT_EQ(workspace.records.cell(0, 25), ColumnTitles[25]);
}

TEST_F(LoadTest, SecondLoadReplacesTheFirst) {
  fakes.reader.files["/d/a.edb"] = taggedRecords("A", 3);
  fakes.reader.files["/d/b.edb"] = taggedRecords("B", 2);
  load({"/d/a.edb"});
  load({"/d/b.edb"});
  ASSERT_EQ(workspace.records.recordCount(), 2u);
  EXPECT_EQ(workspace.records.recordAt(1).toRecord(), taggedRecord("B", 1));
  EXPECT_EQ(workspace.records.recordAt(2).toRecord(), taggedRecord("B", 2));
  EXPECT_EQ(summary.records, 2u);
  EXPECT_THAT(fakes.fileList.items, ElementsAre("b"));
}

TEST_F(LoadTest, LeavesTheResultTableAlone) {
  workspace.results.writeTitles();
  workspace.results.appendRecord(taggedRecord("R", 1));
  fakes.reader.files["/d/a.edb"] = taggedRecords("A", 1);
  load({"/d/a.edb"});
  ASSERT_EQ(workspace.results.recordCount(), 1u);
  EXPECT_EQ(workspace.results.recordAt(1).toRecord(), taggedRecord("R", 1));
}

TEST_F(LoadTest, UnreadableFilesAreReportedOnceAndNotListed) {
  fakes.reader.files["/d/good.edb"] = taggedRecords("G", 2);
  load({"/d/bad1.edb", "/d/good.edb", "/d/bad2.edb"});
  EXPECT_THAT(fakes.fileList.items, ElementsAre("good"));
  EXPECT_EQ(workspace.records.recordCount(), 2u);
  EXPECT_EQ(summary.records, 2u);
  ASSERT_EQ(fakes.warnings.calls.size(), 1u);
  EXPECT_THAT(fakes.warnings.calls[0], ElementsAre("/d/bad1.edb", "/d/bad2.edb"));
  EXPECT_THAT(fakes.warnings.reasons[0], ElementsAre(UnreadReason::Missing, UnreadReason::Missing));
}

TEST_F(LoadTest, FileDamagedPartWayIsReportedWithTheUnreadableAndListedMarked) {
  fakes.reader.files["/d/torn.edb"] = taggedRecords("T", 2);
  fakes.reader.damaged.insert("/d/torn.edb");
  load({"/d/missing.edb", "/d/torn.edb"});
  EXPECT_EQ(workspace.records.recordCount(), 2u);
  EXPECT_THAT(fakes.fileList.items, ElementsAre("torn" + std::string(kReadInPartMark)));
  ASSERT_EQ(fakes.warnings.calls.size(), 1u);
  EXPECT_THAT(fakes.warnings.calls[0], ElementsAre("/d/missing.edb", "/d/torn.edb"));
  EXPECT_THAT(fakes.warnings.reasons[0],
              ElementsAre(UnreadReason::Missing, UnreadReason::StoppedEarly));
}

// A file that may not be written is read like any other, listed with its
// mark, and stands apart from the writable ones.
TEST_F(LoadTest, AReadOnlyFileIsListedMarkedAndNeverWritable) {
  fakes.reader.files["/d/kept.edb"] = taggedRecords("K", 2);
  fakes.reader.files["/d/open.edb"] = taggedRecords("O", 1);
  fakes.reader.files["/d/torn.edb"] = taggedRecords("T", 1);
  fakes.reader.readOnly = {"/d/kept.edb", "/d/torn.edb"};
  fakes.reader.writable["/d/open.edb"] = {};
  fakes.reader.damaged.insert("/d/torn.edb");
  load({"/d/kept.edb", "/d/open.edb", "/d/torn.edb"});
  EXPECT_EQ(workspace.records.recordCount(), 4u);
  EXPECT_THAT(fakes.fileList.items,
              ElementsAre("kept" + std::string(kReadOnlyMark), "open",
                          "torn" + std::string(kReadInPartMark) + std::string(kReadOnlyMark)));
  EXPECT_EQ(workspace.collection.standing(0), FileStanding::ReadOnly);
  EXPECT_EQ(workspace.collection.standing(1), FileStanding::Writable);
  EXPECT_EQ(workspace.collection.standing(2), FileStanding::NotReadWhole);
}

// A file the engine recovered before it read it (a killed program's change
// rolled back) is read like any other and told once, after the load.
TEST_F(LoadTest, FilesRecoveredBeforeTheyWereReadAreToldOnce) {
  fakes.reader.files["/d/a.edb"] = taggedRecords("A", 1);
  fakes.reader.files["/d/b.edb"] = taggedRecords("B", 2);
  fakes.reader.files["/d/c.edb"] = taggedRecords("C", 1);
  fakes.reader.rolledBack = {"/d/a.edb", "/d/c.edb"};
  load({"/d/a.edb", "/d/b.edb", "/d/c.edb"});
  EXPECT_EQ(workspace.records.recordCount(), 4u);
  EXPECT_THAT(fakes.fileList.items, ElementsAre("a", "b", "c"));
  ASSERT_EQ(fakes.warnings.recoveredCalls.size(), 1u);
  EXPECT_THAT(fakes.warnings.recoveredCalls[0], ElementsAre("/d/a.edb", "/d/c.edb"));
  EXPECT_TRUE(fakes.warnings.calls.empty());
}

TEST_F(LoadTest, EachLoadReportsOnlyItsOwnUnreadableFiles) {
  load({"/d/bad.edb"});
  fakes.reader.files["/d/good.edb"] = taggedRecords("G", 1);
  load({"/d/good.edb"});
  ASSERT_EQ(fakes.warnings.calls.size(), 1u);
  EXPECT_THAT(fakes.warnings.calls[0], ElementsAre("/d/bad.edb"));
}

TEST_F(LoadTest, ProgressComesBeforeTheFilesEveryStepAndAfterEachFile) {
  constexpr size_t step = kLoadProgressStep;
  const int big = static_cast<int>(2 * step + 1);
  fakes.reader.files["/d/big.edb"] = taggedRecords("B", big);
  fakes.reader.files["/d/small.edb"] = taggedRecords("S", 3);
  fakes.progress.table = &workspace.records;
  load({"/d/big.edb", "/d/small.edb", "/d/missing.edb"});

  const size_t all = 2 * step + 4;
  EXPECT_THAT(fakes.progress.reports,
              ElementsAre(LoadCount{0, 0, 3, 0, 0},                   // files chosen
                          LoadCount{step, 0, 3, step, 2 * step + 1},  // a step of big
                          LoadCount{2 * step, 0, 3, 2 * step, 2 * step + 1},
                          LoadCount{2 * step + 1, 1, 3, 0, 0},  // big done
                          LoadCount{all, 2, 3, 0, 0},           // small done
                          LoadCount{all, 3, 3, 0, 0}));         // missing done
  // Every record counted is already in the table, for the grid to show.
  EXPECT_THAT(fakes.progress.recordsInTable,
              ElementsAre(0u, step, 2 * step, 2 * step + 1, all, all));
}

TEST_F(LoadTest, CancelledDialogReportsNoProgress) {
  load({});
  EXPECT_TRUE(fakes.progress.reports.empty());
}

TEST_F(LoadTest, LoadsWithoutAProgressPort) {
  fakes.reader.files["/d/a.edb"] = taggedRecords("A", 2);
  fakes.chooser.paths = {"/d/a.edb"};
  LoadPorts withoutProgress{fakes.folder, fakes.chooser, fakes.reader, fakes.fileList,
                            fakes.warnings};
  loadChartDatabases(workspace, withoutProgress);
  EXPECT_EQ(workspace.records.recordCount(), 2u);
  EXPECT_TRUE(fakes.progress.reports.empty());
}

}  // namespace
}  // namespace bazi
