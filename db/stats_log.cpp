#include "stats_log.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#include "edb_schema.h"
#include "sqlite_handle.h"

namespace bazi::db {
namespace {

constexpr int kBusyMilliseconds = 100;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS runs (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
    "conditions TEXT NOT NULL, half TEXT NOT NULL, charts INTEGER NOT NULL, "
    "matches INTEGER NOT NULL, feature_count INTEGER NOT NULL, features TEXT NOT NULL, "
    "baselines TEXT NOT NULL); "
    "CREATE TABLE IF NOT EXISTS confirmations (run INTEGER NOT NULL REFERENCES runs(id), "
    "feature TEXT NOT NULL, q REAL NOT NULL, confirmed INTEGER NOT NULL)";

[[noreturn]] void fail(sqlite3* connection, const std::string& path, const char* doing) {
  throw std::runtime_error(std::string("cannot ") + doing + " the statistics log " + path + ": " +
                           (connection ? sqlite3_errmsg(connection) : "out of memory"));
}

std::string joined(const std::vector<std::string>& features) {
  std::string text;
  for (const std::string& feature : features) {
    if (!text.empty()) text += '\n';
    text += feature;
  }
  return text;
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

Connection open(const std::string& path, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Connection connection(raw);
  if (rc != SQLITE_OK) fail(raw, path, "open");
  sqlite3_busy_timeout(raw, kBusyMilliseconds);
  return connection;
}

void execute(sqlite3* connection, const std::string& path, const char* sql, const char* doing) {
  if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail(connection, path, doing);
  }
}

std::string textAt(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

void insertConfirmations(sqlite3* connection, const std::string& path, sqlite3_int64 run,
                         const std::vector<LoggedConfirmation>& confirmations) {
  if (confirmations.empty()) return;
  const Statement insert = prepare(
      connection, "INSERT INTO confirmations (run, feature, q, confirmed) VALUES (?, ?, ?, ?)");
  if (!insert) fail(connection, path, "write to");
  for (const LoggedConfirmation& confirmation : confirmations) {
    sqlite3_reset(insert.get());
    sqlite3_bind_int64(insert.get(), 1, run);
    sqlite3_bind_text(insert.get(), 2, confirmation.feature.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert.get(), 3, confirmation.q);
    sqlite3_bind_int(insert.get(), 4, confirmation.confirmed ? 1 : 0);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) fail(connection, path, "write to");
  }
}

// The confirmations of every run, by the run's id; none in a log written
// before runs kept them.
std::map<sqlite3_int64, std::vector<LoggedConfirmation>> confirmationsOf(sqlite3* connection,
                                                                         const std::string& path) {
  std::map<sqlite3_int64, std::vector<LoggedConfirmation>> byRun;
  const Statement select =
      prepare(connection, "SELECT run, feature, q, confirmed FROM confirmations ORDER BY rowid");
  if (!select) {
    if (std::string(sqlite3_errmsg(connection)).starts_with("no such table")) return byRun;
    fail(connection, path, "read");
  }
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    byRun[sqlite3_column_int64(select.get(), 0)].push_back(
        {textAt(select.get(), 1), sqlite3_column_double(select.get(), 2),
         sqlite3_column_int(select.get(), 3) != 0});
  }
  if (rc != SQLITE_DONE) fail(connection, path, "read");
  return byRun;
}

}  // namespace

std::string userDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/bazi-query";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/bazi-query";
  return {};
}

EarlierConfirmations earlierConfirmationsOf(const std::vector<StatsLogEntry>& entries,
                                            const std::string& conditions) {
  EarlierConfirmations earlier;
  for (const StatsLogEntry& entry : entries) {
    if (entry.half != "验证" || entry.conditions != conditions) continue;
    for (const LoggedConfirmation& confirmation : entry.confirmations) {
      earlier.try_emplace(confirmation.feature, EarlierConfirmation{entry.time, confirmation});
    }
  }
  return earlier;
}

