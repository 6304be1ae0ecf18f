#pragma once
// The file commands of bazi-db. Each throws std::runtime_error with a
// one-line message on failure.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "chart_import.h"
#include "file_recovery.h"

namespace bazi::tools {

struct ImportRequest {
  bool lenient = false;  // pad or cut rows without 26 fields
  bool force = false;    // replace an existing database
  bool skipBad = false;  // import the other rows when some are bad
  bool cast = false;     // rows without a 八字 get the chart cast from their 阳历生日
};

struct ImportOutcome {
  ChartImport report;
  db::Recovery recovered;  // what was done to the replaced file before it was replaced
};

// CSV with the title row → a new chart database (db/new_chart_file.h). When
// a row is bad and bad rows are not skipped, no database is written: the
// report then says the import is not complete.
ImportOutcome importCsv(const std::string& csvPath, const std::string& databasePath,
                        const ImportRequest& request);

// A chart database → UTF-8 CSV with the title row, to `csvPath` or, when it is
// empty, to `out`. Returns the number of records.
size_t exportCsv(const std::string& databasePath, const std::string& csvPath, bool force,
                 bool byteOrderMark, std::ostream& out);

// The record count of a chart database, once SQLite's quick check found it
// whole.
size_t countRecords(const std::string& databasePath);

struct RecoveredFile {
  db::Recovery done;
  size_t records = 0;  // when the file is there
  bool present = false;
};

// Recovers a chart database a program left half-written (db/file_recovery.h)
// and checks the whole file with SQLite's integrity check. Throws, naming
// what was recovered before the failure, when the file is not whole.
RecoveredFile recoverDatabase(const std::string& databasePath);

}  // namespace bazi::tools
