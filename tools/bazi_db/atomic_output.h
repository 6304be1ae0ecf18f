#pragma once
// An output file that appears complete or not at all: everything is written to
// a temporary file beside the target (db/temporary_file.h), which is synced
// and renamed over it at the end, and the folder synced after the rename.
// A file it replaces keeps its permissions; one marked read-only is refused.

#include <optional>
#include <string>

#include "file_system.h"
#include "removal_on_signal.h"
#include "temporary_file.h"

namespace bazi::tools {

class AtomicOutput {
 public:
  // Creates the temporary file. Refuses (throws std::runtime_error) when the
  // target exists and `overwrite` is false, when it is a folder, or when it
  // is marked read-only.
  AtomicOutput(std::string target, bool overwrite, db::FileSystem& files = db::systemFiles());
  // Removes the temporary file unless committed.
  ~AtomicOutput() = default;
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  const std::string& tempPath() const { return temp_->path(); }
  // Writes bytes at the end of the temporary file. Throws on failure.
  void write(std::string_view bytes);
  // Flushes the temporary file to disk and puts it in place of the target.
  void commit();

 private:
  std::string target_;
  bool overwrite_;
  db::FileSystem& files_;
  std::optional<db::TemporaryFile> temp_;
  std::optional<RemovalOnSignal> removalOnSignal_;  // of the temporary file, until it is in place
};

// True when both paths name the same existing file.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace bazi::tools
