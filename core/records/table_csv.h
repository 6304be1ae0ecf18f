#pragma once
// A records or results table as UTF-8 CSV: the title row, then every record
// in table order. The window's export and bazi-query-cli write the same bytes
// through this one writer.
//
// It reads the table: safe for concurrent access while no one changes the table.

#include <ostream>

#include "records/record_table.h"

namespace bazi {

// Writes rows 0 to recordCount(); returns false when the stream failed.
bool writeTableCsv(const ChartTable& table, std::ostream& out);

}  // namespace bazi
