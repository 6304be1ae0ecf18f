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
// and put in place under its name only when complete.
//
// One change at a time per object; separate objects may run on separate
// threads.

#include <memory>
#include <string>

#include "records/edit_ports.h"

namespace bazi {

class EdbEditor final : public ChartFileEditor {
 public:
  std::unique_ptr<FileChange> begin(const std::string& path, const FileVersion& loaded) override;
  std::unique_ptr<FileChange> create(const std::string& path) override;
};

}  // namespace bazi
