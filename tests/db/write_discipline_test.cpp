// The edges of the disk a new or replacing chart file meets: what a program
// that stopped left beside the name, another program holding the file, a
// file marked read-only, the temporary files of runs that died. A new file
// never takes what was left beside its name for its own, a file is replaced
// only under its own write lock, and a refusal leaves the folder as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "db_test_support.h"
#include "edb_editor.h"
#include "edb_engine.h"
#include "file_recovery.h"
#include "leftover_files.h"
#include "new_chart_file.h"
#include "temporary_file.h"

namespace bazi {
namespace {

using ::testing::HasSubstr;
using testing::OtherProgram;
using testing::TempFolder;

constexpr char kSalt[] = "00112233445566778899aabbccddeeff";

std::vector<ChartRecord> recordsOf(const std::string& path, bool recover = false) {
  return testing::readBack(path, recover).records;
}

using testing::integrityOf;

// Writes `records` to `path` as bazi-db import does.
db::Recovery writeNew(const std::string& path, const std::vector<ChartRecord>& records,
                      db::NewChartFile::Existing existing) {
  db::NewChartFile out(path, existing, kSalt, db::systemFiles());
  std::array<std::string, kFieldCount> utf8;
  RecordFields fields;
  for (const ChartRecord& record : records) {
    for (int k = 0; k < kFieldCount; ++k) {
      utf8[k] = gbk::toUtf8(record[k]);
      fields[k] = utf8[k];
    }
    out.append(fields);
  }
  return out.commit();
}

// A writer killed half-way through a change that spilled into the file.
void leaveUnfinishedChange(const std::string& path) {
  OtherProgram(path, "PRAGMA cache_size = 1; BEGIN; UPDATE charts SET " + testing::column(25) +
                         " = hex(zeroblob(400)); INSERT INTO charts (" + testing::column(0) +
                         ") SELECT " + testing::column(0) + " FROM charts;")
      .kill();
  ASSERT_TRUE(db::leftoversBeside(path).hotJournal);
}

// A writer in write-ahead-log mode killed after committing three records.
void leaveLog(const std::string& path) {
  testing::runSql(path, "PRAGMA journal_mode = WAL");
  OtherProgram writer(
      path, "INSERT INTO charts (" + testing::column(0) + ") VALUES ('log1'), ('log2'), ('log3')");
  ASSERT_TRUE(writer.ranSql());
  writer.kill();
  ASSERT_TRUE(db::leftoversBeside(path).log);
}

// What another program that opens the file next (sqlite3, say) does to it:
// its bytes must not change.
void openAsAnotherProgram(const std::string& path) {
  sqlite3* connection = nullptr;
  sqlite3_open(path.c_str(), &connection);
  sqlite3_exec(connection, "SELECT count(*) FROM charts", nullptr, nullptr, nullptr);
  sqlite3_close(connection);
}

class NewFileBeside : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.file("charts.edb");
    testing::writeChartFile(path_, testing::numberedRecords("old", 40));
  }
  TempFolder folder_;
  std::string path_;
  const std::vector<ChartRecord> fresh_ = testing::numberedRecords("new", 5);
};

// A killed writer's journal beside a name whose file was then removed: a new
// file there would have it rolled into it. Refused, naming the journal,
// until bazi-db recover removes it.
TEST_F(NewFileBeside, AJournalOfAFileThatIsGoneRefusesTheName) {
  leaveUnfinishedChange(path_);
  std::filesystem::remove(path_);
  const testing::FolderState before = testing::snapshot(folder_.path());
  for (const auto& make : std::vector<std::function<void()>>{
           [&] { writeNew(path_, fresh_, db::NewChartFile::Existing::Refuse); },
           [&] { writeNew(path_, fresh_, db::NewChartFile::Existing::Replace); },
           [&] { EdbEditor(db::systemFiles(), kSalt).create(path_)->commit(); }}) {
    try {
      make();
      ADD_FAILURE() << "a new file was placed beside a journal";
    } catch (const EditError& e) {
      EXPECT_EQ(e.problem(), EditProblem::LeftoverFiles);
      EXPECT_EQ(e.cause(), EditCause::Journal);
      EXPECT_THAT(e.what(), HasSubstr("charts.edb-journal"));
    }
    EXPECT_EQ(testing::snapshot(folder_.path()), before);
  }
  EXPECT_TRUE(db::recoverFile(path_, db::systemFiles()).orphansRemoved);
  writeNew(path_, fresh_, db::NewChartFile::Existing::Refuse);
  const std::string bytes = testing::readBytes(path_);
  openAsAnotherProgram(path_);
  EXPECT_EQ(testing::readBytes(path_), bytes) << "the next open changed the new file";
  EXPECT_EQ(recordsOf(path_), fresh_);
}

