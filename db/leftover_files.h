#pragma once
// What a program writing an SQLite database keeps beside it, and whether a
// live program still does: NAME-journal (the rollback journal of a change
// under way), NAME-wal (the write-ahead log) and NAME-shm (the log's index).
// SQLite finds them by name alone, so any file placed at NAME inherits them:
// a hot journal is rolled into it, a log is applied over it.
//
// A live program shows by its locks: a writer with a journal holds the
// database's write lock (SQLite sees that itself), a program with the log
// open holds a read lock on the index's "dead man" byte, or, in exclusive
// locking mode, a lock on the database itself. The probes open the files to
// ask; closing a descriptor drops every POSIX lock this process holds on
// that file, so ask only while this process has no connection to it.
//
// Functions of the file system's state; any thread.

#include <string>

namespace bazi::db {

std::string journalOf(const std::string& path);
std::string logOf(const std::string& path);
std::string logIndexOf(const std::string& path);

struct Leftovers {
  bool journal = false;     // NAME-journal exists
  bool hotJournal = false;  // ... and holds a change (its first byte is not zero)
  bool log = false;         // NAME-wal exists
  bool logIndex = false;    // NAME-shm exists
  bool logHeld = false;     // a live program has the log open

  bool any() const { return journal || log || logIndex; }
  // The leftovers SQLite would apply to a file at NAME.
  bool unfinished() const { return hotJournal || log; }
};

Leftovers leftoversBeside(const std::string& path);

}  // namespace bazi::db
