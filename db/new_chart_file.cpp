/*
 * Carries a new chart database from a temporary file to its final name. The constructor checks the
 * name and folder, then opens the writer on the temporary path. append and setDetails forward to
 * the writer, turning its EdbError into EditError. commit finishes the writer, then replaces an
 * existing file under its write lock or places the file at a free name. At destruction, whatever
 * is left is undone writer first, then the temporary file.
 */
#include "new_chart_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "edit_errors.h"
#include "leftover_files.h"
#include "records/load.h"
#include "write_checks.h"
#include "write_lock.h"

namespace bazi::db {
namespace {

// Same mapping as refuseEngineError, with the writer's own message as the detail.
[[noreturn]] void refuseWriterError(const EdbError& error) {
  const int code = error.sqliteCode();
  const EditProblem problem = problemOf(code);
  refuse(problem, error.what(),
         problem == EditProblem::Failed ? EditCause::Engine : EditCause::None, code);
}

bool exists(const std::string& path, struct stat& info) {
  return ::lstat(path.c_str(), &info) == 0;
}

[[noreturn]] void refuseTaken(const std::string& target) {
  refuse(EditProblem::AlreadyExists, target + " already exists");
}

}  // namespace

NewChartFile::NewChartFile(std::string target, Existing existing, std::string_view salt,
                           FileSystem& files)
    : target_(std::move(target)), existing_(existing), files_(files) {
  // The checks run before the temporary file is made, so a refused name leaves nothing behind.
  struct stat info;
  if (exists(target_, info)) {
    if (existing_ == Existing::Refuse) refuseTaken(target_);
    checkFileWritable(target_);
  } else {
    checkNameFree();
    checkFolderWritable(folderOf(target_));
  }
  temp_.emplace(target_, files_);
  try {
    writer_.emplace(temp_->path(), kAccessPassword, salt);
  } catch (const EdbError& e) {
    refuseWriterError(e);
  }
}

NewChartFile::~NewChartFile() {
  writer_.reset();  // rolled back, if not committed
  temp_.reset();    // removed, if not in place
}

void NewChartFile::append(const RecordFields& utf8Fields) {
  try {
    writer_->append(utf8Fields);
  } catch (const EdbError& e) {
    refuseWriterError(e);
  }
  // Counted only once the writer has taken the record, so a refused record is never counted.
  ++appended_;
}

void NewChartFile::setDetails(int64_t row, const DetailTexts& utf8Details) {
  try {
    writer_->setDetails(row, utf8Details);
  } catch (const EdbError& e) {
    refuseWriterError(e);
  }
}

// A journal or log beside a free name belongs to a file that is gone, and
// SQLite would apply it to the new file.
void NewChartFile::checkNameFree() const {
  const Leftovers found = leftoversBeside(target_);
  if (!found.any()) return;
  const bool journal = found.journal;
  // When several leftovers are found, the journal is named first, then the log, then the index.
  const std::string leftover = journal     ? journalOf(target_)
                               : found.log ? logOf(target_)
                                           : logIndexOf(target_);
  refuse(EditProblem::LeftoverFiles,
         leftover + " lies beside the name, left by a change to an earlier " + target_ +
             " that is gone; it would be applied to the new file (bazi-db recover " + target_ +
             " removes it)",
         journal ? EditCause::Journal : EditCause::Log);
}

Recovery NewChartFile::commit() {
  try {
    writer_->commit();
  } catch (const EdbError& e) {
    refuseWriterError(e);
  }
  writer_.reset();
  struct stat info;
  // The name is looked at again after writing: a file may have appeared or gone meanwhile, and
  // Refuse still applies.
  if (exists(target_, info)) {
    if (existing_ == Existing::Refuse) refuseTaken(target_);
    return replaceTarget();
  }
  placeAtFreeName();
  return {};
}

Recovery NewChartFile::replaceTarget() {
  checkFileWritable(target_);
  WriteLock lock(target_, files_);
  struct stat info;
  if (::stat(target_.c_str(), &info) != 0) refuseSystemError(errno, target_);
  // The new file takes the permission bits of the file it replaces.
  temp_->takeModeOf(info);
  if (const int error = temp_->placeOver(target_); error != 0) {
    refuseSystemError(error, "cannot put " + target_ + " in place");
  }
  lock.replaced();
  // After the rename the new file is already in place, so a failed sync is reported as Unsynced
  // rather than undone.
  if (const int error = files_.syncFolder(folderOf(target_)); error != 0) {
    refuse(EditProblem::Failed,
           target_ + " was replaced, but its folder could not be synced (" + std::strerror(error) +
               "): after a power loss the old file may be back",
           EditCause::Unsynced, error);
  }
  return lock.recovery();
}

void NewChartFile::placeAtFreeName() {
  // Checked again just before the rename, since leftovers may have appeared after construction.
  checkNameFree();
  if (const int error = temp_->placeNew(target_); error != 0) {
    // EEXIST means a file took the name after commit looked, and that file is left as it was.
    if (error == EEXIST) refuseTaken(target_);
    refuseSystemError(error, "cannot put " + target_ + " in place");
  }
  if (const int error = files_.syncFolder(folderOf(target_)); error != 0) {
    // Not known to be on the disk: taken back, so that the name is free as
    // it was.
    if (files_.unlink(target_) != 0) {
      refuse(EditProblem::Failed,
             target_ + " is in place, but its folder could not be synced (" + std::strerror(error) +
                 "): after a power loss it may be gone",
             EditCause::Unsynced, error);
    }
    refuseSystemError(error, "cannot sync the folder of " + target_);
  }
}

}  // namespace bazi::db
