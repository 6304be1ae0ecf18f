#pragma once
// The command 导出结果…: the ResultTable as UTF-8 CSV with its title row, the
// same bytes bazi-query-cli --format csv writes.

#include <QString>

#include "file_dialogs.h"
#include "query/query_ports.h"
#include "records/record_table.h"

namespace bazi::ui {

void exportResults(const ResultTable& results, FileDialogs& dialogs, MessagePort& messages,
                   const QString& defaultFolder);

}  // namespace bazi::ui
