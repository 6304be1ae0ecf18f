#pragma once
// A file written beside its target and put in place under the target's name
// only when whole. It is named ".NAME.tmp-PID-XXXXXX" in the target's folder
// (PID: the writing process) and held under an flock for as long as it is
// written, so that a run that dies leaves a file the next run recognises:
// its process is gone and nobody holds its lock. Every new temporary file
// first clears its folder of such leftovers.
//
//   db::TemporaryFile temp(target, db::systemFiles());
//   ... write temp.path() or temp.fd() ...
//   if (int error = temp.placeNew(target)) ...   // or placeOver
//
// One object per thread.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "file_system.h"

namespace bazi::db {

class TemporaryFile {
 public:
  // Creates the file beside `target`, with the permissions an ordinary new
  // file gets. Throws EditError when the folder takes no new file.
  TemporaryFile(const std::string& target, FileSystem& files);
  // Removes the file unless it was put in place.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }
  // Open for reading and writing until the file is put in place.
  int fd() const { return fd_; }
  // Gives the file the permissions and, where the system lets it, the owner
  // and group of the file it replaces.
  void takeModeOf(const struct stat& replaced);

  // Renames the file to `target`, replacing a file there. Returns 0 or errno.
  int placeOver(const std::string& target);
  // Renames the file to `target` only when nothing is there: EEXIST when
  // something is. Returns 0 or errno.
  int placeNew(const std::string& target);

 private:
  int placed(int error);

  FileSystem& files_;
  std::string path_;
  int fd_ = -1;
  bool inPlace_ = false;
};

// Removes from `folder` the temporary files that runs which ended without
// putting them in place left there: those whose process is gone and which
// no process holds locked (chart files of older versions, named without a
// process, by the lock alone). Returns how many were removed.
size_t removeDeadTemporaries(const std::string& folder, FileSystem& files);

// True when `name` (a file name, no folder) is one of a temporary file's.
bool isTemporaryName(const std::string& name);

}  // namespace bazi::db
