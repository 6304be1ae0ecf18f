/*
 * Asks the chooser for database files, empties the table, the collection and the file list, then
 * reads each path through readDatabase. readDatabase opens the file with the reader, adds it to
 * the collection and hands rows from a reading thread to a storing one. What could not be read,
 * and what was recovered, gathers in FileNotes and reaches the warnings port once, after every
 * file. ProgressReport keeps one LoadCount and tells the optional progress port before the first
 * file, every kLoadProgressStep records of a file, and after each file.
 */
#include "records/load.h"

#include <filesystem>

#include "records/row_hand_off.h"
#include "shell/freed_memory.h"
#include "text/gbk_codec.h"

namespace bazi {
const std::string_view kReadInPartMark = "（未读完）";
const std::string_view kReadOnlyMark = "（只读）";

namespace {

// Narrowed to char, so on POSIX systems it is '/'.
constexpr char kSeparator = std::filesystem::path::preferred_separator;

// Counts how far the load has come and tells the progress port, if any.
class ProgressReport {
 public:
  ProgressReport(LoadProgress* port, size_t files) : port_(port) { count_.filesTotal = files; }
  void start() const { tell(); }
  void fileOpened(size_t records) {
    count_.fileRecordCount = records;
    count_.fileRecordsRead = 0;
  }
  void recordRead() {
    ++count_.recordsRead;
    // The per-file count restarts in fileOpened: a file of 5000 records tells once mid-file, at
    // 4096, then fileDone tells again.
    if (++count_.fileRecordsRead % kLoadProgressStep == 0) tell();
  }
  void fileDone() {
    ++count_.filesDone;
    count_.fileRecordsRead = 0;
    count_.fileRecordCount = 0;
    tell();
  }

 private:
  void tell() const {
    if (port_ != nullptr) port_->progress(count_);
  }

  LoadProgress* port_;
  LoadCount count_;
};

// What the engine said of the files it could not read, or recovered first.
struct FileNotes {
  std::vector<UnreadFile> notRead;
  std::vector<RecoveredFile> recovered;
};

// False when the file gave nothing.

bool readDatabase(const std::string& path, const LoadTarget& target, LoadPorts& ports,
                  ProgressReport& report, size_t& total, FileNotes& notes) {
  std::vector<UnreadFile>& notRead = notes.notRead;
  const bool opened = ports.reader.open(path, kAccessPassword);
  if (!opened) {
    notRead.push_back({path, ports.reader.lastReason(), ports.reader.lastDetail()});
    return false;
  }
  // Asked right after open, since it describes the latest open only.
  if (const RecoveredFile recovered = ports.reader.recovered(); recovered.any()) {
    notes.recovered.push_back(recovered);
  }
  const size_t count = ports.reader.recordCount();
  const uint32_t file = target.collection.addFile(
      {path, ports.reader.openedVersion(), true, ports.reader.openedReadOnly()});
  bool everyRowKnown = true;
  total += count;
  report.fileOpened(count);
  // A load whose files are all empty leaves the titles unwritten, as resetTable cleared them.
  if (count > 0) target.records.writeTitles();
  // The file is read and its texts converted on a thread of its own while
  // this one stores the records: neither waits for the other's work. The
  // collection's origins are the reading thread's; the records, this one's.
  const auto read = [&](const RowPut& put) {
    RecordFields fields;
    for (size_t j = 1; j <= count; ++j) {
      ports.reader.goToRecord(j);
      for (int k = 1; k <= kFieldCount; ++k) fields[k - 1] = ports.reader.readField(k);
      // Handed over before the next goToRecord, while the views readField returned stay valid.
      put(fields);
      const int64_t row = ports.reader.currentRow();
      everyRowKnown = everyRowKnown && row != 0;
      target.collection.append({file, row});
    }
  };
  const auto store = [&](const RecordFields& fields) {
    target.records.appendRecord(fields);
    report.recordRead();
  };
  handRowsOver(read, store, [](size_t) {});
  for (auto& [row, details] : ports.reader.readDetails()) {
    target.collection.setDetails({file, row}, normalizedDetails(std::move(details)));
  }
  const bool failed = ports.reader.readFailed();
  // A file that stopped early is still listed, because true is returned below.
  if (failed || !everyRowKnown) target.collection.markNotReadWhole(file);
  if (failed) {
    notRead.push_back({path, UnreadReason::StoppedEarly, "stopped early: the file is damaged"});
  }
  return true;
}

}  // namespace

std::string recordsFolder(const std::string& programFolder) {
  return programFolder + kSeparator + reinterpret_cast<const char*>(u8"记录") + kSeparator;
}

std::string treeTextOf(const std::string& path) {
  const size_t cut = path.find_last_of(kSeparator);
  // The name is converted before the cut: "/a/张三.edb" keeps "张三", and a name shorter than four
  // bytes becomes empty.
  std::string name = gbk::fromUtf8(cut == std::string::npos ? path : path.substr(cut + 1));
  name.resize(name.size() >= 4 ? name.size() - 4 : 0);
  return name;
}

LoadSummary loadRecords(const LoadTarget& target, LoadPorts& ports) {
  const std::vector<std::string> paths =
      ports.chooser.chooseFiles(kDatabaseFilter, recordsFolder(ports.folder.recordsHome()));
  if (paths.empty()) return {};
  target.records.resetTable();
  target.collection.clear();
  ports.fileList.removeAllItems();
  size_t total = 0;
  FileNotes notes;
  const std::vector<UnreadFile>& notRead = notes.notRead;
  ProgressReport report(ports.progress, paths.size());
  report.start();
  for (const std::string& path : paths) {
    if (readDatabase(path, target, ports, report, total, notes)) {
      // A successful readDatabase pushes this path to notRead only when reading stopped early, so
      // a last entry with this path marks the file as read in part.
      const bool whole = notRead.empty() || notRead.back().path != path;
      std::string text = treeTextOf(path);
      if (!whole) text += kReadInPartMark;
      // Asked before close below, since it describes the current database.
      if (ports.reader.openedReadOnly()) text += kReadOnlyMark;
      ports.fileList.addTopLevelItem(text);
    }
    // Called for every path, including those whose open failed.
    ports.reader.close(path);
    report.fileDone();
  }
  ports.reader.closeAll();
  // The reading threads' batches and the files' caches are gone for good.
  releaseFreedMemory();
  target.records.applyColumnWidths();
  if (!notes.recovered.empty()) ports.warnings.filesRecovered(notes.recovered);
  if (!notRead.empty()) ports.warnings.filesNotRead(notRead);
  // total sums each file's recordCount, including the records of files that stopped early.
  return {true, total};
}

}  // namespace bazi
