#include "file_recovery.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

#include "edit_errors.h"
#include "leftover_files.h"
#include "sqlite_file_check.h"
#include "sqlite_handle.h"
#include "write_checks.h"
#include "writing_connection.h"

namespace bazi::db {
namespace {

[[noreturn]] void refuseInUse(const std::string& path, const char* how) {
  refuse(EditProblem::InUse, path + " is in use by another program (" + how + ")");
}

void removeOrFail(FileSystem& files, const std::string& path) {
  if (const int error = files.unlink(path); error != 0 && error != ENOENT) {
    refuseSystemError(error, "cannot remove " + path);
  }
}

// The file is gone: what it left beside its name belongs to no file, and
// would only be applied to the next file made under that name.
Recovery removeOrphans(const std::string& path, const Leftovers& found, FileSystem& files) {
  if (found.logHeld) refuseInUse(path, "it has the write-ahead log open");
  checkFolderWritable(folderOf(path));
  if (found.journal) removeOrFail(files, journalOf(path));
  if (found.log) removeOrFail(files, logOf(path));
  if (found.logIndex) removeOrFail(files, logIndexOf(path));
  Recovery done;
  done.orphansRemoved = true;
  return done;
}

// Opens the file for writing and reads its schema: SQLite rolls a hot
// journal back before the first read, and recovers a log into its index.
// The connection is closed on return, which applies the log to the file.
void openAndRead(const std::string& path) {
  const Connection connection = openForWriting(path);
  sqlite3* raw = connection.get();
  if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    const int code = sqlite3_extended_errcode(raw);
    if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED) {
      refuseInUse(path, "locked");
    }
    refuseEngineError(code, "cannot recover " + path, sqlite3_errmsg(raw));
  }
}

// A journal that holds no change (empty, or zeroed as SQLite's "persist"
// mode leaves one) is removed under the file's write lock: a writer that
// has just made its journal holds that lock.
bool removeEmptyJournal(const std::string& path, FileSystem& files) {
  const Connection connection = openForWriting(path);
  sqlite3* raw = connection.get();
  if (sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  const Leftovers found = leftoversBeside(path);
  const bool removed = found.journal && !found.hotJournal && files.unlink(journalOf(path)) == 0;
  sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
  return removed;
}

}  // namespace

std::string recoveryText(const Recovery& done, const std::string& path) {
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  if (done.rolledBack) {
    add("rolled back the change a program left unfinished (" + journalOf(path) + ")");
  }
  if (done.logApplied) add("applied the write-ahead log a program left (" + logOf(path) + ")");
  if (done.strayRemoved) add("removed " + logIndexOf(path) + ", which no program used");
  if (done.emptyJournalRemoved) add("removed " + journalOf(path) + ", which held no change");
  if (done.orphansRemoved) {
    add("removed what a change to an earlier " + path +
        " left beside its name (its journal or log), which no file can take any more");
  }
  return text;
}

Recovery recoverFile(const std::string& path, FileSystem& files) {
  const Leftovers before = leftoversBeside(path);
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    if (error != ENOENT) refuseSystemError(error, path);
    if (!before.any()) refuse(EditProblem::Missing, path + ": no such file");
    return removeOrphans(path, before, files);
  }
  Recovery done;
  if (!before.unfinished() && !before.logIndex) {
    if (before.journal) {
      checkFileWritable(path);
      done.emptyJournalRemoved = removeEmptyJournal(path, files);
    }
    return done;
  }
  if (before.logHeld) refuseInUse(path, "it has the write-ahead log open");
  checkFileWritable(path);
  // A file in the middle of a change may look cut off: rolling the change
  // back is what mends it.
  const SqliteFileCheck check = checkSqliteFile(path);
  if (!check.usable && !(before.hotJournal && check.reason == UnreadReason::Damaged)) {
    refuse(EditProblem::NotChartDatabase, path + " " + check.problem, causeOf(check.reason));
  }
  // A rollback-journal file does not look at a log index without a log:
  // one left alone is nobody's.
  if (!check.walMode && !before.unfinished()) {
    removeOrFail(files, logIndexOf(path));
    done.strayRemoved = true;
    return done;
  }
  openAndRead(path);
  const Leftovers after = leftoversBeside(path);
  // SQLite leaves a hot journal only to the writer that holds the file.
  if (after.hotJournal) refuseInUse(path, "it is writing a change");
  if (after.log || after.logIndex) {
    if (after.logHeld) refuseInUse(path, "it has the write-ahead log open");
    refuse(EditProblem::Failed, "cannot apply the write-ahead log beside " + path);
  }
  done.rolledBack = before.hotJournal;
  done.logApplied = before.log;
  done.strayRemoved = before.logIndex && !before.log;
  return done;
}

}  // namespace bazi::db
