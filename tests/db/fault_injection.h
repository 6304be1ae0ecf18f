#pragma once
// Faults at the edges of the disk, as SQLite's own tests make them: a VFS of
// the tests' own, a shim over SQLite's "unix" VFS registered as the default
// while an injector lives, and the db file-system port (db/file_system.h),
// count every write, sync, truncate and delete of SQLite and every file
// creation, rename, sync and removal of the port. Armed with a fault and a
// number N, the Nth of them meets the fault:
//
// - IoError: it fails once (SQLITE_IOERR_*, EIO); the program goes on.
// - DiskFull: from the Nth write on, every write that makes a file longer
//   fails (SQLITE_FULL, ENOSPC); overwriting what a file holds still works,
//   as on a real disk.
// - Kill: the process ends there (_exit(kStopped)), before the operation:
//   what was written stays, as when the process is killed.
// - PowerLoss: as Kill, but first every write not yet synced is lost, and
//   every rename whose folder was not synced after it is undone.
//
// Kill and power loss end the process, so a path meets them in a child
// process of its own, whose temporary files are then a dead run's:
//
//   FaultInjector faults;                 // SQLite's default VFS is now the shim
//   faults.arm(Fault::PowerLoss, 7);
//   ... run a write path with faults as its db::FileSystem ...
//   const bool fired = faults.disarm();   // false: the path completed first
//
// The shim never asks the real disk to sync: what counts as synced is its own
// book-keeping, which keeps the tests quick. One injector at a time, on the
// thread that runs SQLite; connections must be closed before it disarms.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file_system.h"

namespace bazi::testing {

enum class Fault { IoError, DiskFull, Kill, PowerLoss };

// The exit status of a process that a kill or a power loss ended.
inline constexpr int kStopped = 77;

const char* faultName(Fault fault);

class FaultInjector final : public db::FileSystem {
 public:
  FaultInjector();
  ~FaultInjector() override;
  FaultInjector(const FaultInjector&) = delete;
  FaultInjector& operator=(const FaultInjector&) = delete;

  // Counts from now on; the `n`th operation (1-based; for DiskFull the
  // `n`th write) meets `fault`.
  void arm(Fault fault, int n);
  // After a completed run: the power fails now (every write not synced is
  // lost), to show that what the run reported as done is on the disk.
  void losePowerNow();
  // Stops counting. Returns whether the fault was met.
  bool disarm();

  // Called by the shim.
  enum class Operation { Write, Sync, Truncate, Delete, Create, Rename, Unlink };
  // 0 to go on, else the errno the operation fails with (EIO or ENOSPC).
  int meet(Operation operation, bool extends = false);
  // The file about to change: its synced bytes are kept until it is synced.
  void beforeChange(const std::string& path);
  void synced(const std::string& path);
  void syncedFd(int fd);

  // db::FileSystem
  int createUnique(std::string& pattern, int& fd) override;
  int rename(const std::string& from, const std::string& to) override;
  int renameNoReplace(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int syncFile(int fd) override;
  int syncFolder(const std::string& folder) override;

 private:
  struct Tracked {
    int fd = -1;                      // kept open, so that a renamed or removed file is still found
    std::optional<std::string> kept;  // the bytes last synced, while a change is not
  };
  struct PendingRename {
    std::string from;
    std::string to;
    std::string replacedKeptAt;  // a link to the file `to` named before, if any
  };

  Tracked* trackedAt(const std::string& path);
  Tracked* trackedFd(int fd);
  void keep(Tracked& file);
  int renameKeeping(const std::string& from, const std::string& to, bool replace);
  void applyPowerLoss();
  void forget();

  bool armed_ = false;
  bool fired_ = false;
  Fault fault_ = Fault::IoError;
  int n_ = 0;
  int operations_ = 0;
  int writes_ = 0;
  int backups_ = 0;
  std::map<std::pair<dev_t, ino_t>, Tracked> tracked_;
  std::vector<PendingRename> renames_;
};

}  // namespace bazi::testing
