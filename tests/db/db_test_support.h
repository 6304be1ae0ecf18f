#pragma once
// Temporary folders, chart database files and snapshots of a folder's files
// for the engine tests.

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "edb_editor.h"
#include "edb_engine.h"
#include "edb_writer.h"
#include "records/chart_record.h"
#include "records/load.h"
#include "text/gbk_codec.h"

namespace bazi::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bazi-db-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Record i of a test file: every field names its record and column.
inline ChartRecord numberedRecord(const std::string& tag, int i) {
  ChartRecord record;
  for (int k = 0; k < kFieldCount; ++k) {
    record[k] = tag + "-" + std::to_string(i) + "-" + std::to_string(k + 1);
  }
  return record;
}

// Writes a chart database of GBK records.
inline void writeChartFile(const std::string& path, const std::vector<ChartRecord>& records,
                           std::string_view password = kAccessPassword,
                           std::string_view salt = "00112233445566778899aabbccddeeff") {
  EdbWriter writer(path, password, salt);
  std::array<std::string, kFieldCount> utf8;
  std::array<std::string_view, kFieldCount> fields;
  for (const ChartRecord& record : records) {
    for (int k = 0; k < kFieldCount; ++k) {
      utf8[k] = gbk::toUtf8(record[k]);
      fields[k] = utf8[k];
    }
    writer.append(fields);
  }
  writer.commit();
}

inline std::vector<ChartRecord> numberedRecords(const std::string& tag, int count) {
  std::vector<ChartRecord> records;
  for (int i = 1; i <= count; ++i) records.push_back(numberedRecord(tag, i));
  return records;
}

// A file as the window's load reads it: records, stored rows and state.
// `recover` recovers what a killed program left, as the window does.
struct LoadedFile {
  bool opened = false;
  std::vector<ChartRecord> records;
  std::vector<int64_t> rows;
  FileVersion version;
  std::map<int64_t, BirthDetails> details;  // by row
};

inline LoadedFile readBack(const std::string& path, bool recover = false) {
  EdbReader reader;
  reader.setRollBackUnfinished(recover);
  LoadedFile file;
  file.opened = reader.open(path, kAccessPassword);
  file.version = reader.openedVersion();
  for (size_t n = 1; n <= reader.recordCount(); ++n) {
    reader.goToRecord(n);
    ChartRecord record;
    for (int k = 0; k < kFieldCount; ++k) record[k] = reader.readField(k + 1);
    file.records.push_back(record);
    file.rows.push_back(reader.currentRow());
  }
  for (auto& [row, details] : reader.readDetails()) file.details[row] = std::move(details);
  if (reader.readFailed()) file.opened = false;
  return file;
}

// Stores `details` for the records of `path` at their rows, in one change
// as the window writes it.
inline void storeDetails(const std::string& path, const std::map<int64_t, BirthDetails>& details) {
  EdbReader reader;
  if (!reader.open(path, kAccessPassword)) throw std::runtime_error(reader.lastError());
  const FileVersion version = reader.openedVersion();
  reader.closeAll();
  const std::unique_ptr<FileChange> change = EdbEditor().begin(path, version);
  for (const auto& [row, kept] : details) change->setDetails(row, kept);
  change->commit();
}

// SQLite's integrity check of the file alone, as it lies: a log beside it
// is no part of it.
inline std::string integrityOf(const std::string& path) {
  sqlite3* connection = nullptr;
  sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &connection,
                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr);
  std::string result = "no answer";
  if (sqlite3_step(check) == SQLITE_ROW) {
    result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  }
  sqlite3_finalize(check);
  sqlite3_close(connection);
  return result;
}

// Column k of the chart table, quoted for SQL: its title in UTF-8 (test
// sources hold GBK literals).
inline std::string column(int k) { return "\"" + gbk::toUtf8(ColumnTitles[k]) + "\""; }

// Runs SQL on a database through an ordinary read-write connection.
inline void runSql(const std::string& path, const std::string& sql) {
  sqlite3* connection = nullptr;
  sqlite3_open(path.c_str(), &connection);
  char* message = nullptr;
  const int rc = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message);
  const std::string error = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(connection);
  if (rc != SQLITE_OK) throw std::runtime_error("SQL failed: " + error + " in " + sql);
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file of a folder (not recursing) with its bytes and modification time,
// so a test can tell that nothing was changed, created or removed.
struct FileState {
  std::string bytes;
  long long mtimeNs = 0;
  bool operator==(const FileState&) const = default;
};
using FolderState = std::map<std::string, FileState>;

inline FolderState snapshot(const std::filesystem::path& folder) {
  FolderState state;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    struct stat info;
    ::stat(entry.path().c_str(), &info);
    FileState file;
    if (entry.is_regular_file()) file.bytes = readBytes(entry.path().string());
    file.mtimeNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    state[entry.path().filename().string()] = file;
  }
  return state;
}

// Another program with a chart database open: a child process that opens
// `path`, runs `sql` and holds the connection as it stands (its locks, its
// journal or log) until it is told to finish or is killed. Locks must be
// held by another process to be seen as another program's, and opening a
// file in this process (a snapshot of the folder) would drop them.
class OtherProgram {
 public:
  OtherProgram(const std::string& path, const std::string& sql) {
    int ready[2];
    int go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) throw std::runtime_error("pipe failed");
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      sqlite3* connection = nullptr;
      sqlite3_open(path.c_str(), &connection);
      sqlite3_busy_timeout(connection, 2000);
      const char answer =
          sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
      (void)!::write(ready[1], &answer, 1);
      // Told what to run last: the rest of its change ("COMMIT"), or nothing.
      std::string last;
      char c;
      while (::read(go[0], &c, 1) == 1 && c != '\n') last += c;
      const int rc = sqlite3_exec(connection, last.c_str(), nullptr, nullptr, nullptr);
      sqlite3_close(connection);
      ::_exit(rc == SQLITE_OK ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(go[0]);
    goFd_ = go[1];
    char answer = 'n';
    ranSql_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~OtherProgram() { kill(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool ranSql() const { return ranSql_; }

  // Runs `sql` and closes the connection; true when both went well.
  bool finish(const std::string& sql) {
    if (child_ <= 0) return false;
    const std::string line = sql + "\n";
    (void)!::write(goFd_, line.data(), line.size());
    int status = 0;
    ::waitpid(child_, &status, 0);
    child_ = -1;
    ::close(goFd_);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // Kills the program where it stands, as a crash or `kill -9` would.
  void kill() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
    ::close(goFd_);
  }

 private:
  pid_t child_ = -1;
  int goFd_ = -1;
  bool ranSql_ = false;
};

}  // namespace bazi::testing
