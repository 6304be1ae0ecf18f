#include "edb_editor.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <optional>

#include "chart_file_gate.h"
#include "edb_schema.h"
#include "edit_errors.h"
#include "field_text.h"
#include "file_recovery.h"
#include "file_version.h"
#include "leftover_files.h"
#include "new_chart_file.h"
#include "records/load.h"
#include "sqlite_file_check.h"
#include "sqlite_handle.h"
#include "text/gbk_codec.h"
#include "write_checks.h"
#include "writing_connection.h"

namespace bazi {
namespace {

using db::refuse;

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
  sqlite3_busy_timeout(raw, db::kWriteBusyTimeoutMs);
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

// The six GBK details in the file's encoding.
std::array<std::string, kDetailCount> utf8Details(const BirthDetails& details) {
  std::array<std::string, kDetailCount> texts;
  for (int k = 0; k < kDetailCount; ++k) texts[k] = gbk::toUtf8(details[k]);
  return texts;
}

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
  ExistingFileChange(const std::string& path, const FileVersion& loaded, db::FileSystem& files)
      : path_(path), files_(files) {
    db::checkFileWritable(path);
    const db::SqliteFileCheck check = db::checkSqliteFile(path);
    if (!check.usable) {
      refuse(EditProblem::NotChartDatabase, path + " " + check.problem, db::causeOf(check.reason));
    }
    walMode_ = check.walMode;
    checkLog();
    openConnection();
    run("BEGIN IMMEDIATE", "cannot take the write lock");
    inTransaction_ = true;
    checkVersion(loaded);
    passGate();
    prepareStatements();
  }

  ~ExistingFileChange() override {
    finalizeStatements();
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
    removeDetails(row);
  }

  void setDetails(int64_t row, const BirthDetails& details) override {
    if (!hasDetails(details)) {
      removeDetails(row);
      return;
    }
    if (!detailsTable_) {
      run(db::createDetailsSql().c_str(), "cannot make the table of birth details");
      detailsTable_ = true;
    }
    if (!storeDetails_) storeDetails_ = prepareOrFail(db::storeDetailsSql());
    sqlite3_stmt* statement = storeDetails_.get();
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, row);
    const auto texts = utf8Details(details);
    for (int k = 0; k < kDetailCount; ++k) {
      sqlite3_bind_text(statement, k + 2, texts[k].c_str(), static_cast<int>(texts[k].size()),
                        SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) fail("cannot store the birth details");
  }

