/*
 * Checks an open SQLite connection before its records are used: both chart tables must exist, the
 * meta table must name the format and the known version, and the stored salt and hash must match
 * the given password. The checks run in that order, and the first that fails returns its outcome
 * with a one-line reason; a file that passes them all gets the default GateCheck.
 */
#include "chart_file_gate.h"

#include "edb_schema.h"
#include "sqlite_handle.h"
#include "text/shown_text.h"

namespace bazi::db {
namespace {

// Hex digests may come in either case from other writers.
bool sameHex(std::string_view a, std::string_view b) {
  // Every position is compared and the differences are ORed together, so the result is true only
  // when the lengths match and all characters agree once 'A' to 'F' are folded to 'a' to 'f'
  // (adding 32).
  if (a.size() != b.size()) return false;
  unsigned difference = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return static_cast<unsigned char>(c >= 'A' && c <= 'F' ? c + 32 : c);
    };
    difference |= lower(a[i]) ^ lower(b[i]);
  }
  return difference == 0;
}

GateCheck refused(GateOutcome outcome, std::string reason) { return {outcome, std::move(reason)}; }

std::string metaValue(sqlite3* connection, std::string_view key, bool& found) {
  // `found` tells a missing key from one stored empty: both return an empty string, but only a
  // returned row sets it; a failed prepare also leaves it false.
  found = false;
  std::string sql = "SELECT value FROM ";
  sql.append(kMetaTable).append(" WHERE key = ?1");
  Statement query = prepare(connection, sql);
  if (!query) return {};
  // SQLITE_STATIC suits the binding because `key` outlives the step, which runs within this call.
  sqlite3_bind_text(query.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(query.get()) != SQLITE_ROW) return {};
  found = true;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(query.get(), 0)))
              : std::string();
}

GateCheck tablesPresent(sqlite3* connection) {
  std::string sql = "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('";
  sql.append(kMetaTable).append("', '").append(kChartTable).append("')");
  Statement tables = prepare(connection, sql);
  // When the statement cannot be prepared, the connection's last error code is examined in place
  // of the step's result.
  const int rc = tables ? sqlite3_step(tables.get()) : sqlite3_errcode(connection);
  if (rc != SQLITE_ROW) {
    // The low byte is the primary result code, so extended busy and locked codes also count as
    // Busy; the hot-journal code is itself an extended code and is matched whole.
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
      return refused(GateOutcome::Busy, "is in use by another program (locked)");
    }
    if (rc == SQLITE_READONLY_ROLLBACK) {
      return refused(GateOutcome::HotJournal,
                     "holds a change a program left unfinished (its -journal file); "
                     "bazi-db recover rolls that back");
    }
    return refused(GateOutcome::Unreadable,
                   std::string("cannot be read: ") + sqlite3_errmsg(connection));
  }
  // The query counts how many of the two table names exist, so any count but 2 means at least one
  // is missing.
  if (sqlite3_column_int(tables.get(), 0) != 2) {
    return refused(GateOutcome::NotChartFile, "is an SQLite database but not a chart database");
  }
  return {};
}

}  // namespace

GateCheck passGate(sqlite3* connection, std::string_view password) {
  GateCheck tables = tablesPresent(connection);
  if (tables.outcome != GateOutcome::Passed) return tables;
  bool found = false;
  if (metaValue(connection, kFormatKey, found) != kFormatName || !found) {
    return refused(GateOutcome::NotChartFile, "is an SQLite database but not a chart database");
  }
  const std::string version = metaValue(connection, kVersionKey, found);
  if (!found || version != kFormatVersion) {
    return refused(GateOutcome::UnknownVersion,
                   "is a chart database of an unknown version (" + shown::text(version) + ")");
  }
  bool saltFound = false;
  bool hashFound = false;
  const std::string salt = metaValue(connection, kSaltKey, saltFound);
  const std::string hash = metaValue(connection, kPasswordHashKey, hashFound);
  if (!saltFound || !hashFound) {
    return refused(GateOutcome::NoPassword, "is a chart database without its password record");
  }
  // The stored hash is hex, compared without regard to case.
  if (!sameHex(passwordHash(salt, password), hash)) {
    return refused(GateOutcome::WrongPassword, "wrong password");
  }
  return {};
}

}  // namespace bazi::db
