// Changes of loaded chart databases: each lands whole, read back by the
// reader the window loads with, or is refused before anything changes and
// leaves the folder exactly as it was.

#include "edb_editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chart_filler.h"
#include "db_test_support.h"
#include "edb_engine.h"
#include "edb_schema.h"
#include "file_version.h"
#include "private_mount.h"
#include "records/row_hand_off.h"

namespace bazi {
namespace {

using testing::FolderState;
using testing::TempFolder;

using testing::integrityOf;
using testing::LoadedFile;
using testing::readBack;

RecordFields fieldsOf(const ChartRecord& record) {
  RecordFields fields;
  for (int k = 0; k < kFieldCount; ++k) fields[k] = record[k];
  return fields;
}

// A chart database of three records in a folder of its own.
class EditedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.file("charts.edb");
    testing::writeChartFile(path_, testing::numberedRecords("r", 3));
    loaded_ = readBack(path_);
    ASSERT_TRUE(loaded_.opened);
    ASSERT_TRUE(loaded_.version.known);
  }

  TempFolder folder_;
  std::string path_;
  LoadedFile loaded_;
  EdbEditor editor_;
};

TEST_F(EditedFile, AddEditAndRemoveLandAsTheReaderSeesThem) {
  ChartRecord added = testing::numberedRecord("新", 1);
  added[0] = "张三\x95\x32\x82\x36";  // a GB18030 four-byte character in the name
  auto change = editor_.begin(path_, loaded_.version);
  const int64_t row = change->insert(fieldsOf(added), 0);
  FileVersion version = change->commit();
  EXPECT_EQ(row, 4);
  EXPECT_TRUE(version.known);
  EXPECT_NE(version, loaded_.version);

  ChartRecord edited = loaded_.records[1];
  edited[5] = "甲子 乙丑 丙寅 丁卯";
  change = editor_.begin(path_, version);
  change->update(loaded_.rows[1], fieldsOf(loaded_.records[1]), fieldsOf(edited));
  version = change->commit();

  change = editor_.begin(path_, version);
  change->remove(loaded_.rows[0], fieldsOf(loaded_.records[0]));
  version = change->commit();

  const LoadedFile after = readBack(path_);
  EXPECT_EQ(after.records, (std::vector<ChartRecord>{edited, loaded_.records[2], added}));
  EXPECT_EQ(after.rows, (std::vector<int64_t>{2, 3, 4}));
  EXPECT_EQ(after.version, version) << "the state a change returns is the one the next load reads";
  EXPECT_EQ(integrityOf(path_), "ok");
}

TEST_F(EditedFile, ARemovedRecordGoesBackToItsRow) {
  auto change = editor_.begin(path_, loaded_.version);
  change->remove(loaded_.rows[1], fieldsOf(loaded_.records[1]));
  FileVersion version = change->commit();
  change = editor_.begin(path_, version);
  EXPECT_EQ(change->insert(fieldsOf(loaded_.records[1]), loaded_.rows[1]), loaded_.rows[1]);
  change->commit();
  const LoadedFile after = readBack(path_);
  EXPECT_EQ(after.records, loaded_.records);
  EXPECT_EQ(after.rows, loaded_.rows);
}

BirthDetails someDetails(std::string_view place) {
  BirthDetails details;
  details[kPlaceDetail] = place;
  details[kLongitudeDetail] = "114.17";
  details[kZoneDetail] = "Asia/Hong_Kong";
  details[kGradeDetail] = "AA";
  return details;
}

bool hasDetailsTable(const std::string& path) {
  sqlite3* connection = nullptr;
  sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
  const bool found = db::hasDetailsTable(connection);
  sqlite3_close(connection);
  return found;
}

TEST_F(EditedFile, BirthDetailsLandWithTheirRecordAndGoWithIt) {
  const std::string before = testing::readBytes(path_);
  EXPECT_TRUE(readBack(path_).details.empty());
  EXPECT_FALSE(hasDetailsTable(path_));
  EXPECT_EQ(testing::readBytes(path_), before) << "reading a file without details changes nothing";

  auto change = editor_.begin(path_, loaded_.version);
  const int64_t row = change->insert(fieldsOf(testing::numberedRecord("新", 1)), 0);
  change->setDetails(row, someDetails("香港"));
  change->setDetails(loaded_.rows[0], someDetails("澳门"));
  change->setDetails(loaded_.rows[1], BirthDetails{});  // nothing known: nothing stored
  FileVersion version = change->commit();
  LoadedFile after = readBack(path_);
  EXPECT_EQ(after.details, (std::map<int64_t, BirthDetails>{{loaded_.rows[0], someDetails("澳门")},
                                                            {row, someDetails("香港")}}));

  change = editor_.begin(path_, version);
  change->remove(loaded_.rows[0], fieldsOf(loaded_.records[0]));
  change->setDetails(row, BirthDetails{});
  change->commit();
  after = readBack(path_);
  EXPECT_TRUE(after.details.empty());
  EXPECT_TRUE(hasDetailsTable(path_));
  EXPECT_EQ(integrityOf(path_), "ok");
}