  FileVersion commit() override {
    finalizeStatements();
    if (sqlite3_exec(connection_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      const int code = sqlite3_extended_errcode(connection_.get());
      const std::string reason =
          path_ + ": cannot finish the change: " + sqlite3_errmsg(connection_.get());
      settle();
      // The journal's removal is the commit: when it went and the counter
      // moved, the change is in the file, whatever SQLite said afterwards.
      const FileVersion now = settledVersion(path_, walMode_);
      if (!walMode_ && now.known && now.changeCounter == counterBefore_ + 1 &&
          !db::leftoversBeside(path_).journal) {
        return now;
      }
      abandon(db::problemOf(code), reason, causeOfEngine(code), code);
    }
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
  static EditCause causeOfEngine(int code) {
    return db::problemOf(code) == EditProblem::Failed ? EditCause::Engine : EditCause::None;
  }

  // A write-ahead log beside the file: a live program's, or one a program
  // that stopped left, which the window's next load applies.
  void checkLog() const {
    const db::Leftovers found = db::leftoversBeside(path_);
    if (found.logHeld) {
      refuse(EditProblem::InUse, path_ + " is in use by another program (its write-ahead log)");
    }
    if (found.log || (walMode_ && found.logIndex)) {
      refuse(EditProblem::ChangedOnDisk,
             path_ + " has a write-ahead log a program left since it was read", EditCause::Log);
    }
  }

  // A record's details go with it; a file without the table has none.
  void removeDetails(int64_t row) {
    if (!detailsTable_) return;
    if (!removeDetails_) {
      removeDetails_ =
          prepareOrFail("DELETE FROM " + std::string(db::kDetailsTable) + " WHERE record = ?1");
    }
    sqlite3_stmt* statement = removeDetails_.get();
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, row);
    if (sqlite3_step(statement) != SQLITE_DONE) fail("cannot remove the birth details");
  }

  void finalizeStatements() {
    storeDetails_.reset();
    removeDetails_.reset();
    insert_.reset();
    update_.reset();
    remove_.reset();
    select_.reset();
  }

  // Ends the transaction and closes the connection, and makes sure the file
  // is back as it was: a journal a failed rollback left is rolled back now.
  // False when it could not be.
  bool settle() {
    finalizeStatements();
    if (inTransaction_) {
      sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      inTransaction_ = false;
    }
    connection_.reset();
    if (!db::leftoversBeside(path_).hotJournal) return true;
    try {
      db::recoverFile(path_, files_);
    } catch (const EditError& e) {
      // Held by another program that began a change meanwhile: not ours.
      return e.problem() == EditProblem::InUse;
    }
    return true;
  }

  // Refuses the change once the file is back as it was, or says that it
  // is not yet.
  [[noreturn]] void abandon(EditProblem problem, const std::string& detail,
                            EditCause cause = EditCause::None, int64_t number = 0) {
    if (!settle()) {
      refuse(problem,
             detail + "; the file could not be rolled back yet: " + db::journalOf(path_) +
                 " is left, and the next open of the file rolls the change back",
             EditCause::JournalLeft);
    }
    giveBackModifiedTime();
    refuse(problem, detail, cause, number);
  }

  // A rollback writes back the pages the change had written: the bytes are
  // as they were, but the modification time moved, and the window, which
  // tells another program's change by it, would refuse its next change of
  // the file. A file that is as it was in all else gets its time back.
  void giveBackModifiedTime() const {
    if (!loaded_.known) return;
    FileVersion now = settledVersion(path_, walMode_);
    now.modifiedNs = loaded_.modifiedNs;
    if (!(now == loaded_)) return;
    constexpr int64_t kNsPerSecond = 1'000'000'000;
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(loaded_.modifiedNs / kNsPerSecond),
                                static_cast<long>(loaded_.modifiedNs % kNsPerSecond)}};
    ::utimensat(AT_FDCWD, path_.c_str(), times, 0);
  }

  [[noreturn]] void fail(const std::string& what) {
    const int code = sqlite3_extended_errcode(connection_.get());
    abandon(db::problemOf(code), path_ + ": " + what + ": " + sqlite3_errmsg(connection_.get()),
            causeOfEngine(code), code);
  }

