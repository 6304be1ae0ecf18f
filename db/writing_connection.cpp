#include "writing_connection.h"

#include "edit_errors.h"

namespace bazi::db {

Connection openForWriting(const std::string& path, int busyTimeoutMs) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(fileUri(path, "").c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection connection(raw);
  if (rc != SQLITE_OK) {
    refuseEngineError(raw ? sqlite3_extended_errcode(raw) : rc, "cannot open " + path,
                      raw ? sqlite3_errmsg(raw) : "out of memory");
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, busyTimeoutMs);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return connection;
}

}  // namespace bazi::db
