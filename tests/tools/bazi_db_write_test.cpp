// bazi-db at the edges of the disk, as a careful user meets them: what a
// killed program left beside a database, another program holding it, a file
// marked read-only, a damaged file, a spreadsheet with one row in another
// encoding. Every case says what is true in one line and loses nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "bazi_db_program.h"
#include "leftover_files.h"
#include "program_output.h"

namespace bazi {
namespace {

using testing::bazidb;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::OtherProgram;
using testing::TempFolder;
using testing::utf8;

std::string titleLine() {
  std::string line;
  for (int k = 0; k < kFieldCount; ++k) line += (k ? "," : "") + gbk::toUtf8(ColumnTitles[k]);
  return line + "\n";
}

// A row named `name`, its 八字 left empty.
std::string rowNamed(const std::string& name) {
  std::string row = name;
  for (int k = 1; k < kFieldCount; ++k) row += k == kChartField ? "," : ",x";
  return row + "\n";
}

// A CSV of `count` rows, named n1, n2, ...
std::string sheetOf(int count) {
  std::string text = titleLine();
  for (int i = 1; i <= count; ++i) text += rowNamed("n" + std::to_string(i));
  return text;
}

// What another program opening the file next does to it (sqlite3 does the
// same): the file must come out with the same bytes and records.
std::string countedByAnotherProgram(const std::string& path) {
  sqlite3* connection = nullptr;
  sqlite3_open(path.c_str(), &connection);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(connection, "SELECT count(*) FROM charts", -1, &count, nullptr);
  std::string result = "unreadable";
  if (sqlite3_step(count) == SQLITE_ROW) result = std::to_string(sqlite3_column_int(count, 0));
  sqlite3_finalize(count);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr);
  if (sqlite3_step(check) != SQLITE_ROW ||
      std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) != "ok") {
    result += ", damaged";
  }
  sqlite3_finalize(check);
  sqlite3_close(connection);
  return result;
}

class Leftovers : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = folder_.file("charts.edb");
    csv_ = folder_.file("new.csv");
    testing::writeChartFile(db_, testing::numberedRecords("old", 360));
    testing::writeBytes(csv_, sheetOf(300));
  }
  void killAWriterMidChange() {
    OtherProgram(db_, "PRAGMA cache_size = 1; BEGIN; UPDATE charts SET " + testing::column(25) +
                          " = hex(zeroblob(200)); DELETE FROM charts WHERE rowid % 3 = 0;")
        .kill();
    ASSERT_TRUE(db::leftoversBeside(db_).hotJournal);
  }
  void killAWriterInLogMode() {
    testing::runSql(db_, "PRAGMA journal_mode = WAL");
    OtherProgram writer(db_, "INSERT INTO charts (" + testing::column(0) + ") VALUES ('log')");
    ASSERT_TRUE(writer.ranSql());
    writer.kill();
    ASSERT_TRUE(db::leftoversBeside(db_).log);
  }
  void expectNewFileAlone() {
    EXPECT_FALSE(db::leftoversBeside(db_).any());
    const std::string bytes = testing::readBytes(db_);
    EXPECT_EQ(countedByAnotherProgram(db_), "300");
    EXPECT_EQ(testing::readBytes(db_), bytes) << "the next open changed the new file";
    EXPECT_EQ(bazidb({"info", db_}).out, db_ + ": 300 records\n");
  }

  TempFolder folder_;
  std::string db_;
  std::string csv_;
};

TEST_F(Leftovers, AStaleJournalIsNeverBesideANewFile) {
  killAWriterMidChange();
  std::filesystem::remove(db_);
  const auto refused = bazidb({"import", csv_, db_});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err, HasSubstr("charts.edb-journal lies beside the name"));
  EXPECT_THAT(refused.err, HasSubstr("bazi-db recover"));
  EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(db_));

  const auto recovered = bazidb({"recover", db_});
  EXPECT_EQ(recovered.exitCode, 0) << recovered.err;
  EXPECT_THAT(recovered.out, HasSubstr("removed"));
  ASSERT_EQ(bazidb({"import", csv_, db_}).exitCode, 0);
  expectNewFileAlone();
}

TEST_F(Leftovers, ForceRollsTheOldChangeBackBeforeReplacing) {
  killAWriterMidChange();
  const auto run = bazidb({"import", "--force", csv_, db_});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("300 records imported"));
  EXPECT_THAT(run.err, HasSubstr("before replacing it: rolled back the change a program left"));
  expectNewFileAlone();
}

TEST_F(Leftovers, ForceAppliesAStaleLogBeforeReplacing) {
  killAWriterInLogMode();
  const auto run = bazidb({"import", "--force", csv_, db_});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("applied the write-ahead log"));
  expectNewFileAlone();
}

// A killed writer in log mode: the file is not "in use"; bazi-db says what
// happened and recover brings the committed record back.
TEST_F(Leftovers, AKilledLogModeWriterIsRecoveredNotCalledInUse) {
  killAWriterInLogMode();
  const auto info = bazidb({"info", db_});
  EXPECT_EQ(info.exitCode, 1);
  EXPECT_THAT(info.err, Not(HasSubstr("in use")));
  EXPECT_THAT(info.err, HasSubstr("bazi-db recover"));

  const auto recovered = bazidb({"recover", db_});
  ASSERT_EQ(recovered.exitCode, 0) << recovered.err;
  EXPECT_EQ(recovered.out, db_ + ": applied the write-ahead log a program left (" + db_ +
                               "-wal); 361 records, whole\n");
  EXPECT_FALSE(db::leftoversBeside(db_).any());
  EXPECT_EQ(bazidb({"info", db_}).out, db_ + ": 361 records\n");
  EXPECT_EQ(bazidb({"recover", db_}).out, db_ + ": nothing to recover; 361 records, whole\n");
}