TEST_F(NewFileBeside, ALogOfAFileThatIsGoneRefusesTheName) {
  leaveLog(path_);
  std::filesystem::remove(path_);
  try {
    writeNew(path_, fresh_, db::NewChartFile::Existing::Refuse);
    FAIL() << "a new file was placed beside a log";
  } catch (const EditError& e) {
    EXPECT_EQ(e.problem(), EditProblem::LeftoverFiles);
    EXPECT_EQ(e.cause(), EditCause::Log);
  }
  EXPECT_TRUE(db::recoverFile(path_, db::systemFiles()).orphansRemoved);
  writeNew(path_, fresh_, db::NewChartFile::Existing::Refuse);
  openAsAnotherProgram(path_);
  EXPECT_EQ(recordsOf(path_), fresh_);
}

// Replacing a file with a hot journal: the change is rolled back through
// SQLite first, and said so; the journal is gone before the new file is
// there.
TEST_F(NewFileBeside, AReplacedFileIsRecoveredFirstAndLeavesNothingBeside) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> leave;
    bool rolledBack;
    bool logApplied;
  };
  for (const Case& c : {Case{"a change left unfinished", leaveUnfinishedChange, true, false},
                        Case{"a log left behind", leaveLog, false, true}}) {
    TempFolder folder;
    const std::string path = folder.file("charts.edb");
    testing::writeChartFile(path, testing::numberedRecords("old", 40));
    c.leave(path);
    const db::Recovery done = writeNew(path, fresh_, db::NewChartFile::Existing::Replace);
    EXPECT_EQ(done.rolledBack, c.rolledBack) << c.name;
    EXPECT_EQ(done.logApplied, c.logApplied) << c.name;
    EXPECT_FALSE(db::leftoversBeside(path).any()) << c.name;
    const std::string bytes = testing::readBytes(path);
    openAsAnotherProgram(path);
    EXPECT_EQ(testing::readBytes(path), bytes) << c.name << ": the next open changed the file";
    EXPECT_EQ(recordsOf(path), fresh_) << c.name;
    EXPECT_EQ(integrityOf(path), "ok") << c.name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << c.name << ": something left in the folder";
  }
}

// Another program is in the middle of a change: the file is not replaced
// under its feet, and its change lands in the file the name holds.
TEST_F(NewFileBeside, AFileAnotherProgramIsChangingIsNotReplaced) {
  OtherProgram other(
      path_, "BEGIN IMMEDIATE; INSERT INTO charts (" + testing::column(0) + ") VALUES ('other')");
  ASSERT_TRUE(other.ranSql());
  try {
    writeNew(path_, fresh_, db::NewChartFile::Existing::Replace);
    FAIL() << "a locked file was replaced";
  } catch (const EditError& e) {
    EXPECT_EQ(e.problem(), EditProblem::InUse) << e.what();
  }
  ASSERT_TRUE(other.finish("COMMIT"));
  const std::vector<ChartRecord> records = recordsOf(path_);
  ASSERT_EQ(records.size(), 41u);
  EXPECT_EQ(records.back()[0], "other");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

// A program that had the file open before it was replaced, and writes
// afterwards, is told by SQLite that the file moved: its change cannot go
// into the replaced file and be lost.
TEST_F(NewFileBeside, AProgramWritingTheReplacedFileIsToldItMoved) {
  sqlite3* earlier = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &earlier), SQLITE_OK);
  sqlite3_extended_result_codes(earlier, 1);
  ASSERT_EQ(sqlite3_exec(earlier, "SELECT count(*) FROM charts", nullptr, nullptr, nullptr),
            SQLITE_OK);
  writeNew(path_, fresh_, db::NewChartFile::Existing::Replace);
  EXPECT_EQ(sqlite3_exec(earlier, "INSERT INTO charts DEFAULT VALUES", nullptr, nullptr, nullptr),
            SQLITE_READONLY_DBMOVED);
  sqlite3_close(earlier);
  EXPECT_EQ(recordsOf(path_), fresh_);
}

// The window importing into the file, its change not yet committed: the
// same, at the level of the engine the window calls.
TEST_F(NewFileBeside, AFileTheWindowIsImportingIntoIsNotReplaced) {
  EdbReader reader;
  ASSERT_TRUE(reader.open(path_, kAccessPassword));
  const FileVersion loaded = reader.openedVersion();
  reader.closeAll();
  EdbEditor editor;
  auto change = editor.begin(path_, loaded);
  std::array<std::string, kFieldCount> utf8;
  RecordFields fields;
  for (int k = 0; k < kFieldCount; ++k) fields[k] = utf8[k] = "imported";
  for (int i = 0; i < 200; ++i) change->insertStored(fields);
  try {
    writeNew(path_, fresh_, db::NewChartFile::Existing::Replace);
    FAIL() << "a file under an import was replaced";
  } catch (const EditError& e) {
    EXPECT_EQ(e.problem(), EditProblem::InUse) << e.what();
  }
  change->commit();
  EXPECT_EQ(recordsOf(path_).size(), 240u);
}

