#pragma once
// A chart file editor over files held in memory, for tests of the window's
// changes to its collection: rows by number, a change counter that each
// commit moves, and failures on request (at the commit, or at the Nth row an
// import stores).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "records/edit_ports.h"

namespace bazi::testing {

// Files in memory: rows by number; each commit moves the change counter.
class FakeEditor : public ChartFileEditor {
 public:
  struct File {
    std::map<int64_t, ChartRecord> rows;
    std::map<int64_t, BirthDetails> details;
    FileVersion version;
  };
  std::map<std::string, File> files;
  std::optional<EditProblem> failAtCommit;
  // The import's row (1-based) at which insertStored fails with DiskFull; 0: never.
  size_t failAtStoredRow = 0;
  int begun = 0;
  size_t stored = 0;

  class Change : public FileChange {
   public:
    Change(FakeEditor& editor, File& file)
        : editor_(editor), file_(file), draft_(file.rows), details_(file.details) {}
    int64_t insert(const RecordFields& fields, int64_t row) override {
      if (row == 0) row = draft_.empty() ? 1 : draft_.rbegin()->first + 1;
      ChartRecord& record = draft_[row];
      for (int k = 0; k < kFieldCount; ++k) record[k] = fields[k];
      return row;
    }
    int64_t insertStored(const RecordFields& fields) override {
      if (++editor_.stored == editor_.failAtStoredRow) {
        throw EditError(EditProblem::DiskFull, "database or disk is full");
      }
      return insert(fields, 0);
    }
    void update(int64_t row, const RecordFields&, const RecordFields& fields) override {
      for (int k = 0; k < kFieldCount; ++k) draft_.at(row)[k] = fields[k];
    }
    void remove(int64_t row, const RecordFields&) override {
      draft_.erase(row);
      details_.erase(row);
    }
    void setDetails(int64_t row, const BirthDetails& details) override {
      if (hasDetails(details)) {
        details_[row] = details;
      } else {
        details_.erase(row);
      }
    }
    FileVersion commit() override {
      if (editor_.failAtCommit) throw EditError(*editor_.failAtCommit, "refused");
      file_.rows = draft_;
      file_.details = details_;
      ++file_.version.changeCounter;
      return file_.version;
    }

   private:
    FakeEditor& editor_;
    File& file_;
    std::map<int64_t, ChartRecord> draft_;
    std::map<int64_t, BirthDetails> details_;
  };

  std::unique_ptr<FileChange> begin(const std::string& path, const FileVersion& loaded) override {
    ++begun;
    File& file = files.at(path);
    if (!(file.version == loaded)) throw EditError(EditProblem::ChangedOnDisk, path);
    return std::make_unique<Change>(*this, file);
  }
  std::unique_ptr<FileChange> create(const std::string& path) override {
    File& file = files[path];
    file.version.known = true;
    return std::make_unique<Change>(*this, file);
  }
};

}  // namespace bazi::testing
