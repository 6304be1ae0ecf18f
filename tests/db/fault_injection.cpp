#include "fault_injection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace bazi::testing {
namespace {

// The one injector the shim reports to: SQLite's VFS is process-wide.
FaultInjector* gInjector = nullptr;

sqlite3_vfs* gReal = nullptr;  // SQLite's "unix" VFS
sqlite3_vfs gShim;
sqlite3_io_methods gMethods;

// The shim's file: its own header, then the real VFS's file.
struct ShimFile {
  sqlite3_file base;
  const char* path;  // SQLite keeps the name alive while the file is open
};

constexpr int kHeader = static_cast<int>((sizeof(ShimFile) + 7) / 8 * 8);

sqlite3_file* realOf(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kHeader);
}

const char* pathOf(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->path; }

int sqliteError(int error, int ioError) { return error == ENOSPC ? SQLITE_FULL : ioError; }

int shimClose(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xRead(real, buffer, amount, offset);
}

int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = realOf(file);
  sqlite3_int64 size = 0;
  real->pMethods->xFileSize(real, &size);
  if (const int error = gInjector->meet(FaultInjector::Operation::Write, offset + amount > size)) {
    return sqliteError(error, SQLITE_IOERR_WRITE);
  }
  if (pathOf(file)) gInjector->beforeChange(pathOf(file));
  return real->pMethods->xWrite(real, buffer, amount, offset);
}

int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (const int error = gInjector->meet(FaultInjector::Operation::Truncate)) {
    return sqliteError(error, SQLITE_IOERR_TRUNCATE);
  }
  if (pathOf(file)) gInjector->beforeChange(pathOf(file));
  sqlite3_file* real = realOf(file);
  return real->pMethods->xTruncate(real, size);
}

// What counts as synced is the injector's book-keeping; the real disk is
// never asked.
int shimSync(sqlite3_file* file, int) {
  if (const int error = gInjector->meet(FaultInjector::Operation::Sync)) {
    return sqliteError(error, SQLITE_IOERR_FSYNC);
  }
  if (pathOf(file)) gInjector->synced(pathOf(file));
  return SQLITE_OK;
}

int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xFileSize(real, size);
}

int shimLock(sqlite3_file* file, int level) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xLock(real, level);
}

int shimUnlock(sqlite3_file* file, int level) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xUnlock(real, level);
}

int shimCheckReservedLock(sqlite3_file* file, int* out) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xCheckReservedLock(real, out);
}

int shimFileControl(sqlite3_file* file, int op, void* arg) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xFileControl(real, op, arg);
}

int shimSectorSize(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xSectorSize(real);
}

int shimDeviceCharacteristics(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xDeviceCharacteristics(real);
}

int shimShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xShmMap(real, region, size, extend, out);
}

int shimShmLock(sqlite3_file* file, int offset, int n, int flags) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xShmLock(real, offset, n, flags);
}

void shimShmBarrier(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  real->pMethods->xShmBarrier(real);
}

int shimShmUnmap(sqlite3_file* file, int deleteFlag) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xShmUnmap(real, deleteFlag);
}

int shimFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  // No memory-mapped reads: every page comes through xRead.
  (void)file;
  (void)offset;
  (void)amount;
  *out = nullptr;
  return SQLITE_OK;
}

int shimUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  shim->base.pMethods = nullptr;
  shim->path = name;
  sqlite3_file* real = realOf(file);
  const int rc = gReal->xOpen(gReal, name, real, flags, outFlags);
  if (rc == SQLITE_OK && real->pMethods) shim->base.pMethods = &gMethods;
  return rc;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncFolder) {
  if (const int error = gInjector->meet(FaultInjector::Operation::Delete)) {
    return sqliteError(error, SQLITE_IOERR_DELETE);
  }
  return gReal->xDelete(gReal, name, syncFolder);
}

