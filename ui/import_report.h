#pragma once
// What the window says after 导入表格…: how many rows went into which
// collection, how many were given a chart, and every row it refused or could
// not cast with its line number (the first hundred of each, then how many
// more), so the user can mend the spreadsheet and import those rows again.

#include <QString>

#include "records/sheet_import.h"

namespace bazi::ui {

// Rows listed of each kind before "另有 N 行".
inline constexpr size_t kListedRows = 100;

QString importReportText(const SheetReport& report, const QString& collection);

}  // namespace bazi::ui
