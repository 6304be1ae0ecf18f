#include "edb_editor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "chart_file_gate.h"
#include "edb_schema.h"
#include "edb_writer.h"
#include "field_text.h"
#include "file_placement.h"
#include "file_version.h"
#include "records/load.h"
#include "sqlite_file_check.h"
#include "sqlite_handle.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi {
namespace {

// A lock another program holds is waited for this long before the change is
// refused; the window waits with it.
constexpr int kBusyTimeoutMs = 500;

[[noreturn]] void refuse(EditProblem problem, const std::string& detail) {
  throw EditError(problem, shown::oneLine(detail));
}

EditProblem problemOf(int code) {
  switch (code & 0xFF) {
    case SQLITE_FULL:
      return EditProblem::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return EditProblem::InUse;
    case SQLITE_READONLY:
      return code == SQLITE_READONLY_DIRECTORY ? EditProblem::ReadOnlyFolder
                                               : EditProblem::ReadOnlyFile;
    case SQLITE_CONSTRAINT:
      return EditProblem::RecordChanged;
    default:
      return EditProblem::Failed;
  }
}

std::string folderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool onReadOnlyMedia(const std::string& path) {
  struct statvfs info;
  return ::statvfs(path.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

// A file or folder marked read-only is refused even where the user could
// write it anyway (as root does): the mark is the user's own wish.
bool markedReadOnly(const struct stat& info) { return (info.st_mode & 0222) == 0; }

// The journal of a change is made beside the file, so the folder must take
// new files too.
void checkFolder(const std::string& path) {
  const std::string folder = folderOf(path);
  if (onReadOnlyMedia(folder)) refuse(EditProblem::ReadOnlyMedia, folder);
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0 && markedReadOnly(info)) {
    refuse(EditProblem::ReadOnlyFolder, folder + ": the folder is marked read-only");
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    refuse(errno == EROFS ? EditProblem::ReadOnlyMedia : EditProblem::ReadOnlyFolder,
           folder + ": " + std::strerror(errno));
  }
}

void checkFile(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) refuse(EditProblem::Missing, path);
    refuse(EditProblem::Failed, path + ": " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) refuse(EditProblem::NotChartDatabase, "is not a regular file");
  if (onReadOnlyMedia(path)) refuse(EditProblem::ReadOnlyMedia, path);
  if (markedReadOnly(info)) refuse(EditProblem::ReadOnlyFile, "the file is marked read-only");
  if (::access(path.c_str(), W_OK) != 0) {
    refuse(errno == EROFS ? EditProblem::ReadOnlyMedia : EditProblem::ReadOnlyFile,
           std::strerror(errno));
  }
  checkFolder(path);
}

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

std::string quotedName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// The state of a file no connection of ours holds any more, read as the load
// reads it, in a read transaction of its own.
FileVersion settledVersion(const std::string& path, bool walMode) {
  sqlite3* raw = nullptr;
  const std::string uri = db::fileUri(path, walMode ? "mode=ro&immutable=1" : "mode=ro");
  const int rc =
      sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const db::Connection connection(raw);
  if (rc != SQLITE_OK) return {};
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  if (sqlite3_exec(raw, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    return {};
  }
  return db::versionOf(raw, path);
}

// The 26 GBK fields in the file's encoding.
class Utf8Fields {
 public:
  const RecordFields& of(const RecordFields& gbk) {
    for (int k = 0; k < kFieldCount; ++k) {
      texts_[k] = gbk::toUtf8(gbk[k]);
      views_[k] = texts_[k];
    }
    return views_;
  }

 private:
  std::array<std::string, kFieldCount> texts_;
  RecordFields views_;
};

// An empty field is stored as the empty text, not NULL, as bazi-db writes it.
void bindFields(sqlite3_stmt* statement, const RecordFields& utf8) {
  for (int k = 0; k < kFieldCount; ++k) {
    const std::string_view text = utf8[k];
    sqlite3_bind_text(statement, k + 1, text.empty() ? "" : text.data(),
                      static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

// A change of a chart database that exists: one transaction begun with the
// write lock taken, so nobody can write the file until it ends.
class ExistingFileChange final : public FileChange {
 public:
  ExistingFileChange(const std::string& path, const FileVersion& loaded) : path_(path) {
    checkFile(path);
    const db::SqliteFileCheck check = db::checkSqliteFile(path);
    if (!check.usable) refuse(EditProblem::NotChartDatabase, check.problem);
    walMode_ = check.walMode;
    if (walMode_ && (exists(path + "-wal") || exists(path + "-shm"))) {
      refuse(EditProblem::InUse, "its write-ahead log is present");
    }
    openConnection();
    run("BEGIN IMMEDIATE", "cannot take the write lock");
    inTransaction_ = true;
    checkVersion(loaded);
    passGate();
    prepareStatements();
  }

  ~ExistingFileChange() override {
    insert_.reset();
    update_.reset();
    remove_.reset();
    select_.reset();
    if (inTransaction_) sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }

  int64_t insert(const RecordFields& fields, int64_t row) override {
    return insertRow(utf8_.of(fields), row);
  }

  int64_t insertStored(const RecordFields& utf8Fields) override { return insertRow(utf8Fields, 0); }

  void update(int64_t row, const RecordFields& expected, const RecordFields& fields) override {
    checkRow(row, expected);
    sqlite3_stmt* statement = update_.get();
    sqlite3_reset(statement);
    bindFields(statement, utf8_.of(fields));
    sqlite3_bind_int64(statement, kFieldCount + 1, row);
    step(statement, "cannot change the record");
  }

  void remove(int64_t row, const RecordFields& expected) override {
    checkRow(row, expected);
    sqlite3_stmt* statement = remove_.get();
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, row);
    step(statement, "cannot remove the record");
  }

  FileVersion commit() override {
    insert_.reset();
    update_.reset();
    remove_.reset();
    select_.reset();
    run("COMMIT", "cannot finish the change");
    inTransaction_ = false;
    connection_.reset();
    // Read as the next load would: in write-ahead-log mode the change reaches
    // the file itself only when the connection closes.
    FileVersion version = settledVersion(path_, walMode_);
    // A journal commit moves the counter by one: by more, another program
    // wrote in between, and the window must read the file again.
    if (!walMode_ && version.changeCounter != counterBefore_ + 1) version.known = false;
    return version;
  }

 private:
  [[noreturn]] void fail(const std::string& what) {
    const int code = sqlite3_extended_errcode(connection_.get());
    const std::string reason = what + ": " + sqlite3_errmsg(connection_.get());
    if (inTransaction_) {
      sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      inTransaction_ = false;
    }
    refuse(problemOf(code), reason);
  }

  void run(const char* sql, const std::string& what) {
    if (sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(what);
  }

  void step(sqlite3_stmt* statement, const std::string& what) {
    if (sqlite3_step(statement) != SQLITE_DONE) fail(what);
    if (sqlite3_changes(connection_.get()) != 1) {
      refuse(EditProblem::RecordChanged, "the stored row is gone");
    }
  }

  void openConnection() {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(db::fileUri(path_, "").c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    connection_.reset(raw);
    if (rc != SQLITE_OK) {
      refuse(raw ? problemOf(sqlite3_extended_errcode(raw)) : EditProblem::Failed,
             std::string("cannot be opened: ") + (raw ? sqlite3_errmsg(raw) : "out of memory"));
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
      refuse(EditProblem::ReadOnlyFile, "the file can only be opened for reading");
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  }

  void passGate() {
    const db::GateCheck gate = db::passGate(connection_.get(), kAccessPassword);
    switch (gate.outcome) {
      case db::GateOutcome::Passed:
        return;
      case db::GateOutcome::Busy:
        refuse(EditProblem::InUse, gate.reason);
      case db::GateOutcome::HotJournal:
      case db::GateOutcome::Unreadable:
        refuse(EditProblem::Failed, gate.reason);
      default:
        refuse(EditProblem::NotChartDatabase, gate.reason);
    }
  }

  // The statements name the first 26 columns, whatever else the table has.
  void prepareStatements() {
    std::string sql = "SELECT name FROM pragma_table_info('";
    sql.append(db::kChartTable).append("') ORDER BY cid");
    const db::Statement names = db::prepare(connection_.get(), sql);
    std::vector<std::string> columns;
    while (names && sqlite3_step(names.get()) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 0));
      columns.emplace_back(name ? name : "");
    }
    if (columns.size() < static_cast<size_t>(kFieldCount)) {
      refuse(EditProblem::NotChartDatabase,
             "its chart table has " + std::to_string(columns.size()) + " columns, not 26");
    }
    std::string list;
    std::string values;
    std::string assignments;
    for (int k = 0; k < kFieldCount; ++k) {
      const std::string column = quotedName(columns[k]);
      const std::string parameter = "?" + std::to_string(k + 1);
      if (k > 0) {
        list += ", ";
        values += ", ";
        assignments += ", ";
      }
      list += column;
      values += parameter;
      assignments += column + " = " + parameter;
    }
    const std::string table(db::kChartTable);
    const std::string rowParameter = "?" + std::to_string(kFieldCount + 1);
    insert_ = prepareOrFail("INSERT INTO " + table + " (rowid, " + list + ") VALUES (" +
                            rowParameter + ", " + values + ")");
    update_ =
        prepareOrFail("UPDATE " + table + " SET " + assignments + " WHERE rowid = " + rowParameter);
    remove_ = prepareOrFail("DELETE FROM " + table + " WHERE rowid = ?1");
    select_ = prepareOrFail("SELECT " + list + " FROM " + table + " WHERE rowid = ?1");
  }

  db::Statement prepareOrFail(const std::string& sql) {
    db::Statement statement = db::prepare(connection_.get(), sql);
    if (!statement) {
      refuse(EditProblem::NotChartDatabase, std::string("its chart table cannot be written: ") +
                                                sqlite3_errmsg(connection_.get()));
    }
    return statement;
  }

  void checkVersion(const FileVersion& loaded) {
    const FileVersion now = db::versionOf(connection_.get(), path_);
    if (!loaded.known || !now.known || !(now == loaded)) {
      refuse(EditProblem::ChangedOnDisk, "the file changed since it was read");
    }
    counterBefore_ = now.changeCounter;
  }

  void checkRow(int64_t row, const RecordFields& expected) {
    sqlite3_stmt* statement = select_.get();
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, row);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) refuse(EditProblem::RecordChanged, "the stored row is gone");
    if (rc != SQLITE_ROW) fail("cannot read the record");
    std::string buffer;
    for (int k = 0; k < kFieldCount; ++k) {
      if (db::fieldText(statement, k, buffer) != expected[k]) {
        refuse(EditProblem::RecordChanged, "the stored row holds another record");
      }
    }
    sqlite3_reset(statement);
  }

  int64_t insertRow(const RecordFields& utf8, int64_t row) {
    sqlite3_stmt* statement = insert_.get();
    sqlite3_reset(statement);
    bindFields(statement, utf8);
    if (row != 0) {
      sqlite3_bind_int64(statement, kFieldCount + 1, row);
    } else {
      sqlite3_bind_null(statement, kFieldCount + 1);
    }
    step(statement, "cannot add the record");
    return sqlite3_last_insert_rowid(connection_.get());
  }

  std::string path_;
  bool walMode_ = false;
  bool inTransaction_ = false;
  uint32_t counterBefore_ = 0;
  Utf8Fields utf8_;
  // Declared before the statements so that they are finalized first.
  db::Connection connection_;
  db::Statement insert_;
  db::Statement update_;
  db::Statement remove_;
  db::Statement select_;
};

// Permissions an ordinary new file would get (mkstemp makes it private).
mode_t defaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) refuse(EditProblem::Failed, path + ": " + std::strerror(errno));
  const int rc = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (rc != 0)
    refuse(error == ENOSPC ? EditProblem::DiskFull : EditProblem::Failed, std::strerror(error));
}

[[noreturn]] void refuseWriterError(const EdbError& error) {
  refuse(problemOf(error.sqliteCode()), error.what());
}

// A new chart database, written whole to a temporary file beside its name.
class NewFileChange final : public FileChange {
 public:
  explicit NewFileChange(const std::string& path) : target_(path) {
    if (exists(path)) refuse(EditProblem::AlreadyExists, path);
    checkFolder(path);
    const std::filesystem::path name(path);
    std::string pattern =
        (std::filesystem::path(folderOf(path)) / ("." + name.filename().string() + ".tmp-XXXXXX"))
            .string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) refuse(EditProblem::Failed, folderOf(path) + ": " + std::strerror(errno));
    ::fchmod(fd, defaultMode());
    ::close(fd);
    temp_ = pattern;
    try {
      writer_.emplace(temp_, kAccessPassword, db::randomSalt());
    } catch (const EdbError& e) {
      refuseWriterError(e);
    }
  }

