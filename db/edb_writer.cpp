/*
 * Writes a new chart database in one transaction. The constructor opens the file, turns the
 * journal off, begins, creates the schema, stores four meta rows and prepares the record insert;
 * append and setDetails bind and step prepared statements; commit finalizes them, commits and
 * closes. Each SQLite failure throws EdbError carrying the extended result code. Without commit,
 * the destructor closes the connection with the transaction still open.
 */
#include "edb_writer.h"

#include "edb_schema.h"

namespace bazi {

EdbWriter::EdbWriter(const std::string& path, std::string_view password, std::string_view salt) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The handle is owned even on failure, since sqlite3_open_v2 can return one with an error that
  // must still be closed.
  connection_.reset(raw);
  if (rc != SQLITE_OK) {
    throw EdbError("cannot create " + path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory"),
                   raw ? sqlite3_extended_errcode(raw) : SQLITE_NOMEM);
  }
  sqlite3_extended_result_codes(raw, 1);
  // The file is a fresh temporary one that is renamed into place only when
  // complete, so a journal would protect nothing; the commit still syncs
  // it, so that it is on the disk before its name is.
  execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; BEGIN");
  execute(db::createSchemaSql());

  std::string meta = "INSERT INTO ";
  meta.append(db::kMetaTable).append(" (key, value) VALUES (?1, ?2)");
  db::Statement insertMeta = db::prepare(raw, meta);
  if (!insertMeta) failWith("cannot write the meta table");
  const std::string hash = db::passwordHash(salt, password);
  const std::pair<std::string_view, std::string_view> entries[] = {
      {db::kFormatKey, db::kFormatName},
      {db::kVersionKey, db::kFormatVersion},
      {db::kSaltKey, salt},
      {db::kPasswordHashKey, hash}};
  // SQLITE_STATIC is enough: the views point at constants, the caller's salt and the local hash,
  // all alive until the step; the reset lets the same statement take the next pair.
  for (const auto& [key, value] : entries) {
    sqlite3_bind_text(insertMeta.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(insertMeta.get(), 2, value.data(), static_cast<int>(value.size()),
                      SQLITE_STATIC);
    if (sqlite3_step(insertMeta.get()) != SQLITE_DONE) failWith("cannot write the meta table");
    sqlite3_reset(insertMeta.get());
  }

  insert_ = db::prepare(raw, db::insertRecordSql());
  if (!insert_) failWith("cannot prepare the record insert");
}

EdbWriter::~EdbWriter() {
  // Without commit the transaction is rolled back when the connection closes.
  storeDetails_.reset();
  insert_.reset();
  connection_.reset();
}

void EdbWriter::failWith(const std::string& what) {
  throw EdbError(what + ": " + sqlite3_errmsg(connection_.get()),
                 sqlite3_extended_errcode(connection_.get()));
}

void EdbWriter::execute(const std::string& sql) {
  char* message = nullptr;
  if (const int rc = sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, &message);
      rc != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw EdbError("cannot write the chart database: " + text,
                   sqlite3_extended_errcode(connection_.get()));
  }
}

void EdbWriter::append(const std::array<std::string_view, kFieldCount>& utf8Fields) {
  // commit resets insert_, so any call after commit throws here.
  if (!insert_) throw EdbError("the chart database is already closed");
  sqlite3_stmt* insert = insert_.get();
  for (int k = 0; k < kFieldCount; ++k) {
    // An empty field is stored as the empty text, not NULL: both read back as
    // empty, but other tools show the difference.
    const std::string_view text = utf8Fields[k];
    // The data of an empty view may be null, and binding null would store NULL, so an empty
    // literal is bound instead.
    sqlite3_bind_text(insert, k + 1, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
  }
  if (sqlite3_step(insert) != SQLITE_DONE)
    failWith("cannot write record " + std::to_string(appended_ + 1));
  sqlite3_reset(insert);
  ++appended_;
}

void EdbWriter::setDetails(int64_t row, const DetailTexts& utf8Details) {
  if (!insert_) throw EdbError("the chart database is already closed");
  if (!storeDetails_) {
    // The details table is made inside the same transaction, only by the first call, so a file
    // without details never has it.
    execute(db::createDetailsSql());
    storeDetails_ = db::prepare(connection_.get(), db::storeDetailsSql());
    if (!storeDetails_) failWith("cannot prepare the birth details");
  }
  sqlite3_stmt* store = storeDetails_.get();
  sqlite3_bind_int64(store, 1, row);
  for (int k = 0; k < kDetailCount; ++k) {
    const std::string_view text = utf8Details[k];
    sqlite3_bind_text(store, k + 2, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
  }
  if (sqlite3_step(store) != SQLITE_DONE) {
    failWith("cannot write the birth details of record " + std::to_string(row));
  }
  sqlite3_reset(store);
}

void EdbWriter::commit() {
  if (!insert_) throw EdbError("the chart database is already closed");
  // Statements are finalized before COMMIT and close, since sqlite3_close refuses a connection
  // with live statements; release hands the handle over so it is not closed twice.
  storeDetails_.reset();
  insert_.reset();
  execute("COMMIT");
  if (const int rc = sqlite3_close(connection_.release()); rc != SQLITE_OK) {
    throw EdbError("cannot close the chart database", rc);
  }
}

}  // namespace bazi
