/*
 * Takes a snapshot of a database file through an open connection: its device, inode, size,
 * modification time and SQLite change counter. The FileVersion is marked known only when all of
 * these could be read.
 */
#include "file_version.h"

#include <sys/stat.h>

namespace bazi::db {
namespace {

constexpr int kCounterOffset = 24;

bool readChangeCounter(sqlite3* connection, uint32_t& counter) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr || file->pMethods == nullptr) {
    // Any failure here leaves the whole version unknown.
    return false;
  }
  unsigned char bytes[4] = {};
  if (file->pMethods->xRead(file, bytes, sizeof bytes, kCounterOffset) != SQLITE_OK) return false;
  // The counter is stored big-endian: the bytes 00 00 01 02 give 258.
  counter =
      uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  return true;
}

bool movedSinceOpened(sqlite3* connection) {
  int moved = 0;
  // A failed query counts as moved, so any doubt makes the version unknown.
  return sqlite3_file_control(connection, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
         moved != 0;
}

}  // namespace

FileVersion versionOf(sqlite3* connection, const std::string& path) {
  FileVersion version;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || movedSinceOpened(connection) ||
      !readChangeCounter(connection, version.changeCounter)) {
    return {};
  }
  version.device = static_cast<uint64_t>(info.st_dev);
  version.inode = static_cast<uint64_t>(info.st_ino);
  version.size = static_cast<uint64_t>(info.st_size);
  // Seconds times 10^9 plus nanoseconds: 2 s and 5 ns give 2000000005.
  version.modifiedNs =
      static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  version.known = true;
  return version;
}

}  // namespace bazi::db