void registerShim() {
  gReal = sqlite3_vfs_find("unix");
  if (gReal == nullptr) throw std::runtime_error("no unix VFS");
  gShim = *gReal;
  gShim.szOsFile = kHeader + gReal->szOsFile;
  gShim.zName = "bazi-faults";
  gShim.pNext = nullptr;
  gShim.xOpen = shimOpen;
  gShim.xDelete = shimDelete;
  gMethods = sqlite3_io_methods{3,
                                shimClose,
                                shimRead,
                                shimWrite,
                                shimTruncate,
                                shimSync,
                                shimFileSize,
                                shimLock,
                                shimUnlock,
                                shimCheckReservedLock,
                                shimFileControl,
                                shimSectorSize,
                                shimDeviceCharacteristics,
                                shimShmMap,
                                shimShmLock,
                                shimShmBarrier,
                                shimShmUnmap,
                                shimFetch,
                                shimUnfetch};
  sqlite3_vfs_register(&gShim, 1);
}

std::string bytesOf(int fd) {
  std::string bytes;
  char chunk[1 << 14];
  off_t at = 0;
  ssize_t n;
  while ((n = ::pread(fd, chunk, sizeof chunk, at)) > 0) {
    bytes.append(chunk, static_cast<size_t>(n));
    at += n;
  }
  return bytes;
}

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

const char* faultName(Fault fault) {
  switch (fault) {
    case Fault::IoError:
      return "I/O error";
    case Fault::DiskFull:
      return "full disk";
    case Fault::Kill:
      return "kill";
    case Fault::PowerLoss:
      return "power loss";
  }
  return "?";
}

FaultInjector::FaultInjector() {
  if (gInjector != nullptr) throw std::logic_error("one fault injector at a time");
  gInjector = this;
  registerShim();
}

FaultInjector::~FaultInjector() {
  disarm();
  sqlite3_vfs_unregister(&gShim);
  sqlite3_vfs_register(gReal, 1);
  gInjector = nullptr;
}

void FaultInjector::arm(Fault fault, int n) {
  forget();
  armed_ = true;
  fired_ = false;
  fault_ = fault;
  n_ = n;
  operations_ = 0;
  writes_ = 0;
}

int FaultInjector::meet(Operation operation, bool extends) {
  if (!armed_) return 0;
  ++operations_;
  if (operation == Operation::Write) ++writes_;
  switch (fault_) {
    case Fault::IoError:
      if (operations_ != n_) return 0;
      fired_ = true;
      return EIO;
    case Fault::DiskFull:
      if (operation != Operation::Write || writes_ < n_ || !extends) return 0;
      fired_ = true;
      return ENOSPC;
    case Fault::Kill:
    case Fault::PowerLoss:
      if (operations_ != n_) return 0;
      if (fault_ == Fault::PowerLoss) applyPowerLoss();
      ::_exit(kStopped);
  }
  return 0;
}

FaultInjector::Tracked* FaultInjector::trackedAt(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  const auto key = std::make_pair(info.st_dev, info.st_ino);
  auto found = tracked_.find(key);
  if (found != tracked_.end()) return &found->second;
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return nullptr;
  Tracked& file = tracked_[key];
  file.fd = fd;
  return &file;
}

FaultInjector::Tracked* FaultInjector::trackedFd(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return nullptr;
  const auto found = tracked_.find(std::make_pair(info.st_dev, info.st_ino));
  return found == tracked_.end() ? nullptr : &found->second;
}

void FaultInjector::keep(Tracked& file) {
  if (!file.kept) file.kept = bytesOf(file.fd);
}

void FaultInjector::beforeChange(const std::string& path) {
  if (!armed_) return;
  if (Tracked* file = trackedAt(path)) keep(*file);
}

void FaultInjector::synced(const std::string& path) {
  if (!armed_) return;
  if (Tracked* file = trackedAt(path)) file->kept.reset();
}

void FaultInjector::syncedFd(int fd) {
  if (Tracked* file = trackedFd(fd)) file->kept.reset();
}

