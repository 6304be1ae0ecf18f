#include "write_checks.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "edit_errors.h"
#include "file_system.h"

namespace bazi::db {
namespace {

bool onReadOnlyMedia(const std::string& path) {
  struct statvfs info;
  return ::statvfs(path.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

}  // namespace

bool markedReadOnly(const struct stat& info) { return (info.st_mode & 0222) == 0; }

void checkFolderWritable(const std::string& folder) {
  if (onReadOnlyMedia(folder)) {
    refuse(EditProblem::ReadOnlyMedia, folder + " is on a read-only file system");
  }
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0 && markedReadOnly(info)) {
    refuse(EditProblem::ReadOnlyFolder, folder + ": the folder is marked read-only");
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    const int error = errno;
    refuse(error == EROFS                      ? EditProblem::ReadOnlyMedia
           : error == EACCES || error == EPERM ? EditProblem::ReadOnlyFolder
                                               : EditProblem::Failed,
           "cannot create a file in " + folder + ": " + std::strerror(error), EditCause::System,
           error);
  }
}

void checkFileWritable(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    if (error == ENOENT) refuse(EditProblem::Missing, path + ": no such file");
    refuseSystemError(error, path);
  }
  if (!S_ISREG(info.st_mode)) {
    refuse(EditProblem::NotChartDatabase,
           path + (S_ISDIR(info.st_mode) ? " is a folder" : " is not a regular file"),
           EditCause::NotAFile);
  }
  if (onReadOnlyMedia(path)) {
    refuse(EditProblem::ReadOnlyMedia, path + " is on a read-only file system");
  }
  if (markedReadOnly(info)) refuse(EditProblem::ReadOnlyFile, path + " is marked read-only");
  if (::access(path.c_str(), W_OK) != 0) {
    const int error = errno;
    refuse(error == EROFS ? EditProblem::ReadOnlyMedia : EditProblem::ReadOnlyFile,
           path + ": " + std::strerror(error), EditCause::System, error);
  }
  checkFolderWritable(folderOf(path));
}

}  // namespace bazi::db
