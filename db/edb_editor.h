#pragma once
// Changes to chart databases the window loaded: each change one SQLite
// transaction on the file, in its rollback journal, so that it lands whole
// or not at all whether the program is killed, the disk fills or the power
// fails. Everything that could refuse the change is checked before the
// transaction writes anything: the file's and its folder's permissions, a
// read-only file system, a lock or log of another program, our format and
// password, and the file's state against the one the window read.
//
// New collections are written whole to a temporary file beside the target
// and put in place under its name only when complete (new_chart_file.h).
// A change that fails is reported once the file is back as it was: a
// journal its rollback left is rolled back first, or the report says that
// it could not be yet.
//
// One change at a time per object; separate objects may run on separate
// threads.

#include <memory>
#include <string>

#include "file_system.h"
#include "records/edit_ports.h"

namespace bazi {

class EdbEditor final : public ChartFileEditor {
 public:
  // Writes through the system's files, new files with random salts.
  EdbEditor();
  // Writes through `files`; new files get `salt` when it is not empty (a
  // fixed salt makes a new file's bytes reproducible, for tests).
  EdbEditor(db::FileSystem& files, std::string salt);

  std::unique_ptr<FileChange> begin(const std::string& path, const FileVersion& loaded) override;
  std::unique_ptr<FileChange> create(const std::string& path) override;

 private:
  db::FileSystem& files_;
  std::string salt_;
};

}  // namespace bazi