TEST_F(Leftovers, RecoverRollsBackAnUnfinishedChange) {
  const std::string before = testing::readBytes(db_);
  killAWriterMidChange();
  EXPECT_NE(testing::readBytes(db_), before) << "the killed change never reached the file";
  const auto recovered = bazidb({"recover", db_});
  ASSERT_EQ(recovered.exitCode, 0) << recovered.err;
  EXPECT_THAT(recovered.out, HasSubstr("rolled back the change a program left unfinished"));
  EXPECT_THAT(recovered.out, HasSubstr("360 records, whole"));
  EXPECT_EQ(testing::readBytes(db_), before);
}

// Another program holds the file: --force replaces nothing, and that
// program's change lands in the file the name holds.
TEST_F(Leftovers, ForceDoesNotReplaceAFileAnotherProgramIsChanging) {
  OtherProgram other(
      db_, "BEGIN IMMEDIATE; INSERT INTO charts (" + testing::column(0) + ") VALUES ('other')");
  ASSERT_TRUE(other.ranSql());
  const auto run = bazidb({"import", "--force", csv_, db_});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("in use by another program"));
  EXPECT_EQ(run.out, "");
  ASSERT_TRUE(other.finish("COMMIT"));
  EXPECT_EQ(bazidb({"info", db_}).out, db_ + ": 361 records\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 2);
}

TEST_F(Leftovers, ForceDoesNotReplaceAFileMarkedReadOnly) {
  namespace fs = std::filesystem;
  for (const bool folderToo : {false, true}) {
    fs::permissions(db_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (folderToo) {
      fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    }
    const testing::FolderState before = testing::snapshot(folder_.path());
    const auto run = bazidb({"import", "--force", csv_, db_});
    EXPECT_EQ(run.exitCode, 1) << folderToo;
    EXPECT_THAT(run.err, HasSubstr("marked read-only")) << folderToo;
    EXPECT_EQ(testing::snapshot(folder_.path()), before) << folderToo;
    fs::permissions(folder_.path(), fs::perms::owner_all);
  }
}

// A damaged file: info and check say so and exit 1; a file that cannot be
// opened is told alone.
TEST_F(Leftovers, InfoAndCheckFindADamagedFile) {
  // Two records swapped on the last leaf page: their rowids are out of
  // order, yet every record still counts.
  std::string bytes = testing::readBytes(db_);
  const size_t pageSize = 4096;
  const size_t leaf = bytes.size() - pageSize;
  ASSERT_EQ(static_cast<unsigned char>(bytes[leaf]), 0x0D) << "not a table leaf";
  ASSERT_GE(static_cast<unsigned char>(bytes[leaf + 4]), 2) << "fewer than two records";
  std::swap(bytes[leaf + 8], bytes[leaf + 10]);
  std::swap(bytes[leaf + 9], bytes[leaf + 11]);
  testing::writeBytes(db_, bytes);

  const auto info = bazidb({"info", db_});
  EXPECT_EQ(info.exitCode, 1);
  EXPECT_THAT(info.err, HasSubstr("is damaged"));
  EXPECT_EQ(info.out, "");

  const auto check = bazidb({"check", db_});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_THAT(check.err, HasSubstr("is damaged"));
  EXPECT_EQ(check.out, "");

  const auto missing = bazidb({"check", folder_.file("missing.edb")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.out, "") << "no summary of nothing checked";
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
}

// One row in another encoding is named; the file is read as it is.
TEST(Encodings, OneRowInAnotherEncodingIsNamedByItsLine) {
  TempFolder folder;
  const std::string csv = folder.file("mixed.csv");
  const std::string db = folder.file("mixed.edb");
  testing::writeBytes(csv, titleLine() + rowNamed(utf8(u8"张三")) +
                               rowNamed(gbk::fromUtf8(utf8(u8"李四"))) + rowNamed(utf8(u8"王五")));
  const auto strict = bazidb({"import", csv, db});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_THAT(strict.err, HasSubstr("line 3: field 1 is not UTF-8"));
  EXPECT_THAT(strict.err, Not(HasSubstr("line 1")));

  const auto skipping = bazidb({"import", "--skip-bad", csv, db});
  ASSERT_EQ(skipping.exitCode, 0) << skipping.err;
  EXPECT_THAT(skipping.out, HasSubstr("2 records imported from UTF-8 CSV"));
  const auto exported = bazidb({"export", db});
  EXPECT_THAT(exported.out, HasSubstr(utf8(u8"张三,")));
  EXPECT_THAT(exported.out, HasSubstr(utf8(u8"王五,")));
}

TEST(Encodings, ANulInAFieldRefusesItsRow) {
  TempFolder folder;
  const std::string csv = folder.file("nul.csv");
  testing::writeBytes(csv, titleLine() + rowNamed("a") + rowNamed(std::string("b\0c", 3)));
  const auto run = bazidb({"import", csv, folder.file("nul.edb")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("line 3: field 1 holds a NUL character"));
  EXPECT_FALSE(std::filesystem::exists(folder.file("nul.edb")));
}

}  // namespace
}  // namespace bazi
