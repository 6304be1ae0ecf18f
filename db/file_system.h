#pragma once
// The file-system calls by which chart files and other outputs are made and
// put in place: a port, so that tests can make any one of them fail, as the
// SQLite VFS of the tests makes SQLite's own writes fail. Everything that
// creates, renames, removes or syncs a file beside a chart database goes
// through it; SQLite's reads and writes go through SQLite's VFS.
//
// Each call returns 0 or the errno of its failure.
//
//   db::FileSystem& files = db::systemFiles();
//   if (int error = files.renameNoReplace(temp, target); error == EEXIST) ...
//   files.syncFolder(folderOf(target));
//
// The system's implementation keeps no state: any thread may use it.

#include <string>

namespace bazi::db {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Creates a new file from `pattern`, whose last six characters are
  // "XXXXXX" and are replaced to make the name unique (mkstemp); `fd` is
  // opened for reading and writing, closed on exec.
  virtual int createUnique(std::string& pattern, int& fd) = 0;
  // Renames `from` to `to`, replacing a file at `to`.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // Renames `from` to `to`, which must not exist: EEXIST when it does.
  virtual int renameNoReplace(const std::string& from, const std::string& to) = 0;
  virtual int unlink(const std::string& path) = 0;
  // Flushes the file's data to the disk.
  virtual int syncFile(int fd) = 0;
  // Flushes the folder's entries to the disk, so that a rename or a new
  // file in it outlasts a power loss.
  virtual int syncFolder(const std::string& folder) = 0;
};

// The system's own calls.
FileSystem& systemFiles();

// The folder of `path`: its parent, or "." for a bare name.
std::string folderOf(const std::string& path);

}  // namespace bazi::db