// A file, or a file in a folder, marked read-only is not replaced, as the
// window does not write it; a replaced file keeps its permissions.
TEST_F(NewFileBeside, AFileMarkedReadOnlyIsNotReplacedAndAReplacedOneKeepsItsModeAndOwner) {
  namespace fs = std::filesystem;
  for (const bool folderToo : {false, true}) {
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (folderToo) {
      fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    }
    const testing::FolderState before = testing::snapshot(folder_.path());
    try {
      writeNew(path_, fresh_, db::NewChartFile::Existing::Replace);
      ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EditError& e) {
      EXPECT_EQ(e.problem(), EditProblem::ReadOnlyFile) << e.what();
    }
    EXPECT_EQ(testing::snapshot(folder_.path()), before);
    fs::permissions(folder_.path(), fs::perms::owner_all);
  }
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Another user's file, replaced by the super-user, stays that user's.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path_.c_str(), 4321, 4321), 0);
  }
  writeNew(path_, fresh_, db::NewChartFile::Existing::Replace);
  EXPECT_EQ(fs::status(path_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  struct stat info;
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  if (root) {
    EXPECT_EQ(info.st_uid, 4321u);
  }
}

// A killed writer's log: the command-line reader says what is true and what
// to do; the window's load (and bazi-db recover) applies it through SQLite,
// and nothing is left beside the file.
TEST(LogLeftBehind, IsNamedAsSuchAndRecoveredByTheWindowsLoad) {
  TempFolder folder;
  const std::string path = folder.file("charts.edb");
  testing::writeChartFile(path, testing::numberedRecords("old", 40));
  leaveLog(path);

  EdbReader reader;
  EXPECT_FALSE(reader.open(path, kAccessPassword));
  EXPECT_EQ(reader.lastReason(), UnreadReason::Unfinished);
  EXPECT_THAT(reader.lastError(), HasSubstr("bazi-db recover"));

  const std::vector<ChartRecord> records = recordsOf(path, true);
  ASSERT_EQ(records.size(), 43u);
  EXPECT_EQ(records.back()[0], "log3");
  EXPECT_FALSE(db::leftoversBeside(path).any());
  EXPECT_EQ(integrityOf(path), "ok");
  EXPECT_EQ(recordsOf(path).size(), 43u) << "the command-line reader reads it now";
}

TEST(LogLeftBehind, OfALiveProgramIsLeftToIt) {
  TempFolder folder;
  const std::string path = folder.file("charts.edb");
  testing::writeChartFile(path, testing::numberedRecords("old", 4));
  testing::runSql(path, "PRAGMA journal_mode = WAL");
  OtherProgram live(path, "INSERT INTO charts (" + testing::column(0) + ") VALUES ('live')");
  ASSERT_TRUE(live.ranSql());
  EXPECT_TRUE(db::leftoversBeside(path).logHeld);
  try {
    db::recoverFile(path, db::systemFiles());
    FAIL() << "a live program's log was taken";
  } catch (const EditError& e) {
    EXPECT_EQ(e.problem(), EditProblem::InUse) << e.what();
  }
  EdbReader reader;
  reader.setRollBackUnfinished(true);
  EXPECT_FALSE(reader.open(path, kAccessPassword));
  EXPECT_EQ(reader.lastReason(), UnreadReason::InUse);
  EXPECT_TRUE(live.finish(""));
}

// Temporary files: a dead run's is removed by the next run in the folder, a
// live run's (its process alive, its lock held) never; files that only look
// alike are left alone.
TEST(TemporaryFiles, ADeadRunsAreRemovedALiveRunsKept) {
  TempFolder folder;
  // A live run in another process.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t live = ::fork();
  if (live == 0) {
    db::TemporaryFile temp(folder.file("other.edb"), db::systemFiles());
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  // A run that dies with its temporary file half-written.
  const pid_t dead = ::fork();
  if (dead == 0) {
    db::TemporaryFile temp(folder.file("charts.edb"), db::systemFiles());
    (void)!::write(temp.fd(), "half", 4);
    ::_exit(0);  // no destructor: as if killed
  }
  ::waitpid(dead, nullptr, 0);
  // A run of an older version, which named no process.
  testing::writeBytes(folder.file(".old.edb.tmp-AbC123"), "older");
  // Files that are not temporary files of ours.
  testing::writeBytes(folder.file(".notes.txt.tmp-AbC123"), "keep");
  testing::writeBytes(folder.file("charts.edb.tmp-AbC123"), "keep");

  EXPECT_EQ(db::removeDeadTemporaries(folder.path().string(), db::systemFiles()), 2u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  ::kill(live, SIGKILL);
  ::waitpid(live, nullptr, 0);
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], ".notes.txt.tmp-AbC123");
  EXPECT_THAT(names[1], ::testing::StartsWith(".other.edb.tmp-" + std::to_string(live) + "-"));
  EXPECT_EQ(names[2], "charts.edb.tmp-AbC123");
}

}  // namespace
}  // namespace bazi
