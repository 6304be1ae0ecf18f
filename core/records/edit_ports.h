#pragma once
// What the window's changes to its collection need of the database engine:
// one change of one chart database file as one transaction that lands whole
// or not at all. The window implements it with the real engine (db/); tests
// pass fakes. Texts are GBK, paths native.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "records/birth_details.h"
#include "records/chart_record.h"
#include "records/collection.h"

namespace bazi {

using RecordFields = std::array<std::string_view, kFieldCount>;

// Why a change did not land. Every one leaves the file as it was.
enum class EditProblem {
  NotReadWhole,      // the window did not read every record of the file
  LoadedTwice,       // the file is loaded more than once
  Missing,           // the file is gone
  AlreadyExists,     // a new collection's name is taken
  ReadOnlyFile,      // no permission to write the file
  ReadOnlyFolder,    // no permission to create the journal beside it
  ReadOnlyMedia,     // on a file system mounted read-only
  NotChartDatabase,  // not one of our chart files (or a wrong password, an unknown version)
  InUse,             // another program has it open for writing (locked, or its log present)
  ChangedOnDisk,     // changed by another program since the window read it
  RecordChanged,     // the stored row is gone or no longer holds what the window shows
  DiskFull,          // no room for the change
  LeftoverFiles,     // a journal or log of a file that is gone lies beside a new file's name
  Failed,            // any other failure of the engine or the system
};

// What the engine found, where the problem alone does not say it: for the
// window to word in the user's language (the detail says it in English, for
// the command line).
enum class EditCause {
  None,
  NotAFile,        // a folder or a device
  NotADatabase,    // not a database file at all
  Damaged,         // a database file, damaged or cut off
  OtherDatabase,   // a database of another kind
  UnknownVersion,  // a chart database of a later format
  NoPassword,      // a chart database without its password record
  WrongPassword,
  FewColumns,   // its chart table has `number` columns, fewer than 26
  Journal,      // LeftoverFiles: the leftover is a rollback journal (NAME-journal)
  Log,          // LeftoverFiles: the leftover is a write-ahead log (NAME-wal, NAME-shm)
  JournalLeft,  // the change failed and the file could not be rolled back yet:
                // its journal is left, and the next open rolls the change back
  Unsynced,     // the new file is in place, but its folder could not be synced:
                // a power loss may still take it back
  System,       // the system refused: `number` is the errno
  Engine,       // the database engine failed: `number` is SQLite's result code
};

class EditError : public std::runtime_error {
 public:
  EditError(EditProblem problem, const std::string& detail, EditCause cause = EditCause::None,
            int64_t number = 0)
      : std::runtime_error(detail), problem_(problem), cause_(cause), number_(number) {}
  EditProblem problem() const { return problem_; }
  EditCause cause() const { return cause_; }
  int64_t number() const { return number_; }

 private:
  EditProblem problem_;
  EditCause cause_;
  int64_t number_;
};

// One open transaction on one file. Nothing it does is seen by anyone until
// commit; destroyed without commit, it rolls back.
class FileChange {
 public:
  virtual ~FileChange() = default;
  // Stores a new record; `row` asks for that row number (to put back a
  // removed record where it was), 0 lets the file choose. Returns the row.
  virtual int64_t insert(const RecordFields& fields, int64_t row) = 0;
  // The same for a record already in the file's own encoding (UTF-8), as an
  // imported spreadsheet gives it; the file chooses the row.
  virtual int64_t insertStored(const RecordFields& utf8Fields) = 0;
  // Replaces the record of `row`, which must still hold `expected`.
  virtual void update(int64_t row, const RecordFields& expected, const RecordFields& fields) = 0;
  // Removes the record of `row`, which must still hold `expected`, with its
  // birth details.
  virtual void remove(int64_t row, const RecordFields& expected) = 0;
  // Stores the birth details (GBK, as normalizedDetails leaves them) of the
  // record of `row`, replacing those it had; details with nothing known
  // remove them. The file's details table is made with the first details it
  // keeps, in this transaction.
  virtual void setDetails(int64_t row, const BirthDetails& details) = 0;
  // Makes the change permanent and returns the file's new state.
  virtual FileVersion commit() = 0;
};

class ChartFileEditor {
 public:
  virtual ~ChartFileEditor() = default;
  // Opens `path` for one change, after checking everything that could make
  // it fail before anything is written: that the file can be written, is a
  // chart database of ours, is not in use, and is still in state `loaded`.
  // Throws EditError.
  virtual std::unique_ptr<FileChange> begin(const std::string& path, const FileVersion& loaded) = 0;
  // Starts a new chart database for `path`, which must not exist yet; it
  // appears there, with the records inserted, only when committed. Throws
  // EditError.
  virtual std::unique_ptr<FileChange> create(const std::string& path) = 0;
};

}  // namespace bazi
