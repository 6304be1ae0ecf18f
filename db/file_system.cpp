/*
 * Implements the FileSystem port with the POSIX calls themselves: each method returns 0 on success
 * or the errno of the failed call. systemFiles hands out one shared instance, and folderOf gives
 * the folder to sync after a rename.
 */
#include "file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace bazi::db {
namespace {

int errorOf(int rc) { return rc == 0 ? 0 : errno; }

class SystemFiles final : public FileSystem {
 public:
  int createUnique(std::string& pattern, int& fd) override {
    // mkostemp rewrites the XXXXXX in the pattern's own buffer, so the caller learns the chosen
    // name from it.
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    return fd < 0 ? errno : 0;
  }

  int rename(const std::string& from, const std::string& to) override {
    return errorOf(::rename(from.c_str(), to.c_str()));
  }

  int renameNoReplace(const std::string& from, const std::string& to) override {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS means the no-replace flag is not supported; any other failure, EEXIST
    // included, is returned as it is.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a hard link also fails on
    // an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
  }

  int unlink(const std::string& path) override { return errorOf(::unlink(path.c_str())); }

  int syncFile(int fd) override { return errorOf(::fsync(fd)); }

  int syncFolder(const std::string& folder) override {
    // The folder is opened only to get a descriptor that fsync accepts; the sync's error is kept
    // before the close.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = errorOf(::fsync(fd));
    ::close(fd);
    return error;
  }
};

}  // namespace

FileSystem& systemFiles() {
  static SystemFiles files;
  return files;
}

std::string folderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // For "chart.edb" the parent is empty, giving "."; for "/data/chart.edb" it is "/data".
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace bazi::db
