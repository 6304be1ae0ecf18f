#include "edb_engine.h"

#include <sys/stat.h>

#include <algorithm>

#include "chart_file_gate.h"
#include "edb_schema.h"
#include "field_text.h"
#include "file_recovery.h"
#include "file_version.h"
#include "leftover_files.h"
#include "records/edit_ports.h"
#include "sqlite_file_check.h"
#include "text/shown_text.h"
#include "write_checks.h"

namespace bazi {
namespace {

// A file another program is writing is given this long to become free; the
// load runs in the window's event handler and must not stall on it.
constexpr int kBusyTimeoutMs = 200;

constexpr char kUnfinishedChange[] =
    "holds a change a program left unfinished (its -journal file); bazi-db recover rolls that "
    "back";

// Whether a write to the file would be refused for want of permission, as
// the write discipline checks before every write.
bool refusesWrites(const std::string& path) {
  try {
    db::checkFileWritable(path);
    return false;
  } catch (const EditError& e) {
    return e.problem() == EditProblem::ReadOnlyFile || e.problem() == EditProblem::ReadOnlyFolder ||
           e.problem() == EditProblem::ReadOnlyMedia;
  }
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
  recovery_ = {};
  recoveredPath_ = path;
  if (!recoverIfAsked(path)) return false;
  const db::SqliteFileCheck check = db::checkSqliteFile(path);
  if (!check.usable) {
    // In the middle of a change a file may look cut off; its journal mends it.
    if (check.reason == UnreadReason::Damaged && db::leftoversBeside(path).hotJournal) {
      return fail(UnreadReason::Unfinished, kUnfinishedChange);
    }
    return fail(check.reason, check.problem);
  }
  // Reading a write-ahead-log database the ordinary way creates -wal and -shm
  // files beside it. Without a log it is read as an immutable file; with one,
  // another program has it open or did not close it, and its log is not ours
  // to apply.
  if (check.walMode && !checkLogAbsent(path)) return false;
  if (!openConnection(path, check.walMode) ||
      !checkFormatAndPassword(path, check.walMode, password) || !prepareRecords()) {
    closeAll();
    return false;
  }
  version_ = db::versionOf(connection_.get(), path);
  readOnly_ = refusesWrites(path);
  path_ = path;
  return true;
}

bool EdbReader::recoverIfAsked(const std::string& path) {
  if (!rollBackUnfinished_ || !db::leftoversBeside(path).any()) return true;
  try {
    recovery_ = db::recoverFile(path, db::systemFiles());
  } catch (const EditError& e) {
    return fail(e.problem() == EditProblem::InUse ? UnreadReason::InUse : UnreadReason::Unfinished,
                e.what());
  }
  return true;
}

bool EdbReader::checkLogAbsent(const std::string& path) {
  const db::Leftovers found = db::leftoversBeside(path);
  if (found.logHeld) {
    return fail(UnreadReason::InUse,
                "is in use by another program (it has the write-ahead log open)");
  }
  if (found.log || found.logIndex) {
    return fail(UnreadReason::Unfinished,
                "was left open by a program that stopped: its write-ahead log lies beside it "
                "(bazi-db recover applies it)");
  }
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
      return UnreadReason::InUse;
    case db::GateOutcome::HotJournal:
      return UnreadReason::Unfinished;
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
  // A hot journal that appeared since the recovery: another program died
  // meanwhile.
  db::GateCheck gate = db::passGate(connection_.get(), password);
  if (gate.outcome == db::GateOutcome::HotJournal && rollBackUnfinished_) {
    connection_.reset();
    if (!recoverIfAsked(path) || !openConnection(path, walMode)) return false;
    gate = db::passGate(connection_.get(), password);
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

std::string EdbReader::checkIntegrity(Check thoroughness) {
  if (!connection_) return "not open";
  const db::Statement check =
      db::prepare(connection_.get(), thoroughness == Check::Quick ? "PRAGMA quick_check(1)"
                                                                  : "PRAGMA integrity_check(1)");
  if (!check) return sqlite3_errmsg(connection_.get());
  if (sqlite3_step(check.get()) != SQLITE_ROW) return sqlite3_errmsg(connection_.get());
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  const std::string answer = text ? text : "";
  return answer == "ok" ? std::string() : shown::oneLine(answer);
}

std::vector<std::pair<int64_t, BirthDetails>> EdbReader::readDetails() {
  std::vector<std::pair<int64_t, BirthDetails>> found;
  if (!connection_ || !db::hasDetailsTable(connection_.get())) return found;
  const db::Statement select = db::prepare(connection_.get(), db::selectDetailsSql());
  if (!select) return found;
  std::string buffer;
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    BirthDetails details;
    for (int k = 0; k < kDetailCount; ++k) {
      details[k] = std::string(db::fieldText(select.get(), k + 1, buffer));
    }
    found.emplace_back(sqlite3_column_int64(select.get(), 0), std::move(details));
  }
  return found;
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
  readOnly_ = false;
}

}  // namespace bazi