TEST_F(EditedFile, ADetailsTableMadeInAChangeNotCommittedLeavesNoTrace) {
  const FolderState before = testing::snapshot(folder_.path());
  {
    auto change = editor_.begin(path_, loaded_.version);
    change->setDetails(loaded_.rows[0], someDetails("香港"));
  }
  EXPECT_EQ(testing::snapshot(folder_.path()), before);
  EXPECT_FALSE(hasDetailsTable(path_));
}

TEST(NewCollection, KeepsTheDetailsOfItsRecords) {
  TempFolder folder;
  const std::string path = folder.file("new.edb");
  EdbEditor editor;
  auto change = editor.create(path);
  change->insert(fieldsOf(testing::numberedRecord("a", 1)), 0);
  const int64_t second = change->insert(fieldsOf(testing::numberedRecord("b", 2)), 0);
  change->setDetails(second, someDetails("台北"));
  change->commit();
  EXPECT_EQ(readBack(path).details, (std::map<int64_t, BirthDetails>{{2, someDetails("台北")}}));
}

TEST_F(EditedFile, NothingLandsWithoutCommit) {
  const FolderState before = testing::snapshot(folder_.path());
  {
    auto change = editor_.begin(path_, loaded_.version);
    change->insert(fieldsOf(testing::numberedRecord("x", 1)), 0);
    change->remove(loaded_.rows[0], fieldsOf(loaded_.records[0]));
  }
  EXPECT_EQ(readBack(path_).records, loaded_.records);
  EXPECT_EQ(testing::snapshot(folder_.path()), before);
}

