#pragma once
// Writes a new chart database: the schema, the password record and the
// records, all in one transaction, synced to the disk when committed. It
// writes a fresh file in place, without a journal: bazi-db import and the
// window's new collections write through new_chart_file.h, which puts the
// file in place only when whole; changes to an existing database go through
// edb_editor.h.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "records/birth_details.h"
#include "records/chart_record.h"
#include "sqlite_handle.h"

namespace bazi {

class EdbError : public std::runtime_error {
 public:
  explicit EdbError(const std::string& what, int sqliteCode = 0)
      : std::runtime_error(what), sqliteCode_(sqliteCode) {}
  // SQLite's extended result code of the failure, 0 when it was none of SQLite's.
  int sqliteCode() const { return sqliteCode_; }

 private:
  int sqliteCode_;
};

// The six birth details of a record as UTF-8 texts.
using DetailTexts = std::array<std::string_view, kDetailCount>;

class EdbWriter {
 public:
  // Opens `path`, which must not exist yet or be an empty file (such as a
  // fresh temporary file), and starts the transaction. `salt` is normally
  // random; a fixed one makes the file reproducible. Throws EdbError.
  EdbWriter(const std::string& path, std::string_view password, std::string_view salt);
  ~EdbWriter();
  EdbWriter(const EdbWriter&) = delete;
  EdbWriter& operator=(const EdbWriter&) = delete;

  // Appends one record of 26 UTF-8 texts. Throws EdbError.
  void append(const std::array<std::string_view, kFieldCount>& utf8Fields);
  // Stores the birth details of record `row` (its rowid: the n-th appended
  // is row n), making the details table with the first. Throws EdbError.
  void setDetails(int64_t row, const DetailTexts& utf8Details);
  // Commits, syncs and closes. Without it the file holds no records.
  void commit();

  size_t recordCount() const { return appended_; }

 private:
  void execute(const std::string& sql);
  [[noreturn]] void failWith(const std::string& what);

  db::Connection connection_;
  db::Statement insert_;
  db::Statement storeDetails_;  // prepared with the first details, which make the table
  size_t appended_ = 0;
};

}  // namespace bazi
