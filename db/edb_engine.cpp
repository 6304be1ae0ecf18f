#include "edb_engine.h"

#include <sys/stat.h>

#include <algorithm>

#include "chart_file_gate.h"
#include "edb_schema.h"
#include "field_text.h"
#include "file_version.h"
#include "sqlite_file_check.h"
#include "text/shown_text.h"

namespace bazi {
namespace {

// A file another program is writing is given this long to become free; the
// load runs in the window's event handler and must not stall on it.
constexpr int kBusyTimeoutMs = 200;

bool fileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// Opening the file for writing and reading its schema rolls a hot journal
// back (SQLite does so before any read). False when that cannot be done.
bool rollBackHotJournal(const std::string& path) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(db::fileUri(path, "").c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  const db::Connection connection(raw);
  if (rc != SQLITE_OK || sqlite3_db_readonly(raw, "main") == 1) return false;
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) ==
         SQLITE_OK;
}

}  // namespace

EdbReader::~EdbReader() { closeAll(); }

// Only notes the reason: the caller's statements are still alive here, and
// open() closes the connection once they are gone. SQLite's messages may
// quote names from the file, so the reason is made one line.
bool EdbReader::fail(UnreadReason kind, const std::string& reason) {
  lastReason_ = kind;
  lastError_ = shown::oneLine(reason);
  return false;
}

bool EdbReader::open(const std::string& path, std::string_view password) {
  closeAll();
  lastError_.clear();
  lastReason_ = UnreadReason::Unreadable;
  readFailed_ = false;
  const db::SqliteFileCheck check = db::checkSqliteFile(path);
  if (!check.usable) return fail(check.reason, check.problem);
  // Reading a write-ahead-log database the ordinary way creates -wal and -shm
  // files beside it. Without a log it is read as an immutable file; with one,
  // another program has it open or did not close it, and its log is not ours
  // to apply.
  if (check.walMode && (fileExists(path + "-wal") || fileExists(path + "-shm"))) {
    return fail(UnreadReason::InUse,
                "is in use by another program (its write-ahead log is present)");
  }
  if (!openConnection(path, check.walMode) ||
      !checkFormatAndPassword(path, check.walMode, password) || !prepareRecords()) {
    closeAll();
    return false;
  }
  version_ = db::versionOf(connection_.get(), path);
  path_ = path;
  return true;
}

bool EdbReader::openConnection(const std::string& path, bool walMode) {
  const std::string uri = db::fileUri(path, walMode ? "mode=ro&immutable=1" : "mode=ro");
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(
      uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  connection_.reset(raw);
  if (rc != SQLITE_OK) {
    return fail(UnreadReason::Unreadable,
                std::string("cannot be opened: ") + (raw ? sqlite3_errmsg(raw) : "out of memory"));
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // The file comes from outside: its schema may not run functions with side
  // effects, and nothing may write through this connection.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // One read transaction for the whole load: every record comes from the same
  // state of the file, and nobody can change it half-way.
  if (sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(UnreadReason::Damaged, std::string("cannot be read: ") + sqlite3_errmsg(raw));
  }
  return true;
}

namespace {

// The reason the load reports for each way a file fails the gate.
UnreadReason reasonOf(db::GateOutcome outcome) {
  switch (outcome) {
    case db::GateOutcome::Busy:
    case db::GateOutcome::HotJournal:
      return UnreadReason::InUse;
    case db::GateOutcome::Unreadable:
      return UnreadReason::Damaged;
    case db::GateOutcome::UnknownVersion:
      return UnreadReason::UnknownVersion;
    case db::GateOutcome::WrongPassword:
      return UnreadReason::WrongPassword;
    case db::GateOutcome::NotChartFile:
    case db::GateOutcome::NoPassword:
    case db::GateOutcome::Passed:
      break;
  }
  return UnreadReason::NotAChartDatabase;
}

}  // namespace

bool EdbReader::checkFormatAndPassword(const std::string& path, bool walMode,
                                       std::string_view password) {
  db::GateCheck gate = db::passGate(connection_.get(), password);
  if (gate.outcome == db::GateOutcome::HotJournal && rollBackUnfinished_) {
    connection_.reset();
    if (rollBackHotJournal(path) && openConnection(path, walMode)) {
      gate = db::passGate(connection_.get(), password);
    }
  }
  if (gate.outcome != db::GateOutcome::Passed) return fail(reasonOf(gate.outcome), gate.reason);
  return true;
}

bool EdbReader::prepareRecords() {
  std::string countSql = "SELECT count(*) FROM ";
  countSql.append(db::kChartTable);
  db::Statement count = db::prepare(connection_.get(), countSql);
  if (!count || sqlite3_step(count.get()) != SQLITE_ROW) {
    return fail(UnreadReason::Damaged,
                std::string("cannot be read: ") + sqlite3_errmsg(connection_.get()));
  }
  const sqlite3_int64 rows = sqlite3_column_int64(count.get(), 0);
  records_ = db::prepare(connection_.get(), db::selectRecordsSql());
  if (!records_) {
    return fail(UnreadReason::Damaged, std::string("has a chart table that cannot be read: ") +
                                           sqlite3_errmsg(connection_.get()));
  }
  recordCount_ = static_cast<size_t>(std::max<sqlite3_int64>(rows, 0));
  // Column 0 is the rowid.
  columnCount_ = std::min(sqlite3_column_count(records_.get()) - 1, kFieldCount);
  position_ = 0;
  onRow_ = false;
  return true;
}

bool EdbReader::step() {
  const int rc = sqlite3_step(records_.get());
  ++position_;
  onRow_ = rc == SQLITE_ROW;
  // The count said there are more rows, so running out early is damage too.
  if (!onRow_) readFailed_ = true;
  return onRow_;
}

void EdbReader::goToRecord(size_t n) {
  onRow_ = false;
  if (!records_ || readFailed_ || n == 0 || n > recordCount_) return;
  // The load asks for 1, 2, 3, ...: each is one step. Any other order starts
  // over from the first row.
  if (n <= position_) {
    sqlite3_reset(records_.get());
    position_ = 0;
  }
  while (position_ < n) {
    if (!step()) {
      onRow_ = false;
      return;
    }
  }
}

std::string_view EdbReader::readField(int k) {
  if (!onRow_ || k < 1 || k > columnCount_) return {};
  return db::fieldText(records_.get(), k, buffers_[k - 1]);
}

int64_t EdbReader::currentRow() { return onRow_ ? sqlite3_column_int64(records_.get(), 0) : 0; }

void EdbReader::close(const std::string& path) {
  if (path == path_) closeAll();
}

void EdbReader::closeAll() {
  records_.reset();
  connection_.reset();  // ends the read transaction
  path_.clear();
  recordCount_ = 0;
  position_ = 0;
  onRow_ = false;
  columnCount_ = 0;
  version_ = {};
}

}  // namespace bazi
