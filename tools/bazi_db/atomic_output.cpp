/*
 * Writes an output file through a temporary file beside its target and puts it in place only on
 * commit. The constructor checks the target, creates the temporary file and has it removed on a
 * signal. write appends to that file, and commit syncs it, renames it over or beside the target,
 * then syncs the folder. Calls go construct, write any number of times, then commit once.
 */
#include "atomic_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "write_checks.h"

namespace bazi::tools {
namespace {

std::runtime_error systemError(const std::string& what, int error) {
  return std::runtime_error(what + ": " + std::strerror(error));
}

std::string alreadyExists(const std::string& target) {
  return target + " already exists (use --force to replace it)";
}

}  // namespace

AtomicOutput::AtomicOutput(std::string target, bool overwrite, db::FileSystem& files)
    : target_(std::move(target)), overwrite_(overwrite), files_(files) {
  struct stat info;
  if (::stat(target_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw std::runtime_error(target_ + " is a folder");
    if (!overwrite_) throw std::runtime_error(alreadyExists(target_));
    if (db::markedReadOnly(info)) throw std::runtime_error(target_ + " is marked read-only");
  }
  temp_.emplace(target_, files_);
  removalOnSignal_.emplace(temp_->path());
}

void AtomicOutput::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(temp_->fd(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw systemError("cannot write " + target_, errno);
    // write may take fewer bytes than asked, so the loop goes on with the rest until every byte is
    // written.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void AtomicOutput::commit() {
  if (const int error = files_.syncFile(temp_->fd()); error != 0) {
    throw systemError("cannot write " + target_, error);
  }
  struct stat info;
  int error = 0;
  // The target is looked at again because it may have been created or removed since the
  // constructor ran; a file being replaced lends its permissions to the new one.
  if (overwrite_ && ::stat(target_.c_str(), &info) == 0) {
    temp_->takeModeOf(info);
    error = temp_->placeOver(target_);
  } else {
    // The target may have appeared while we worked; never replace it then.
    error = temp_->placeNew(target_);
    if (error == EEXIST && !overwrite_) throw std::runtime_error(alreadyExists(target_));
    // With overwrite on, a target that appeared meanwhile is replaced after all.
    if (error == EEXIST) error = temp_->placeOver(target_);
  }
  if (error != 0) throw systemError("cannot put " + target_ + " in place", error);
  // Once renamed, the temporary path no longer holds the output, so removal on a signal is dropped
  // before the folder sync, which can still throw.
  removalOnSignal_.reset();
  if (const int synced = files_.syncFolder(db::folderOf(target_)); synced != 0) {
    throw systemError(target_ + " is in place, but its folder could not be synced", synced);
  }
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  // Matching device and inode makes two paths to one file count as the same; the result is false
  // when either path cannot be stat'ed.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace bazi::tools