  ~NewFileChange() override {
    writer_.reset();
    if (!placed_) ::unlink(temp_.c_str());
  }

  int64_t insert(const RecordFields& fields, int64_t row) override {
    if (row != 0) refuse(EditProblem::Failed, "a new file chooses its own rows");
    return insertStored(utf8_.of(fields));
  }

  int64_t insertStored(const RecordFields& utf8Fields) override {
    try {
      writer_->append(utf8Fields);
    } catch (const EdbError& e) {
      refuseWriterError(e);
    }
    // A fresh table numbers its rows 1, 2, 3, ...
    return static_cast<int64_t>(writer_->recordCount());
  }

  void update(int64_t, const RecordFields&, const RecordFields&) override {
    refuse(EditProblem::RecordChanged, "a new file holds no record to change");
  }
  void remove(int64_t, const RecordFields&) override {
    refuse(EditProblem::RecordChanged, "a new file holds no record to remove");
  }

  FileVersion commit() override {
    try {
      writer_->commit();
    } catch (const EdbError& e) {
      refuseWriterError(e);
    }
    syncFile(temp_);
    if (const int error = db::placeNewFile(temp_, target_); error != 0) {
      if (error == EEXIST) refuse(EditProblem::AlreadyExists, target_);
      refuse(EditProblem::Failed, target_ + ": " + std::strerror(error));
    }
    placed_ = true;
    return settledVersion(target_, false);
  }

 private:
  std::string target_;
  std::string temp_;
  bool placed_ = false;
  Utf8Fields utf8_;
  std::optional<EdbWriter> writer_;
};

}  // namespace

std::unique_ptr<FileChange> EdbEditor::begin(const std::string& path, const FileVersion& loaded) {
  return std::make_unique<ExistingFileChange>(path, loaded);
}

std::unique_ptr<FileChange> EdbEditor::create(const std::string& path) {
  return std::make_unique<NewFileChange>(path);
}

}  // namespace bazi
