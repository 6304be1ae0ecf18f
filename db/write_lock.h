#pragma once
// An existing SQLite database held under its own write lock, the lock every
// SQLite writer takes before it changes the file: while it is held no other
// program can begin a change, and one that has begun holds the lock itself,
// so taking it fails. A file replaced under this lock can lose no other
// program's change: a program that writes the replaced file afterwards is
// told by SQLite that the file was moved.
//
// Taking the lock first brings the file back to a whole state through
// SQLite: a change a program that died left unfinished is rolled back, and a
// write-ahead log is applied and the file turned to a rollback journal. A
// log is found by name beside the file, so a file put in its place would
// take it for its own; a journal that holds no change, left while the lock
// is held, is removed for the same reason. A file that is not an SQLite
// database has no such lock, and none is taken.
//
//   db::WriteLock lock(path, files);      // throws EditError
//   ... rename the new file over path ...
//   lock.replaced();                       // else the file goes back to its log
//
// One object per thread; not while this process has another connection to
// the file.

#include <string>

#include "file_recovery.h"
#include "file_system.h"
#include "sqlite_handle.h"

namespace bazi::db {

class WriteLock {
 public:
  // Throws EditError: InUse when another program holds the file, DiskFull
  // or Failed when the recovery fails (the file then as it was).
  WriteLock(const std::string& path, FileSystem& files);
  // Releases the lock; a file that was not replaced goes back to its
  // write-ahead log if it had one.
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  const Recovery& recovery() const { return recovery_; }
  // Told that the file was replaced.
  void replaced() { replaced_ = true; }

 private:
  // Recovers the file through SQLite and takes the lock; without the
  // connection afterwards when the file is too damaged to lock.
  void lock(bool walMode);
  // After a failure of SQLite: false when the file is too damaged to lock
  // (the connection is then closed); else throws the failure.
  bool lockable(int code, const char* what);

  std::string path_;
  Connection connection_;
  Recovery recovery_;
  bool leftLog_ = false;  // turned from a write-ahead log to a rollback journal
  bool replaced_ = false;
};

}  // namespace bazi::db