  void run(const char* sql, const std::string& what) {
    if (sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(what);
  }

  void step(sqlite3_stmt* statement, const std::string& what) {
    if (sqlite3_step(statement) != SQLITE_DONE) fail(what);
    if (sqlite3_changes(connection_.get()) != 1) {
      abandon(EditProblem::RecordChanged, path_ + ": the stored row is gone");
    }
  }

  void openConnection() {
    connection_ = db::openForWriting(path_);
    sqlite3* raw = connection_.get();
    if (sqlite3_db_readonly(raw, "main") == 1) {
      refuse(EditProblem::ReadOnlyFile, path_ + " can only be opened for reading");
    }
    // The journal's removal, which commits a change, is synced to the disk
    // too: a change the window reports as made outlasts a power loss.
    sqlite3_exec(raw, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
  }

  void passGate() {
    const db::GateCheck gate = db::passGate(connection_.get(), kAccessPassword);
    switch (gate.outcome) {
      case db::GateOutcome::Passed:
        return;
      case db::GateOutcome::Busy:
        abandon(EditProblem::InUse, path_ + " " + gate.reason);
      case db::GateOutcome::HotJournal:
      case db::GateOutcome::Unreadable:
        abandon(EditProblem::Failed, path_ + " " + gate.reason, EditCause::Damaged);
      case db::GateOutcome::NotChartFile:
        abandon(EditProblem::NotChartDatabase, path_ + " " + gate.reason, EditCause::OtherDatabase);
      case db::GateOutcome::UnknownVersion:
        abandon(EditProblem::NotChartDatabase, path_ + " " + gate.reason,
                EditCause::UnknownVersion);
      case db::GateOutcome::NoPassword:
        abandon(EditProblem::NotChartDatabase, path_ + " " + gate.reason, EditCause::NoPassword);
      case db::GateOutcome::WrongPassword:
        abandon(EditProblem::NotChartDatabase, path_ + ": " + gate.reason,
                EditCause::WrongPassword);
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
      abandon(
          EditProblem::NotChartDatabase,
          path_ + ": its chart table has " + std::to_string(columns.size()) + " columns, not 26",
          EditCause::FewColumns, static_cast<int64_t>(columns.size()));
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
    detailsTable_ = db::hasDetailsTable(connection_.get());
    select_ = prepareOrFail("SELECT " + list + " FROM " + table + " WHERE rowid = ?1");
  }

  db::Statement prepareOrFail(const std::string& sql) {
    db::Statement statement = db::prepare(connection_.get(), sql);
    if (!statement) {
      abandon(EditProblem::NotChartDatabase,
              path_ + ": its chart table cannot be written: " + sqlite3_errmsg(connection_.get()),
              EditCause::OtherDatabase);
    }
    return statement;
  }

  void checkVersion(const FileVersion& loaded) {
    const FileVersion now = db::versionOf(connection_.get(), path_);
    if (!loaded.known || !now.known || !(now == loaded)) {
      abandon(EditProblem::ChangedOnDisk, path_ + ": the file changed since it was read");
    }
    counterBefore_ = now.changeCounter;
    loaded_ = loaded;
  }

  void checkRow(int64_t row, const RecordFields& expected) {
    sqlite3_stmt* statement = select_.get();
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, row);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) abandon(EditProblem::RecordChanged, path_ + ": the stored row is gone");
    if (rc != SQLITE_ROW) fail("cannot read the record");
    std::string buffer;
    for (int k = 0; k < kFieldCount; ++k) {
      if (db::fieldText(statement, k, buffer) != expected[k]) {
        abandon(EditProblem::RecordChanged, path_ + ": the stored row holds another record");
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
  db::FileSystem& files_;
  bool walMode_ = false;
  bool inTransaction_ = false;
  uint32_t counterBefore_ = 0;
  FileVersion loaded_;  // once the file was found as the window loaded it
  Utf8Fields utf8_;
  // Declared before the statements so that they are finalized first.
  db::Connection connection_;
  db::Statement insert_;
  db::Statement update_;
  db::Statement remove_;
  db::Statement select_;
  db::Statement storeDetails_;   // prepared with the first details stored
  db::Statement removeDetails_;  // prepared with the first details removed
  bool detailsTable_ = false;
};

// A new chart database, written whole beside its name (new_chart_file.h).
class NewFileChange final : public FileChange {
 public:
  NewFileChange(const std::string& path, const std::string& salt, db::FileSystem& files)
      : target_(path),
        file_(path, db::NewChartFile::Existing::Refuse, salt.empty() ? db::randomSalt() : salt,
              files) {}

  int64_t insert(const RecordFields& fields, int64_t row) override {
    if (row != 0) refuse(EditProblem::Failed, "a new file chooses its own rows");
    return insertStored(utf8_.of(fields));
  }

  int64_t insertStored(const RecordFields& utf8Fields) override {
    file_.append(utf8Fields);
    // A fresh table numbers its rows 1, 2, 3, ...
    return static_cast<int64_t>(file_.recordCount());
  }

  void update(int64_t, const RecordFields&, const RecordFields&) override {
    refuse(EditProblem::RecordChanged, "a new file holds no record to change");
  }
  void remove(int64_t, const RecordFields&) override {
    refuse(EditProblem::RecordChanged, "a new file holds no record to remove");
  }

  void setDetails(int64_t row, const BirthDetails& details) override {
    if (!hasDetails(details)) return;
    const auto texts = utf8Details(details);
    DetailTexts views;
    for (int k = 0; k < kDetailCount; ++k) views[k] = texts[k];
    file_.setDetails(row, views);
  }

  FileVersion commit() override {
    file_.commit();
    return settledVersion(target_, false);
  }

 private:
  std::string target_;
  Utf8Fields utf8_;
  db::NewChartFile file_;
};

}  // namespace

EdbEditor::EdbEditor() : files_(db::systemFiles()) {}

EdbEditor::EdbEditor(db::FileSystem& files, std::string salt)
    : files_(files), salt_(std::move(salt)) {}

std::unique_ptr<FileChange> EdbEditor::begin(const std::string& path, const FileVersion& loaded) {
  return std::make_unique<ExistingFileChange>(path, loaded, files_);
}

std::unique_ptr<FileChange> EdbEditor::create(const std::string& path) {
  return std::make_unique<NewFileChange>(path, salt_, files_);
}

}  // namespace bazi
