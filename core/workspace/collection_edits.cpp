/*
 * Applies each change of the collection in two phases: first the file is changed through a
 * FileChange from the ChartFileEditor and committed, then the workspace follows, with its records
 * table, its chart index and the collection's origins, versions and birth details. A file that
 * refuses throws before the workspace is touched, so a failed change leaves both as they were.
 * Each change of the table is wrapped in a ChangeScope, so the watcher hears beforeChange and
 * afterChange around it. Record numbers are 1-based, and count + 1 names the place after the last
 * record.
 */
#include "workspace/collection_edits.h"

#include <algorithm>
#include <numeric>

namespace bazi {
namespace {

// Copies all kFieldCount fields into the form that the file change and the table take.
RecordFields fieldsOf(const ChartRecord& record) {
  RecordFields fields;
  for (int k = 0; k < kFieldCount; ++k) fields[k] = record[k];
  return fields;
}

RecordFields fieldsOf(RecordView record) {
  RecordFields fields;
  for (int k = 0; k < kFieldCount; ++k) fields[k] = record.field(k);
  return fields;
}

// Tells the watcher around a change of the table.
class ChangeScope {
 public:
  // The destructor tells afterChange even when the body throws, so every beforeChange is matched.
  ChangeScope(RecordsWatcher& watcher, RecordsChange change) : watcher_(watcher), change_(change) {
    watcher_.beforeChange(change_);
  }
  ~ChangeScope() { watcher_.afterChange(change_); }
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;

