#pragma once
// The history of the window's changes to its collection, for 撤销 and 重做:
// records added, one record edited, records removed. Each step writes its
// files when done, undone and done again, each file in one transaction. A
// step whose file refuses leaves the history, so the history never claims a
// change the files do not hold; a removal from several files keeps, when a
// later file refuses, the files that took it.
//
// Used from the window's thread only.
//
// Usage:
//   EditHistory history;
//   history.run(std::make_unique<RemoveStep>(records), writer);  // throws EditError
//   if (history.canUndo()) history.undo(writer);

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/chart_record.h"
#include "records/collection.h"
#include "workspace/collection_edits.h"

namespace bazi {

// Writes the steps' changes to the files and the records table.
class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  // Each throws EditError and then changes nothing.
  virtual std::vector<RecordOrigin> writeAdded(uint32_t file,
                                               const std::vector<PlacedRecord>& records) = 0;
  virtual void writeReplaced(const RecordOrigin& origin, const ChartRecord& record,
                             const BirthDetails& details) = 0;
  // Returns the number each record had in the table.
  virtual std::vector<size_t> writeRemoved(uint32_t file,
                                           const std::vector<RecordOrigin>& origins) = 0;
};

// What a step changes, for the menu's words and the messages: its kind, the
// 姓名 (GBK) of its first record, how many records it changes and the file
// of the first.
struct StepSummary {
  enum class Kind { Add, Edit, Remove };
  Kind kind;
  std::string name;
  size_t records = 1;
  uint32_t file = 0;
  bool operator==(const StepSummary&) const = default;
};

class EditStep {
 public:
  virtual ~EditStep() = default;
  // Each throws EditError when a file refuses.
  virtual void redo(RecordWriter& writer) = 0;
  virtual void undo(RecordWriter& writer) = 0;
  virtual StepSummary summary() const = 0;
  // Nothing of the step is left to undo (a first file refused it).
  virtual bool empty() const { return false; }
};

// A record added to a file.
class AddStep : public EditStep {
 public:
  AddStep(uint32_t file, ChartRecord record, BirthDetails details = {});
  void redo(RecordWriter& writer) override;
  void undo(RecordWriter& writer) override;
  StepSummary summary() const override;
  const RecordOrigin& origin() const { return origin_; }

 private:
  ChartRecord record_;
  BirthDetails details_;
  RecordOrigin origin_;
  size_t at_ = 0;  // where it stood in the table when it was undone
};

// A record replaced, with its birth details.
class ReplaceStep : public EditStep {
 public:
  struct Version {
    ChartRecord record;
    BirthDetails details;
  };
  ReplaceStep(const RecordOrigin& origin, Version before, Version after);
  void redo(RecordWriter& writer) override;
  void undo(RecordWriter& writer) override;
  StepSummary summary() const override;

 private:
  RecordOrigin origin_;
  Version before_;
  Version after_;
};

// Records removed, file by file; undone, each goes back to its own row of
// its file and its place in the table.
class RemoveStep : public EditStep {
 public:
  struct Removed {
    RecordOrigin origin;
    ChartRecord record;
    size_t at = 0;  // its number in the table when it went
    BirthDetails details = {};
  };
  // `records` may come from several files; those of one file go in one transaction.
  explicit RemoveStep(std::vector<Removed> records);
  void redo(RecordWriter& writer) override;
  void undo(RecordWriter& writer) override;
  StepSummary summary() const override;
  bool empty() const override { return files_.empty(); }

 private:
  std::vector<std::vector<Removed>> files_;  // one group per file, in the order of first mention
};

class EditHistory {
 public:
  // Does `step` and keeps it for undo; the steps undone before are gone.
  // When the step throws, what of it landed is kept and the error passes on.
  void run(std::unique_ptr<EditStep> step, RecordWriter& writer);
  // Each throws EditError; the step that failed leaves the history.
  void undo(RecordWriter& writer);
  void redo(RecordWriter& writer);
  void clear();

  bool canUndo() const { return !done_.empty(); }
  bool canRedo() const { return !undone_.empty(); }
  std::optional<StepSummary> undoSummary() const;
  std::optional<StepSummary> redoSummary() const;

 private:
  void redoKeeping(std::unique_ptr<EditStep> step, RecordWriter& writer);

  std::vector<std::unique_ptr<EditStep>> done_;
  std::vector<std::unique_ptr<EditStep>> undone_;
};

}  // namespace bazi
