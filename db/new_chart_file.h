#pragma once
// A new chart database under a name: written whole to a temporary file
// beside the name (temporary_file.h) and put in place only when complete,
// so that the name holds the whole old file or the whole new one, never a
// part, whatever fails and whenever the program is killed.
//
// Put in place, the file never inherits what SQLite keeps beside a name: a
// journal or log of a file that is gone refuses the name; a file that is
// replaced is first recovered through SQLite and then replaced under its
// own write lock (write_lock.h), keeping its permissions. The folder is
// synced after the rename. A failure is reported once the name is back as
// it was, and says what is true.
//
//   db::NewChartFile out(target, db::NewChartFile::Existing::Replace, db::randomSalt(),
//                        db::systemFiles());
//   out.append(fields);             // 26 UTF-8 texts, as often as needed
//   const db::Recovery done = out.commit();
//
// Every call throws EditError. One object per thread.

#include <optional>
#include <string>
#include <string_view>

#include "edb_writer.h"
#include "file_recovery.h"
#include "file_system.h"
#include "records/edit_ports.h"
#include "temporary_file.h"

namespace bazi::db {

class NewChartFile {
 public:
  enum class Existing {
    Refuse,   // the name must be free: AlreadyExists otherwise
    Replace,  // a file at the name is replaced
  };

  // Checks what can be checked before anything is written (the folder, a
  // file at the name, leftovers beside it) and starts the temporary file.
  NewChartFile(std::string target, Existing existing, std::string_view salt, FileSystem& files);
  ~NewChartFile();
  NewChartFile(const NewChartFile&) = delete;
  NewChartFile& operator=(const NewChartFile&) = delete;

  // Appends one record of 26 UTF-8 texts.
  void append(const RecordFields& utf8Fields);
  size_t recordCount() const { return appended_; }
  // Stores the birth details (UTF-8) of the `row`-th record appended.
  void setDetails(int64_t row, const DetailTexts& utf8Details);
  // Where the records are written until the file is put in place.
  const std::string& tempPath() const { return temp_->path(); }

  // Puts the file in place; returns what was done to the file it replaced
  // to recover it first.
  Recovery commit();

 private:
  Recovery replaceTarget();
  void placeAtFreeName();
  void checkNameFree() const;

  std::string target_;
  Existing existing_;
  FileSystem& files_;
  std::optional<TemporaryFile> temp_;
  // Declared after the temporary file: the connection closes before its
  // descriptor does, which would drop the connection's locks.
  std::optional<EdbWriter> writer_;
  size_t appended_ = 0;
};

}  // namespace bazi::db
