#include "write_lock.h"

#include <sys/stat.h>

#include <cstring>

#include "edit_errors.h"
#include "leftover_files.h"
#include "sqlite_file_check.h"
#include "writing_connection.h"

namespace bazi::db {
namespace {

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

WriteLock::WriteLock(const std::string& path, FileSystem& files) : path_(path) {
  // Asked before the connection opens: the probe's descriptors would drop
  // the connection's locks.
  const Leftovers before = leftoversBeside(path);
  if (before.logHeld) {
    refuse(EditProblem::InUse,
           path + " is in use by another program (it has the write-ahead log open)");
  }
  const SqliteFileCheck check = checkSqliteFile(path);
  if (check.usable || before.any()) lock(check.walMode);
  // Nothing SQLite finds by name may stay beside the file that replaces it.
  if (exists(logOf(path)) || exists(logIndexOf(path))) {
    refuse(EditProblem::InUse,
           path + " is in use by another program (it has the write-ahead log open)");
  }
  if (exists(journalOf(path))) {
    // With the lock held nobody writes a journal, and SQLite found this one
    // holds no change.
    if (!connection_) refuse(EditProblem::Failed, "cannot recover " + path + ": it is damaged");
    if (const int error = files.unlink(journalOf(path)); error != 0 && error != ENOENT) {
      refuseSystemError(error, "cannot remove " + journalOf(path));
    }
  }
  recovery_.rolledBack = before.hotJournal;
  recovery_.logApplied = before.log;
}

void WriteLock::lock(bool walMode) {
  connection_ = openForWriting(path_);
  sqlite3* raw = connection_.get();
  // Leaving the log needs every other connection gone: SQLite applies the
  // log to the file and removes it and its index. It answers with the mode
  // the file is in.
  Statement mode = prepare(raw, "PRAGMA journal_mode = DELETE");
  if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) {
    mode.reset();
    if (!lockable(sqlite3_extended_errcode(raw), "cannot apply the write-ahead log of")) return;
  } else if (const auto* text = sqlite3_column_text(mode.get(), 0);
             text == nullptr || std::strcmp(reinterpret_cast<const char*>(text), "delete") != 0) {
    refuse(EditProblem::InUse, path_ + " is in use by another program (it has the file open)");
  }
  mode.reset();
  leftLog_ = walMode;
  if (sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    lockable(sqlite3_extended_errcode(raw), "cannot take the write lock of");
  }
}

WriteLock::~WriteLock() {
  if (!connection_) return;
  sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  if (leftLog_ && !replaced_) {
    sqlite3_exec(connection_.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  }
}

bool WriteLock::lockable(int code, const char* what) {
  if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED) {
    refuse(EditProblem::InUse, path_ + " is in use by another program (locked)");
  }
  if ((code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT) {
    // Damaged past what SQLite can lock: no program can write it either.
    connection_.reset();
    return false;
  }
  refuseEngineError(code, std::string(what) + " " + path_, sqlite3_errmsg(connection_.get()));
}

}  // namespace bazi::db
