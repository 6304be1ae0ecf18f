#pragma once
// The three commands of bazi-db. Each throws std::runtime_error with a
// one-line message on failure.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "chart_import.h"

namespace bazi::tools {

struct ImportRequest {
  bool lenient = false;  // pad or cut rows without 26 fields
  bool force = false;    // replace an existing database
  bool skipBad = false;  // import the other rows when some are bad
  bool cast = false;     // rows without a 八字 get the chart cast from their 阳历生日
};

// CSV with the title row → a new chart database. When a row is bad and bad
// rows are not skipped, no database is written: the report then says the
// import is not complete.
ChartImport importCsv(const std::string& csvPath, const std::string& databasePath,
                      const ImportRequest& request);

// A chart database → UTF-8 CSV with the title row, to `csvPath` or, when it is
// empty, to `out`. Returns the number of records.
size_t exportCsv(const std::string& databasePath, const std::string& csvPath, bool force,
                 bool byteOrderMark, std::ostream& out);

// The record count of a chart database.
size_t countRecords(const std::string& databasePath);

}  // namespace bazi::tools
