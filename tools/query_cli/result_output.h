#pragma once
// Writes a result table, title row first, as UTF-8 CSV, TSV or aligned text.

#include <ostream>

#include "cli_options.h"
#include "records/record_table.h"
#include "records/table_csv.h"

namespace bazi::cli {

// CSV carries the records' birth details after the 26 when some match has
// them (`details`), as the window's export does.
void writeResults(const ResultTable& results, OutputFormat format, std::ostream& out,
                  const DetailsOfRecord& details = {});

}  // namespace bazi::cli
