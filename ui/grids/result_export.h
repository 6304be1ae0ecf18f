#pragma once
// The command 导出结果…: the ResultTable as UTF-8 CSV with its title row, the
// same bytes bazi-query-cli --format csv writes. The dialog starts in the
// folder last used (else the documents folder) with a name like
// "查询结果-20261213-1530.csv"; a name typed without a suffix gets ".csv".
// The records' birth details follow the 26 columns when some match has them.

#include <QString>

#include "ports/file_dialogs.h"
#include "query/query_ports.h"
#include "records/record_table.h"
#include "records/table_csv.h"

namespace bazi::ui {

// The path written; empty when the user cancelled or the file could not be
// written (which a message says).
QString exportResults(const ResultTable& results, FileDialogs& dialogs, MessagePort& messages,
                      const DetailsOfRecord& details = {});

}  // namespace bazi::ui
