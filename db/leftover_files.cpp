#include "leftover_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bazi::db {
namespace {

// SQLite's unix locking: the database's lock bytes start at the pending
// byte, 2^30; the index's dead-man byte follows its eight WAL locks, which
// start at byte 120.
constexpr off_t kDatabaseLockStart = off_t{1} << 30;
constexpr off_t kDatabaseLockBytes = 2 + 510;
constexpr off_t kLogIndexDeadMan = 128;

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool firstByteNotZero(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return true;  // unreadable: taken for a change, to be safe
  unsigned char first = 0;
  const ssize_t got = ::pread(fd, &first, 1, 0);
  ::close(fd);
  return got != 0 && first != 0;
}

// Whether another lock owner holds any lock on bytes [start, start + length)
// of the file. Open-file-description locks see the POSIX locks of this
// process too.
bool lockedByAnyone(const std::string& path, off_t start, off_t length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct flock probe = {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = start;
  probe.l_len = length;
  int rc = ::fcntl(fd, F_OFD_GETLK, &probe);
  if (rc != 0 && errno == EINVAL) {
    probe.l_type = F_WRLCK;
    rc = ::fcntl(fd, F_GETLK, &probe);
  }
  ::close(fd);
  return rc == 0 && probe.l_type != F_UNLCK;
}

}  // namespace

std::string journalOf(const std::string& path) { return path + "-journal"; }
std::string logOf(const std::string& path) { return path + "-wal"; }
std::string logIndexOf(const std::string& path) { return path + "-shm"; }

Leftovers leftoversBeside(const std::string& path) {
  Leftovers found;
  found.journal = exists(journalOf(path));
  found.hotJournal = found.journal && firstByteNotZero(journalOf(path));
  found.log = exists(logOf(path));
  found.logIndex = exists(logIndexOf(path));
  if (found.logIndex) {
    found.logHeld = lockedByAnyone(logIndexOf(path), kLogIndexDeadMan, 1);
  }
  if (found.log && !found.logHeld) {
    found.logHeld = lockedByAnyone(path, kDatabaseLockStart, kDatabaseLockBytes);
  }
  return found;
}

}  // namespace bazi::db
