#include "temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "edit_errors.h"

namespace bazi::db {
namespace {

constexpr std::string_view kMark = ".tmp-";
constexpr std::string_view kOlderMark = ".edb.tmp-";
constexpr size_t kUniqueLength = 6;  // mkstemp's XXXXXX
// A long target name is cut in the temporary name, which must stay within
// the 255 bytes a name may have.
constexpr size_t kNameBytes = 200;

// Permissions an ordinary new file would get (mkstemp makes it private).
mode_t defaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The writing process a temporary name names: 0 for a chart file's name of
// an older version, which names none; -1 for a name that is no temporary
// file's.
pid_t processOf(const std::string& name) {
  if (name.size() < 2 + kMark.size() + kUniqueLength || name[0] != '.') return -1;
  const std::string_view unique = std::string_view(name).substr(name.size() - kUniqueLength);
  for (char c : unique) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return -1;
  }
  std::string_view rest = std::string_view(name).substr(0, name.size() - kUniqueLength);
  // Older versions named no process, and only their chart files are taken
  // for theirs.
  if (rest.ends_with(kMark))
    return rest.ends_with(kOlderMark) && rest.size() > kOlderMark.size() + 1 ? 0 : -1;
  if (!rest.ends_with('-')) return -1;
  rest.remove_suffix(1);
  const size_t mark = rest.rfind(kMark);
  if (mark == std::string_view::npos || mark < 2) return -1;
  const std::string_view digits = rest.substr(mark + kMark.size());
  if (!allDigits(digits) || digits.size() > 9) return -1;
  return static_cast<pid_t>(std::stol(std::string(digits)));
}

bool processAlive(pid_t process) {
  return process == ::getpid() || ::kill(process, 0) == 0 || errno == EPERM;
}

// Removes the file at `path` when nobody holds its lock; the lock is held
// while it is removed.
bool removeUnlocked(const std::string& path, FileSystem& files) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info;
  bool removed = false;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    removed = files.unlink(path) == 0;
  }
  ::close(fd);
  return removed;
}

}  // namespace

bool isTemporaryName(const std::string& name) { return processOf(name) >= 0; }

size_t removeDeadTemporaries(const std::string& folder, FileSystem& files) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  size_t removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const pid_t process = processOf(name);
    if (process < 0 || (process > 0 && processAlive(process))) continue;
    if (removeUnlocked((std::filesystem::path(folder) / name).string(), files)) ++removed;
  }
  ::closedir(dir);
  return removed;
}

TemporaryFile::TemporaryFile(const std::string& target, FileSystem& files) : files_(files) {
  const std::filesystem::path targetPath(target);
  const std::string folder = folderOf(target);
  removeDeadTemporaries(folder, files_);
  std::string name = targetPath.filename().string().substr(0, kNameBytes);
  std::string pattern = (std::filesystem::path(folder) /
                         ("." + name + std::string(kMark) + std::to_string(::getpid()) + "-XXXXXX"))
                            .string();
  if (const int error = files_.createUnique(pattern, fd_); error != 0) {
    fd_ = -1;
    refuseSystemError(error, "cannot create a file in " + folder);
  }
  path_ = pattern;
  // Held until the file is in place or removed: the mark of a live writer.
  ::flock(fd_, LOCK_EX);
  ::fchmod(fd_, defaultMode());
}

TemporaryFile::~TemporaryFile() {
  if (!inPlace_ && !path_.empty()) files_.unlink(path_);
  if (fd_ >= 0) ::close(fd_);
}

void TemporaryFile::takeModeOf(const struct stat& replaced) {
  // Only the super-user may give a file away; anyone else keeps it, which
  // is the same owner unless another user's file is replaced.
  if (::fchown(fd_, replaced.st_uid, replaced.st_gid) != 0) {
    (void)!::fchown(fd_, static_cast<uid_t>(-1), replaced.st_gid);
  }
  ::fchmod(fd_, replaced.st_mode & 07777);
}

int TemporaryFile::placed(int error) {
  if (error != 0) return error;
  inPlace_ = true;
  // Closing a descriptor drops every lock this process holds on the file,
  // SQLite's among them: done now, before anyone opens the file in place.
  ::close(fd_);
  fd_ = -1;
  return 0;
}

int TemporaryFile::placeOver(const std::string& target) {
  return placed(files_.rename(path_, target));
}

int TemporaryFile::placeNew(const std::string& target) {
  return placed(files_.renameNoReplace(path_, target));
}

}  // namespace bazi::db
