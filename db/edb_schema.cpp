/*
 * Builds the SQL for the chart database's tables and statements from the shared table names and
 * column titles, and computes the salted password hash and random salts kept in its meta table.
 * The writer creates the schema, meta rows, records and details with these; the reader selects
 * records and details with them. Column names are the GBK titles converted to UTF-8 and
 * double-quoted, and create, insert and select all take them in the same index order, so field k
 * is the k-th column everywhere.
 */
#include "edb_schema.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <random>
#include <stdexcept>

#include "records/birth_details.h"
#include "records/chart_record.h"
#include "text/gbk_codec.h"

namespace bazi::db {

std::string sha256Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
  std::string hex;
  hex.reserve(2 * size);
  // Each digest byte becomes two digits, high nibble first: 0xA7 gives "a", then "7"; SHA-256's 32
  // bytes give 64 characters.
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0F];
  }
  return hex;
}

// The salt text comes first, joined directly to the password with nothing between; an empty
// password still hashes the salt alone.
std::string passwordHash(std::string_view salt, std::string_view password) {
  std::string input;
  input.reserve(salt.size() + password.size());
  input.append(salt).append(password);
  return sha256Hex(input);
}

std::string randomSalt() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string salt;
  // Sixteen draws, each cut to its low 8 bits and written as two hex digits, give a 32-character
  // salt.
  for (int i = 0; i < 16; ++i) {
    const unsigned byte = device() & 0xFF;
    salt += kDigits[byte >> 4];
    salt += kDigits[byte & 0x0F];
  }
  return salt;
}

std::string createSchemaSql() {
  std::string sql = "CREATE TABLE ";
  sql.append(kMetaTable).append(" (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);\n");
  sql.append("CREATE TABLE ").append(kChartTable).append(" (");
  for (int k = 0; k < kFieldCount; ++k) {
    if (k > 0) sql += ", ";
    sql.append("\"").append(gbk::toUtf8(ColumnTitles[k])).append("\" TEXT");
  }
  sql += ");\n";
  return sql;
}

std::string insertRecordSql() {
  std::string sql = "INSERT INTO ";
  sql.append(kChartTable).append(" VALUES (");
  for (int k = 1; k <= kFieldCount; ++k) {
    if (k > 1) sql += ", ";
    // No column list is named, so parameter k fills the k-th column in createSchemaSql's order.
    sql += "?" + std::to_string(k);
  }
  sql += ")";
  return sql;
}

std::string selectRecordsSql() {
  // The rowid comes first, so result column k (from 1) is field k.
  std::string sql = "SELECT rowid, * FROM ";
  sql.append(kChartTable).append(" ORDER BY rowid");
  return sql;
}

namespace {

std::string detailColumns() {
  std::string list;
  for (int k = 0; k < kDetailCount; ++k) {
    // Each name gets a leading comma so the list can follow the first column of an INSERT or
    // SELECT.
    list.append(", \"").append(gbk::toUtf8(DetailTitles[k])).append("\"");
  }
  return list;
}

}  // namespace

std::string createDetailsSql() {
  std::string sql = "CREATE TABLE ";
  // An INTEGER PRIMARY KEY is the details table's own rowid, so each chart record has at most one
  // details row.
  sql.append(kDetailsTable).append(" (record INTEGER PRIMARY KEY");
  for (int k = 0; k < kDetailCount; ++k) {
    sql.append(", \"").append(gbk::toUtf8(DetailTitles[k])).append("\" TEXT NOT NULL");
  }
  return sql + ")";
}

std::string storeDetailsSql() {
  // Because record is the primary key, storing the same record again replaces its row instead of
  // failing.
  std::string sql = "INSERT OR REPLACE INTO ";
  sql.append(kDetailsTable).append(" (record").append(detailColumns()).append(") VALUES (?1");
  for (int k = 0; k < kDetailCount; ++k) sql += ", ?" + std::to_string(k + 2);
  return sql + ")";
}

std::string selectDetailsSql() {
  std::string sql = "SELECT record";
  sql.append(detailColumns()).append(" FROM ").append(kDetailsTable).append(" ORDER BY record");
  return sql;
}

bool hasDetailsTable(sqlite3* connection) {
  sqlite3_stmt* statement = nullptr;
  const char* sql = "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1";
  // A failed prepare reads as no table, the same as a database without details.
  if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_text(statement, 1, kDetailsTable.data(), static_cast<int>(kDetailsTable.size()),
                    SQLITE_STATIC);
  const bool found = sqlite3_step(statement) == SQLITE_ROW;
  sqlite3_finalize(statement);
  return found;
}

}  // namespace bazi::db