// A refusal: how the file or its surroundings are made, and what the change
// then does. Every one leaves every file of the folder as it was.
struct Refusal {
  const char* name;
  std::function<void(const std::string& path, TempFolder& folder)> make;
  EditProblem problem;
  bool inTheChange = false;  // refused by the change itself rather than by begin
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

void anotherProgramAdds(const std::string& path, TempFolder&) {
  testing::runSql(path, "INSERT INTO charts DEFAULT VALUES");
}

const Refusal kRefusals[] = {
    {"ReadOnlyFile",
     [](const std::string& path, TempFolder&) {
       std::filesystem::permissions(
           path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
     },
     EditProblem::ReadOnlyFile},
    {"ReadOnlyFolder",
     [](const std::string&, TempFolder& folder) {
       std::filesystem::permissions(
           folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
     },
     EditProblem::ReadOnlyFolder},
    {"Missing", [](const std::string& path, TempFolder&) { std::filesystem::remove(path); },
     EditProblem::Missing},
    {"ChangedByAnotherProgram", anotherProgramAdds, EditProblem::ChangedOnDisk},
    {"ReplacedByACopy",
     [](const std::string& path, TempFolder&) {
       std::filesystem::copy_file(path, path + ".copy");
       std::filesystem::rename(path + ".copy", path);
     },
     EditProblem::ChangedOnDisk},
    {"NotAChartDatabase",
     [](const std::string& path, TempFolder&) {
       testing::runSql(path, "DROP TABLE edb_meta; CREATE TABLE edb_meta(a)");
     },
     EditProblem::ChangedOnDisk},
    {"WrongPassword",
     [](const std::string& path, TempFolder&) {
       std::filesystem::remove(path);
       testing::writeChartFile(path, testing::numberedRecords("r", 3), "NotThePassword");
     },
     EditProblem::ChangedOnDisk},
    {"TheRowHoldsAnotherRecord", [](const std::string&, TempFolder&) {}, EditProblem::RecordChanged,
     true},
};

class RefusedChange : public EditedFile, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedChange, LeavesEveryFileAsItWas) {
  GetParam().make(path_, folder_);
  const FolderState before = testing::snapshot(folder_.path());
  try {
    auto change = editor_.begin(path_, loaded_.version);
    ASSERT_TRUE(GetParam().inTheChange) << "begin did not refuse";
    ChartRecord other = loaded_.records[0];
    other[0] = "另一个人";
    change->update(loaded_.rows[0], fieldsOf(other), fieldsOf(loaded_.records[1]));
    FAIL() << "the change did not refuse";
  } catch (const EditError& e) {
    EXPECT_EQ(e.problem(), GetParam().problem) << e.what();
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
  std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(testing::snapshot(folder_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Editor, RefusedChange, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of ours that is no chart database is refused by what it is, even
// with its state as read.
TEST(ForeignFile, IsRefusedAsNoChartDatabase) {
  TempFolder folder;
  const std::string path = folder.file("other.edb");
  testing::runSql(path, "CREATE TABLE t(a); INSERT INTO t VALUES (1)");
  sqlite3* connection = nullptr;
  sqlite3_open(path.c_str(), &connection);
  sqlite3_exec(connection, "BEGIN; SELECT * FROM t", nullptr, nullptr, nullptr);
  FileVersion version = db::versionOf(connection, path);
  sqlite3_close(connection);
  const FolderState before = testing::snapshot(folder.path());
  EdbEditor editor;
  try {
    editor.begin(path, version);
    FAIL() << "a foreign file was opened for writing";
  } catch (const EditError& e) {
    EXPECT_EQ(e.problem(), EditProblem::NotChartDatabase) << e.what();
  }
  EXPECT_EQ(testing::snapshot(folder.path()), before);
}

// Another program holds the file's write lock: the change waits a moment,
// then gives up without writing, and succeeds once the lock is gone.
TEST_F(EditedFile, ALockHeldByAnotherConnectionRefusesTheChange) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const FolderState before = testing::snapshot(folder_.path());
  try {
    editor_.begin(path_, loaded_.version);
    FAIL() << "a locked file was opened for writing";
  } catch (const EditError& e) {
    EXPECT_EQ(e.problem(), EditProblem::InUse) << e.what();
  }
  EXPECT_EQ(testing::snapshot(folder_.path()), before);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto change = editor_.begin(path_, loaded_.version);
  change->insert(fieldsOf(testing::numberedRecord("x", 1)), 0);
  change->commit();
  EXPECT_EQ(readBack(path_).records.size(), 4u);
}

TEST(NewCollection, AppearsOnlyWhenCommittedAndNeverReplacesAFile) {
  TempFolder folder;
  const std::string path = folder.file("new.edb");
  EdbEditor editor;
  {
    auto change = editor.create(path);
    change->insert(fieldsOf(testing::numberedRecord("n", 1)), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "an abandoned new file leaves nothing";

  auto change = editor.create(path);
  EXPECT_EQ(change->insert(fieldsOf(testing::numberedRecord("n", 1)), 0), 1);
  EXPECT_EQ(change->insert(fieldsOf(testing::numberedRecord("n", 2)), 0), 2);
  const FileVersion version = change->commit();
  const LoadedFile read = readBack(path);
  EXPECT_EQ(read.records, testing::numberedRecords("n", 2));
  EXPECT_EQ(read.version, version);

  try {
    editor.create(path);
    FAIL() << "an existing file was taken";
  } catch (const EditError& e) {
    EXPECT_EQ(e.problem(), EditProblem::AlreadyExists);
  }
}

// On a disk that is full, a change fails as a whole: the file keeps its
// bytes and reads as before, and no journal is left behind.
TEST(FullDisk, AChangeThatDoesNotFitLeavesTheFileAsItWas) {
  TempFolder folder;
  const std::string disk = folder.file("disk");
  std::filesystem::create_directory(disk);
  const std::string report =
      testing::inSmallTmpfs(disk, size_t{256} * 1024, [](const std::string& at) {
        const std::string path = at + "/charts.edb";
        testing::writeChartFile(path, testing::numberedRecords("r", 20));
        const LoadedFile loaded = readBack(path);
        const std::string bytes = testing::readBytes(path);
        {
          std::ofstream filler(at + "/filler", std::ios::binary);
          const std::string block(4096, 'x');
          while (filler.write(block.data(), block.size())) filler.flush();
        }
        ChartRecord big = testing::numberedRecord("big", 1);
        big[23] = std::string(size_t{200} * 1024, 'a');
        EdbEditor editor;
        try {
          auto change = editor.begin(path, loaded.version);
          change->insert(fieldsOf(big), 0);
          change->commit();
          return std::string("the change landed on a full disk");
        } catch (const EditError& e) {
          if (e.problem() != EditProblem::DiskFull) return "refused as " + std::string(e.what());
        }
        if (testing::readBytes(path) != bytes) return std::string("the file's bytes changed");
        if (std::filesystem::exists(path + "-journal")) return std::string("a journal was left");
        if (readBack(path).records != loaded.records) return std::string("the records changed");
        if (integrityOf(path) != "ok") return "integrity_check: " + integrityOf(path);
        // With room again the same change lands.
        std::filesystem::remove(at + "/filler");
        auto change = editor.begin(path, loaded.version);
        change->insert(fieldsOf(big), 0);
        change->commit();
        return readBack(path).records.size() == 21 ? std::string()
                                                   : std::string("no room after all");
      });
  if (report == testing::kNoNamespace) GTEST_SKIP() << "no mount namespace for a small tmpfs";
  EXPECT_EQ(report, "");
}

TEST(ReadOnlyMedia, IsRefusedBeforeAnythingIsWritten) {
  TempFolder folder;
  const std::string disk = folder.file("disk");
  std::filesystem::create_directory(disk);
  const std::string report = testing::inSmallTmpfs(disk, 1 << 20, [](const std::string& at) {
    const std::string path = at + "/charts.edb";
    testing::writeChartFile(path, testing::numberedRecords("r", 2));
    const LoadedFile loaded = readBack(path);
    if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return std::string(testing::kNoNamespace);
    }
    EdbEditor editor;
    try {
      editor.begin(path, loaded.version);
      return std::string("a file on read-only media was opened for writing");
    } catch (const EditError& e) {
      return e.problem() == EditProblem::ReadOnlyMedia ? std::string()
                                                       : "refused as " + std::string(e.what());
    }
  });
  if (report == testing::kNoNamespace) GTEST_SKIP() << "no mount namespace for a small tmpfs";
  EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace bazi

namespace bazi {
namespace {

std::string bigSheet(int rows) {
  std::string text;
  for (int k = 0; k < kFieldCount; ++k) text += (k ? "," : "") + gbk::toUtf8(ColumnTitles[k]);
  text += "\n";
  const std::string filler(100, 'z');
  for (int i = 0; i < rows; ++i) {
    text += "p" + std::to_string(i) + ",,2001-06-29 02:30,,,,";
    for (int k = 6; k < kFieldCount; ++k) text += (k > 6 ? "," : "") + filler;
    text += "\n";
  }
  return text;
}

// A program killed in the middle of a large import into a loaded collection,
// made as the window makes it, leaves the file as it was: the window's next
// load rolls the unfinished change back and reads the records it had, byte
// for byte the same file.
TEST(KilledImport, LeavesTheCollectionAsItWas) {
  TempFolder folder;
  const std::string path = folder.file("charts.edb");
  testing::writeChartFile(path, testing::numberedRecords("r", 1000));
  const LoadedFile loaded = readBack(path);
  const std::string bytes = testing::readBytes(path);
  std::string sheet = bigSheet(20000);

  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    // As the window imports: rows read and cast on one thread, written on this one.
    EdbEditor editor;
    auto change = editor.begin(path, loaded.version);
    int signalFd = pipeEnds[1];
    handRowsOver(
        [&sheet](const RowPut& put) {
          ChartFiller filler;
          importChartCsv(std::move(sheet), {false, true, &filler}, put);
        },
        [&change](const RecordFields& utf8) { change->insertStored(utf8); },
        [&signalFd](size_t taken) {
          if (taken >= 8000 && signalFd >= 0) {
            (void)!::write(signalFd, "x", 1);
            signalFd = -1;
          }
        });
    ::sleep(60);  // never commits: the parent kills it first
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  char signal = 0;
  ASSERT_EQ(::read(pipeEnds[0], &signal, 1), 1) << "the import never got half-way";
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeEnds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  ASSERT_TRUE(std::filesystem::exists(path + "-journal")) << "the import had not written yet";
  EXPECT_NE(testing::readBytes(path), bytes) << "the killed import wrote into the file itself";
  EXPECT_FALSE(readBack(path).opened) << "a plain read refuses a file with a hot journal";

  const LoadedFile after = readBack(path, true);
  ASSERT_TRUE(after.opened);
  EXPECT_EQ(after.records, loaded.records);
  EXPECT_EQ(testing::readBytes(path), bytes);
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  EXPECT_EQ(integrityOf(path), "ok");
}

}  // namespace
}  // namespace bazi
