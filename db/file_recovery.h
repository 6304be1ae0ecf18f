#pragma once
// Bringing an SQLite database back to a whole state after a program that was
// writing it stopped half-way, through SQLite itself: opening it for writing
// rolls a hot journal back, and closing the last connection applies a
// write-ahead log to the file and removes the log. Nothing is done while a
// live program holds the journal or the log: that program is still writing.
//
//   const db::Recovery done = db::recoverFile(path, db::systemFiles());
//   if (done.any()) std::cout << path << ": " << db::recoveryText(done, path);
//
// Any thread; not while this process has a connection to the file.

#include <string>

#include "file_system.h"

namespace bazi::db {

struct Recovery {
  bool rolledBack = false;           // a change a program left unfinished was rolled back
  bool logApplied = false;           // a write-ahead log a program left was applied
  bool strayRemoved = false;         // a log index no program used was removed
  bool emptyJournalRemoved = false;  // a journal that held no change was removed
  bool orphansRemoved = false;       // the file is gone: the journal or log it left was removed

  bool any() const {
    return rolledBack || logApplied || strayRemoved || emptyJournalRemoved || orphansRemoved;
  }
};

// What was done, in English, naming the files beside `path`: "rolled back
// the change a program left unfinished (X.edb-journal)".
std::string recoveryText(const Recovery& done, const std::string& path);

// Recovers `path` when a journal or log lies beside it; does nothing when
// none does. A journal that holds no change (empty, or all zeros as SQLite's
// "persist" mode leaves one) is removed under the file's write lock, and
// left alone while a writer holds that lock. When the file itself is gone,
// what it left beside its name is removed. Throws EditError: Missing
// (neither the file nor anything beside its name), InUse (a live program
// holds the journal, the log or the file), ReadOnlyFile, ReadOnlyFolder,
// ReadOnlyMedia, NotChartDatabase (not an SQLite file), DiskFull, Failed.
Recovery recoverFile(const std::string& path, FileSystem& files);

}  // namespace bazi::db
