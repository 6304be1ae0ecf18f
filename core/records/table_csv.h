#pragma once
// A records or results table as UTF-8 CSV: the title row, then every record
// in table order. The window's export and bazi-query-cli write the same bytes
// through this one writer.
//
// It reads the table: safe for concurrent access while no one changes the table.

#include <functional>
#include <ostream>

#include "records/birth_details.h"
#include "records/record_table.h"

namespace bazi {

// The birth details of a table's record, or nullptr when it has none.
using DetailsOfRecord = std::function<const BirthDetails*(RecordView)>;

// Writes rows 0 to recordCount(); returns false when the stream failed. With
// `details`, when some record has details, the six columns of the details
// follow the 26, titled and written as bazi-db export writes them and as an
// import reads them back; otherwise the table is written as it always was.
bool writeTableCsv(const ChartTable& table, std::ostream& out, const DetailsOfRecord& details = {});

}  // namespace bazi
