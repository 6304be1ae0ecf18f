#pragma once
// The window's changes to its collection: add, replace and remove one
// record, make a new collection file, and add the records of an import.
//
// Each writes the record's own file first, as one transaction, and changes
// the records table, the record origins and the chart index only once the
// file has the change. A change that fails throws EditError and leaves both
// the file and the workspace as they were. The results table is never
// touched.
//
// Used from the window's thread; nothing else may read the workspace while
// a change runs (the watcher is told first, to stop whatever does).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/chart_record.h"
#include "records/edit_ports.h"
#include "workspace/workspace.h"

namespace bazi {

// One change of the records table: a record inserted, replaced or removed,
// or `count` records appended at its end.
struct RecordsChange {
  enum class Kind { Inserted, Replaced, Removed, Appended };
  Kind kind;
  size_t record;  // the record's number in the table (Appended: the first of them)
  size_t count = 1;
};

// Told of every change of the records table, once its file has it.
class RecordsWatcher {
 public:
  virtual ~RecordsWatcher() = default;
  virtual void beforeChange(const RecordsChange& change) = 0;
  virtual void afterChange(const RecordsChange& change) = 0;
};

// Where an added record goes: its place in the table (0: at the end) and the
// row the file gives it (0: the file chooses). Undoing a removal puts the
// record back at both.
struct Placement {
  size_t at = 0;
  int64_t row = 0;
};

// Why file `file` of the collection cannot be written, if so.
void checkWritable(const Workspace& workspace, uint32_t file);

// Adds `record` to file `file`; returns its origin.
RecordOrigin addRecord(Workspace& workspace, ChartFileEditor& editor, uint32_t file,
                       const ChartRecord& record, Placement placement, RecordsWatcher& watcher,
                       const BirthDetails& details = {});

// A record to add, where it goes, and its birth details (none: nothing known).
struct PlacedRecord {
  ChartRecord record;
  Placement placement;
  BirthDetails details = {};
};

// Adds `records` to file `file` in one transaction; returns their origins,
// in the order given. They join the table one after the other, each at its
// place, so records put back in ascending order of their places stand where
// they stood.
std::vector<RecordOrigin> addRecords(Workspace& workspace, ChartFileEditor& editor, uint32_t file,
                                     const std::vector<PlacedRecord>& records,
                                     RecordsWatcher& watcher);

// Replaces the record stored at `origin` (which the table holds) by `record`,
// and its birth details by `details` when given, in the same transaction.
void replaceRecord(Workspace& workspace, ChartFileEditor& editor, const RecordOrigin& origin,
                   const ChartRecord& record, RecordsWatcher& watcher,
                   const BirthDetails* details = nullptr);

// Removes the record stored at `origin`; returns the number it had in the table.
size_t removeRecord(Workspace& workspace, ChartFileEditor& editor, const RecordOrigin& origin,
                    RecordsWatcher& watcher);

// Removes the records stored at `origins`, all of file `file`, in one
// transaction; returns the number each had in the table, in the order given.
// The watcher hears of each removal on its own, the last record first.
std::vector<size_t> removeRecords(Workspace& workspace, ChartFileEditor& editor, uint32_t file,
                                  const std::vector<RecordOrigin>& origins,
                                  RecordsWatcher& watcher);

// Makes a new, empty collection file at `path` and lists it among the
// loaded files; returns its number.
uint32_t createCollection(Workspace& workspace, ChartFileEditor& editor, const std::string& path);

// Lists a file just written whole (a new collection made by an import) among
// the loaded files, with no records yet; returns its number.
uint32_t attachCollection(Workspace& workspace, const std::string& path,
                          const FileVersion& version);

// Appends the records of `staged`, just committed to file `file` with the
// stored rows `rows`, to the end of the table without copying them.
void appendCommitted(Workspace& workspace, uint32_t file, const ChartTable& staged,
                     const std::vector<int64_t>& rows, const FileVersion& version,
                     RecordsWatcher& watcher);

}  // namespace bazi