int FaultInjector::createUnique(std::string& pattern, int& fd) {
  if (const int error = meet(Operation::Create)) return error;
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  // A new file holds nothing that is synced.
  if (armed_) {
    if (Tracked* file = trackedAt(pattern)) file->kept = std::string();
  }
  return 0;
}

int FaultInjector::renameKeeping(const std::string& from, const std::string& to, bool replace) {
  PendingRename pending{from, to, {}};
  if (armed_ && exists(to)) {
    if (!replace) return EEXIST;
  }
  // Only a power loss can undo the rename, and needs what it replaced.
  if (armed_ && fault_ == Fault::PowerLoss && exists(to)) {
    pending.replacedKeptAt = to + ".power-loss-keeps-" + std::to_string(++backups_);
    if (::link(to.c_str(), pending.replacedKeptAt.c_str()) != 0) return errno;
  }
  const int rc = replace
                     ? ::rename(from.c_str(), to.c_str())
                     : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (rc != 0) {
    const int error = errno;
    if (!pending.replacedKeptAt.empty()) ::unlink(pending.replacedKeptAt.c_str());
    return error;
  }
  if (armed_) renames_.push_back(std::move(pending));
  return 0;
}

int FaultInjector::rename(const std::string& from, const std::string& to) {
  if (const int error = meet(Operation::Rename)) return error;
  return renameKeeping(from, to, true);
}

int FaultInjector::renameNoReplace(const std::string& from, const std::string& to) {
  if (const int error = meet(Operation::Rename)) return error;
  return renameKeeping(from, to, false);
}

int FaultInjector::unlink(const std::string& path) {
  if (const int error = meet(Operation::Unlink)) return error;
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int FaultInjector::syncFile(int fd) {
  if (const int error = meet(Operation::Sync)) return error;
  syncedFd(fd);
  return 0;
}

int FaultInjector::syncFolder(const std::string& folder) {
  if (const int error = meet(Operation::Sync)) return error;
  const std::filesystem::path synced = std::filesystem::weakly_canonical(folder);
  std::vector<PendingRename> pending;
  for (PendingRename& rename : renames_) {
    if (std::filesystem::weakly_canonical(std::filesystem::path(rename.to).parent_path()) ==
        synced) {
      if (!rename.replacedKeptAt.empty()) ::unlink(rename.replacedKeptAt.c_str());
    } else {
      pending.push_back(std::move(rename));
    }
  }
  renames_ = std::move(pending);
  return 0;
}

void FaultInjector::losePowerNow() {
  if (armed_) applyPowerLoss();
}

void FaultInjector::applyPowerLoss() {
  for (auto rename = renames_.rbegin(); rename != renames_.rend(); ++rename) {
    ::rename(rename->to.c_str(), rename->from.c_str());
    if (!rename->replacedKeptAt.empty()) {
      ::rename(rename->replacedKeptAt.c_str(), rename->to.c_str());
    }
  }
  renames_.clear();
  for (auto& [key, file] : tracked_) {
    if (!file.kept) continue;
    if (::pwrite(file.fd, file.kept->data(), file.kept->size(), 0) !=
        static_cast<ssize_t>(file.kept->size())) {
      throw std::runtime_error("cannot put back what a power loss leaves");
    }
    (void)!::ftruncate(file.fd, static_cast<off_t>(file.kept->size()));
    file.kept.reset();
  }
}

void FaultInjector::forget() {
  for (const PendingRename& rename : renames_) {
    if (!rename.replacedKeptAt.empty()) ::unlink(rename.replacedKeptAt.c_str());
  }
  renames_.clear();
  for (auto& [key, file] : tracked_) ::close(file.fd);
  tracked_.clear();
}

bool FaultInjector::disarm() {
  if (!armed_) return false;
  armed_ = false;
  forget();
  return fired_;
}

}  // namespace bazi::testing