 private:
  RecordsWatcher& watcher_;
  RecordsChange change_;
};

// Throws RecordChanged when the collection no longer lists the origin; callers look this up before
// opening the file.
size_t recordAt(const Workspace& workspace, const RecordOrigin& origin) {
  const std::optional<size_t> number = workspace.collection.recordWith(origin);
  if (!number) {
    throw EditError(EditProblem::RecordChanged, "the record is no longer in the records table");
  }
  return *number;
}

// Opens the change against the path and the version held for the file, after the standing check
// has thrown for a file that may not be written.
std::unique_ptr<FileChange> beginChange(Workspace& workspace, ChartFileEditor& editor,
                                        uint32_t file) {
  checkWritable(workspace, file);
  const CollectionFile& entry = workspace.collection.file(file);
  return editor.begin(entry.path, entry.version);
}

}  // namespace

void checkWritable(const Workspace& workspace, uint32_t file) {
  switch (workspace.collection.standing(file)) {
    case FileStanding::Writable:
      return;
    case FileStanding::NotReadWhole:
      throw EditError(EditProblem::NotReadWhole, workspace.collection.file(file).path);
    case FileStanding::LoadedTwice:
      throw EditError(EditProblem::LoadedTwice, workspace.collection.file(file).path);
    case FileStanding::ReadOnly:
      throw EditError(EditProblem::ReadOnlyFile, workspace.collection.file(file).path);
  }
}

RecordOrigin addRecord(Workspace& workspace, ChartFileEditor& editor, uint32_t file,
                       const ChartRecord& record, Placement placement, RecordsWatcher& watcher,
                       const BirthDetails& details) {
  // A one-record addRecords; its only origin is the result.
  return addRecords(workspace, editor, file, {{record, placement, details}}, watcher).front();
}

std::vector<RecordOrigin> addRecords(Workspace& workspace, ChartFileEditor& editor, uint32_t file,
                                     const std::vector<PlacedRecord>& records,
                                     RecordsWatcher& watcher) {
  std::vector<RecordFields> fields;
  fields.reserve(records.size());
  for (const PlacedRecord& placed : records) fields.push_back(fieldsOf(placed.record));
  std::vector<RecordOrigin> origins;
  // Every row is inserted and committed before any record joins the table, so a refusal here
  // leaves the workspace unchanged.
  const std::unique_ptr<FileChange> change = beginChange(workspace, editor, file);
  for (size_t k = 0; k < records.size(); ++k) {
    origins.push_back({file, change->insert(fields[k], records[k].placement.row)});
    if (hasDetails(records[k].details)) change->setDetails(origins.back().row, records[k].details);
  }
  const FileVersion version = change->commit();

  // The version is stored so the next change of this file begins from the committed one.
  workspace.collection.setVersion(file, version);
  for (size_t k = 0; k < records.size(); ++k) {
    // The count is read again for each record, since the one before it grew the table.
    const size_t count = workspace.records.recordCount();
    const size_t wanted = records[k].placement.at;
    // Example: with 10 records, wanted 0 or 12 gives 11 (an append) and wanted 5 gives 5.
    const size_t at = wanted == 0 || wanted > count + 1 ? count + 1 : wanted;
    const ChangeScope scope(watcher, {RecordsChange::Kind::Inserted, at});
    // Titles are written before the first record goes into a table that has none.
    if (!workspace.records.hasTitles()) workspace.records.writeTitles();
    if (at == count + 1) {
      // An append: the index takes it with its next update, as after a load.
      workspace.records.appendRecord(fields[k]);
      workspace.index.update(workspace.records);
    } else {
      workspace.records.insertRecord(at, fields[k]);
      workspace.index.recordInserted(workspace.records, at);
    }
    workspace.collection.insert(at, origins[k]);
    workspace.collection.setDetails(origins[k], records[k].details);
  }
  return origins;
}

void replaceRecord(Workspace& workspace, ChartFileEditor& editor, const RecordOrigin& origin,
                   const ChartRecord& record, RecordsWatcher& watcher,
                   const BirthDetails* details) {
  // The number is found before the file is opened, so a vanished record throws with nothing
  // written.
  const size_t number = recordAt(workspace, origin);
  const RecordFields fields = fieldsOf(record);
  const std::unique_ptr<FileChange> change = beginChange(workspace, editor, origin.file);
  change->update(origin.row, fieldsOf(workspace.records.recordAt(number)), fields);
  const BirthDetails* had = workspace.collection.detailsOf(number);
  // Null details keep what the record has; otherwise a change is only when they differ from those
  // held, or, when none are held, when the new ones are not empty.
  const bool detailsChange = details && (had ? *had != *details : hasDetails(*details));
  if (detailsChange) change->setDetails(origin.row, *details);
  const FileVersion version = change->commit();

  // The scope opens only after the commit, so the watcher hears only a change that landed.
  const ChangeScope scope(watcher, {RecordsChange::Kind::Replaced, number});
  workspace.collection.setVersion(origin.file, version);
  workspace.records.replaceRecord(number, fields);
  workspace.index.recordReplaced(workspace.records, number);
  if (detailsChange) workspace.collection.setDetails(origin, *details);
}

size_t removeRecord(Workspace& workspace, ChartFileEditor& editor, const RecordOrigin& origin,
                    RecordsWatcher& watcher) {
  return removeRecords(workspace, editor, origin.file, {origin}, watcher).front();
}

// The records go from the last to the first, so each leaves the table under
// the number it had before any of them went.
std::vector<size_t> removeRecords(Workspace& workspace, ChartFileEditor& editor, uint32_t file,
                                  const std::vector<RecordOrigin>& origins,
                                  RecordsWatcher& watcher) {
  std::vector<size_t> numbers;
  // Every origin is checked and numbered before the file is opened; one from another file throws
  // with nothing written.
  for (const RecordOrigin& origin : origins) {
    if (origin.file != file) {
      throw EditError(EditProblem::RecordChanged, "the record is not stored in that file");
    }
    numbers.push_back(recordAt(workspace, origin));
  }
  const std::unique_ptr<FileChange> change = beginChange(workspace, editor, file);
  for (size_t k = 0; k < origins.size(); ++k) {
    change->remove(origins[k].row, fieldsOf(workspace.records.recordAt(numbers[k])));
  }
  const FileVersion version = change->commit();

  workspace.collection.setVersion(file, version);
  std::vector<size_t> lastFirst = numbers;
  // Example: numbers 3, 7, 5 are removed as 7, 5, 3, so removing 7 leaves 3 and 5 where they were;
  // the result keeps the order given.
  std::sort(lastFirst.rbegin(), lastFirst.rend());
  for (const size_t number : lastFirst) {
    const ChangeScope scope(watcher, {RecordsChange::Kind::Removed, number});
    workspace.records.removeRecord(number);
    workspace.index.recordRemoved(workspace.records, number);
    workspace.collection.remove(number);
  }
  return numbers;
}

uint32_t createCollection(Workspace& workspace, ChartFileEditor& editor, const std::string& path) {
  const std::unique_ptr<FileChange> change = editor.create(path);
  // The empty file is committed first, and its version is what the new entry holds.
  return attachCollection(workspace, path, change->commit());
}

uint32_t attachCollection(Workspace& workspace, const std::string& path,
                          const FileVersion& version) {
  return workspace.collection.addFile({path, version, true});
}

void appendCommitted(Workspace& workspace, uint32_t file, const ChartTable& staged,
                     const std::vector<int64_t>& rows, const FileVersion& version,
                     RecordsWatcher& watcher) {
  // One Appended change covers every staged record, starting after the last record now in the
  // table.
  const size_t first = workspace.records.recordCount() + 1;
  const ChangeScope scope(watcher, {RecordsChange::Kind::Appended, first, staged.recordCount()});
  workspace.collection.setVersion(file, version);
  // An empty stage leaves a table without titles as it is.
  if (staged.recordCount() > 0 && !workspace.records.hasTitles()) workspace.records.writeTitles();
  std::vector<size_t> numbers(staged.recordCount());
  // The staged records are named by their own numbers, 1 to n, in order.
  std::iota(numbers.begin(), numbers.end(), size_t{1});
  workspace.records.appendShared(staged, numbers);
  // Each committed row becomes an origin of the file, appended in the order given.
  for (const int64_t row : rows) workspace.collection.append({file, row});
  // The index takes the whole append in one update.
  workspace.index.update(workspace.records);
}

}  // namespace bazi
