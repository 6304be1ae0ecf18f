#pragma once
// What the load needs of the platform. The window implements these with Qt and
// the real database engine; tests pass fakes.
//
// The ports are called on the thread of the load, one call at a time.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/birth_details.h"
#include "records/collection.h"

namespace bazi {

// Paths are native file-system strings (UTF-8 here); texts are GBK.

class ProgramFolder {
 public:
  virtual ~ProgramFolder() = default;
  // The folder of the running program, without a trailing separator.
  virtual std::string programFolder() = 0;
  // The folder holding 记录, where the open dialog starts: the program's
  // folder, unless an installed program keeps 记录 in the user's data folder
  // (records_home.h).
  virtual std::string recordsHome() { return programFolder(); }
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Multi-file open dialog. `filter` is "(*.edb)|*.edb". Returns the chosen
  // paths in the dialog's order; empty when cancelled.
  virtual std::vector<std::string> chooseFiles(std::string_view filter,
                                               const std::string& initialFolder) = 0;
};

// Files already chosen (by the user a moment before, or a collection's own
// to load again), answered as the dialog would answer.
class ChosenFiles : public FileChooser {
 public:
  explicit ChosenFiles(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  std::vector<std::string> chooseFiles(std::string_view /*filter*/,
                                       const std::string& /*initialFolder*/) override {
    return paths_;
  }

 private:
  std::vector<std::string> paths_;
};

// Why a chosen file gave no charts, or not all of its charts.
enum class UnreadReason {
  Unreadable,         // the system refused to read it
  Missing,            // there is no such file
  NotAFile,           // a folder or a device
  Empty,              // a file of no bytes
  NotADatabase,       // not a database file at all
  Damaged,            // a database file, damaged or cut off
  InUse,              // another program is writing it
  Unfinished,         // a program stopped half-way through a change: its journal or log is left
  NotAChartDatabase,  // a database of another kind
  UnknownVersion,     // a chart database of a later format
  WrongPassword,
  StoppedEarly,  // opened, but it turned out damaged while its charts were read
};

struct UnreadFile {
  std::string path;
  UnreadReason reason = UnreadReason::Unreadable;
  std::string detail;  // the engine's own words, one line of UTF-8 (English)
};

// What the engine recovered of a chosen file before it read it: a change a
// killed program left unfinished was rolled back, or the write-ahead log it
// left was applied, as SQLite does for any program that opens the file.
struct RecoveredFile {
  std::string path;
  bool rolledBack = false;
  bool logApplied = false;

  bool any() const { return rolledBack || logApplied; }
};

// The record database engine, one current database at a time.
class ChartDatabaseReader {
 public:
  virtual ~ChartDatabaseReader() = default;
  // Opens `path` as the current database. False when it cannot be read; the
  // record count is then 0.
  virtual bool open(const std::string& path, std::string_view password) = 0;
  // Why the latest open failed.
  virtual UnreadReason lastReason() const { return UnreadReason::Unreadable; }
  virtual std::string lastDetail() const { return {}; }
  virtual size_t recordCount() = 0;
  // 1-based.
  virtual void goToRecord(size_t n) = 0;
  // Field k (1-based) of the current record as GBK text; empty when absent.
  // The view stays valid until the next goToRecord, close or closeAll, so the
  // 26 fields of a record can be read and then stored in one go.
  virtual std::string_view readField(int k) = 0;
  // True when reading the current database stopped early because the file
  // turned out damaged; the records from there on read as empty.
  virtual bool readFailed() const { return false; }
  // The stored row of the current record, as the file numbers it; 0 when the
  // engine does not say (its records can then not be written back).
  virtual int64_t currentRow() { return 0; }
  // True when the current database may not be written: it is marked
  // read-only, its folder takes no journal beside it, or it is on read-only
  // media.
  virtual bool openedReadOnly() const { return false; }
  // The state the current database was read in; unknown when the engine does
  // not say.
  virtual FileVersion openedVersion() { return {}; }
  // The birth details the current database keeps, each with the stored row
  // of its record (as currentRow numbers it), in no particular order; none
  // for a file without them or an engine that keeps none.
  virtual std::vector<std::pair<int64_t, BirthDetails>> readDetails() { return {}; }
  // What the latest open recovered of the file before reading it; nothing
  // when the engine does not recover files.
  virtual RecoveredFile recovered() const { return {}; }
  virtual void close(const std::string& path) = 0;
  virtual void closeAll() = 0;
};

// The tree view 树型框1 listing the files of the last load: the files that
// were read, and those read in part (marked), never those that gave nothing.
class FileListView {
 public:
  virtual ~FileListView() = default;
  virtual void removeAllItems() = 0;
  virtual void addTopLevelItem(std::string_view gbkText) = 0;
};

// Told once, after a load, which chosen files could not be read (or not to the
// end) and why, so the user does not take them for empty or complete
// collections.
class LoadWarnings {
 public:
  virtual ~LoadWarnings() = default;
  virtual void filesNotRead(const std::vector<UnreadFile>& files) = 0;
  // Told once, after a load, which files were recovered before they were
  // read, so that the user knows a program had stopped writing them.
  virtual void filesRecovered(const std::vector<RecoveredFile>& files) { (void)files; }
};

// How far a load has come.
struct LoadCount {
  size_t recordsRead = 0;      // records of this load in the table so far, every file
  size_t filesDone = 0;        // chosen files read through, readable or not
  size_t filesTotal = 0;       // files chosen
  size_t fileRecordsRead = 0;  // of the file being read; 0 between files
  size_t fileRecordCount = 0;  // the record count of the file being read; 0 between files

  bool operator==(const LoadCount&) const = default;
};

// Told how far a load has come, so the window can show a progress dialog.
// Called on the thread of the load, only when files were chosen: once before
// the first file, every few thousand records, and after each file.
class LoadProgress {
 public:
  virtual ~LoadProgress() = default;
  virtual void progress(const LoadCount& count) = 0;
};

struct LoadPorts {
  ProgramFolder& folder;
  FileChooser& chooser;
  ChartDatabaseReader& reader;
  FileListView& fileList;
  LoadWarnings& warnings;
  LoadProgress* progress = nullptr;  // optional
};

}  // namespace bazi