std::string statsLogKey(const std::vector<std::string>& databases) {
  std::vector<std::string> paths;
  for (const std::string& database : databases) {
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(database, error);
    paths.push_back(error ? database : canonical.string());
  }
  std::sort(paths.begin(), paths.end());
  std::string text;
  for (const std::string& path : paths) text += path + '\n';
  return sha256Hex(text);
}

std::string statsLogPath(const std::string& dataFolder, const std::vector<std::string>& databases) {
  const std::filesystem::path folder =
      std::filesystem::path(dataFolder) / reinterpret_cast<const char*>(u8"统计日志");
  return (folder / (statsLogKey(databases).substr(0, 16) + ".sqlite")).string();
}

void appendStatsLog(const std::string& path, const StatsLogEntry& entry) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (error) {
    throw std::runtime_error("cannot make the folder of the statistics log " + path + ": " +
                             error.message());
  }
  const Connection connection = open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  execute(connection.get(), path, "BEGIN IMMEDIATE", "write to");
  try {
    execute(connection.get(), path, kSchema, "write to");
    const Statement insert = prepare(connection.get(),
                                     "INSERT INTO runs (time, conditions, half, charts, matches, "
                                     "feature_count, features, baselines) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) fail(connection.get(), path, "write to");
    const std::string features = joined(entry.features);
    sqlite3_bind_text(insert.get(), 1, entry.time.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 2, entry.conditions.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 3, entry.half.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.get(), 4, static_cast<sqlite3_int64>(entry.charts));
    sqlite3_bind_int64(insert.get(), 5, static_cast<sqlite3_int64>(entry.matches));
    sqlite3_bind_int64(insert.get(), 6, static_cast<sqlite3_int64>(entry.features.size()));
    sqlite3_bind_text(insert.get(), 7, features.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 8, entry.baselines.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) fail(connection.get(), path, "write to");
    insertConfirmations(connection.get(), path, sqlite3_last_insert_rowid(connection.get()),
                        entry.confirmations);
    execute(connection.get(), path, "COMMIT", "write to");
  } catch (...) {
    sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::vector<StatsLogEntry> readStatsLog(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return {};
  // Read-write, so that what a killed run left half-written is rolled back first.
  const Connection connection = open(path, SQLITE_OPEN_READWRITE);
  const Statement select = prepare(connection.get(),
                                   "SELECT time, conditions, half, charts, matches, features, "
                                   "baselines, id FROM runs ORDER BY id");
  if (!select) {
    // A log whose first run never landed holds no table yet.
    const std::string why = sqlite3_errmsg(connection.get());
    if (why.starts_with("no such table")) return {};
    fail(connection.get(), path, "read");
  }
  auto confirmations = confirmationsOf(connection.get(), path);
  std::vector<StatsLogEntry> entries;
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    StatsLogEntry entry;
    entry.time = textAt(select.get(), 0);
    entry.conditions = textAt(select.get(), 1);
    entry.half = textAt(select.get(), 2);
    entry.charts = static_cast<uint64_t>(sqlite3_column_int64(select.get(), 3));
    entry.matches = static_cast<uint64_t>(sqlite3_column_int64(select.get(), 4));
    entry.features = split(textAt(select.get(), 5));
    entry.baselines = textAt(select.get(), 6);
    if (const auto found = confirmations.find(sqlite3_column_int64(select.get(), 7));
        found != confirmations.end()) {
      entry.confirmations = std::move(found->second);
    }
    entries.push_back(std::move(entry));
  }
  if (rc != SQLITE_DONE) fail(connection.get(), path, "read");
  return entries;
}

StatsLogTotals totalsOf(const std::vector<StatsLogEntry>& entries) {
  StatsLogTotals totals;
  for (const StatsLogEntry& entry : entries) {
    ++totals.runs;
    totals.features += entry.features.size();
  }
  return totals;
}

std::string statsLogTime() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace bazi::db
