/*
 * Implements the three edit steps and the undo and redo stacks. Each step keeps what it needs to
 * write its change both ways. AddStep remembers the origin the writer returned and, once undone,
 * the table number it held. RemoveStep groups its records by file and notes each record's table
 * number as it goes. EditHistory moves steps between done_ and undone_. After a throw on redo, a
 * step is kept only while empty() is false; a step that throws on undo is dropped.
 */
#include "workbench/edit_history.h"

#include <algorithm>

namespace bazi {

// origin_ holds only the file until the first redo stores the origin the writer returns.
AddStep::AddStep(uint32_t file, ChartRecord record, BirthDetails details)
    : record_(std::move(record)), details_(std::move(details)), origin_{file, 0} {}

// Done again, the record goes back to the row and the place it had.
void AddStep::redo(RecordWriter& writer) {
  // The returned origin replaces origin_, so the next undo removes the row actually written.
  origin_ = writer.writeAdded(origin_.file, {{record_, {at_, origin_.row}, details_}}).front();
}

void AddStep::undo(RecordWriter& writer) {
  // Kept so the next redo puts the record back at this number.
  at_ = writer.writeRemoved(origin_.file, {origin_}).front();
}

StepSummary AddStep::summary() const {
  return {StepSummary::Kind::Add, record_[0], 1, origin_.file};
}

ReplaceStep::ReplaceStep(const RecordOrigin& origin, Version before, Version after)
    : origin_(origin), before_(std::move(before)), after_(std::move(after)) {}

void ReplaceStep::redo(RecordWriter& writer) {
  writer.writeReplaced(origin_, after_.record, after_.details);
}

void ReplaceStep::undo(RecordWriter& writer) {
  writer.writeReplaced(origin_, before_.record, before_.details);
}

StepSummary ReplaceStep::summary() const {
  return {StepSummary::Kind::Edit, after_.record[0], 1, origin_.file};
}

// Files keep the order of their first mention, and records keep their input order within a file.
RemoveStep::RemoveStep(std::vector<Removed> records) {
  for (Removed& removed : records) {
    auto group = std::find_if(files_.begin(), files_.end(), [&](const std::vector<Removed>& g) {
      return g.front().origin.file == removed.origin.file;
    });
    // A new group gets its record at once, so every group's front() is valid.
    if (group == files_.end()) group = files_.insert(files_.end(), std::vector<Removed>{});
    group->push_back(std::move(removed));
  }
}

// A file that refuses ends the step there: the files before it keep the removal.
void RemoveStep::redo(RecordWriter& writer) {
  for (size_t g = 0; g < files_.size(); ++g) {
    std::vector<Removed>& group = files_[g];
    std::vector<RecordOrigin> origins;
    origins.reserve(group.size());
    for (const Removed& removed : group) origins.push_back(removed.origin);
    try {
      const std::vector<size_t> numbers = writer.writeRemoved(group.front().origin.file, origins);
      // numbers[k] belongs to origins[k], which is group[k].
      for (size_t k = 0; k < group.size(); ++k) group[k].at = numbers[k];
    } catch (const EditError&) {
      // Only the groups that were written remain; if the first file refuses, files_ is empty and
      // the history drops the step.
      files_.resize(g);
      throw;
    }
  }
}

// The files in the reverse order of their removal, each file's records in
// ascending order of their places: each place is then the one it had.
void RemoveStep::undo(RecordWriter& writer) {
  for (auto group = files_.rbegin(); group != files_.rend(); ++group) {
    // Sorting a copy leaves the stored order as redo built it.
    std::vector<Removed> ordered = *group;
    // Example: A B C D E with C (3) and E (5) removed leaves A B D. Inserting at 3 and then at 5
    // rebuilds A B C D E; inserting 5 first would exceed the three rows.
    std::sort(ordered.begin(), ordered.end(),
              [](const Removed& a, const Removed& b) { return a.at < b.at; });
    std::vector<PlacedRecord> placed;
    placed.reserve(ordered.size());
    for (const Removed& removed : ordered) {
      placed.push_back({removed.record, {removed.at, removed.origin.row}, removed.details});
    }
    writer.writeAdded(ordered.front().origin.file, placed);
  }
}

StepSummary RemoveStep::summary() const {
  size_t records = 0;
  for (const std::vector<Removed>& group : files_) records += group.size();
  // An empty step reports no name and zero records.
  if (files_.empty()) return {StepSummary::Kind::Remove, {}, 0, 0};
  const Removed& first = files_.front().front();
  return {StepSummary::Kind::Remove, first.record[0], records, first.origin.file};
}

void EditHistory::run(std::unique_ptr<EditStep> step, RecordWriter& writer) {
  // A new step makes the undone steps unreachable, so they are discarded.
  undone_.clear();
  redoKeeping(std::move(step), writer);
}

void EditHistory::redoKeeping(std::unique_ptr<EditStep> step, RecordWriter& writer) {
  try {
    step->redo(writer);
  } catch (const EditError&) {
    // A step that wrote part of its change stays undoable, and its empty() decides this.
    if (!step->empty()) done_.push_back(std::move(step));
    throw;
  }
  done_.push_back(std::move(step));
}

void EditHistory::undo(RecordWriter& writer) {
  if (done_.empty()) return;
  std::unique_ptr<EditStep> step = std::move(done_.back());
  done_.pop_back();
  step->undo(writer);  // a refusal drops the step
  undone_.push_back(std::move(step));
}

void EditHistory::redo(RecordWriter& writer) {
  if (undone_.empty()) return;
  std::unique_ptr<EditStep> step = std::move(undone_.back());
  undone_.pop_back();
  // Unlike run, this keeps the remaining undone steps.
  redoKeeping(std::move(step), writer);
}

void EditHistory::clear() {
  done_.clear();
  undone_.clear();
}

std::optional<StepSummary> EditHistory::undoSummary() const {
  if (done_.empty()) return std::nullopt;
  return done_.back()->summary();
}

std::optional<StepSummary> EditHistory::redoSummary() const {
  if (undone_.empty()) return std::nullopt;
  return undone_.back()->summary();
}

}  // namespace bazi
