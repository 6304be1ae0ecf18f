#pragma once
// The layout of a chart database file (*.edb), shared by the reader and the
// writer. docs/chart-database.md describes it for other programs.

#include <string>
#include <string_view>

struct sqlite3;

namespace bazi::db {

inline constexpr std::string_view kChartTable = "charts";
inline constexpr std::string_view kMetaTable = "edb_meta";
// How each birth was recorded (records/birth_details.h), for the records
// that say: made with the first details a file keeps, so a file without
// details has no such table.
inline constexpr std::string_view kDetailsTable = "birth_details";
inline constexpr std::string_view kFormatName = "bazi-chart-database";
inline constexpr std::string_view kFormatVersion = "1";

// Keys of the meta table.
inline constexpr std::string_view kFormatKey = "format";
inline constexpr std::string_view kVersionKey = "version";
inline constexpr std::string_view kSaltKey = "salt";
inline constexpr std::string_view kPasswordHashKey = "password_sha256";

// Lower-case hex SHA-256 of the salt text followed by the password.
std::string passwordHash(std::string_view salt, std::string_view password);

// Lower-case hex SHA-256 of `bytes`, 64 characters (OpenSSL's libcrypto).
std::string sha256Hex(std::string_view bytes);

// 16 random bytes as 32 hex digits.
std::string randomSalt();

// Creates both tables of an empty chart database (column names are the 26
// titles in UTF-8).
std::string createSchemaSql();

// INSERT of one record with parameters ?1 to ?26.
std::string insertRecordSql();

// Every row of the chart table in insertion order: its rowid, then all columns.
std::string selectRecordsSql();

// Creates the details table: `record`, the chart table's rowid, then the six
// details, columns titled in UTF-8 as the chart table's are.
std::string createDetailsSql();
// Stores the details of record ?1 (?2 to ?7), replacing what it had.
std::string storeDetailsSql();
// Every row of the details table: the record, then the six details.
std::string selectDetailsSql();
// True when the database of `connection` has the details table.
bool hasDetailsTable(sqlite3* connection);

}  // namespace bazi::db
