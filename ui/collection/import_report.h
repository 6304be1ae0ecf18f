#pragma once
// What the window says after 导入表格…: how many rows went into which
// collection, how many were given a chart, and every row it refused, could
// not cast, or took with a 八字 that is no chart, with its line number (the
// first hundred of each, then how many more), so the user can mend the
// spreadsheet and import those rows again; then the rows whose 八字 is not
// the chart their 阳历生日 casts, and those born in summer time, as
// bazi-db check and import list them.

#include <QString>

#include "chart_import.h"

namespace bazi::ui {

QString importReportText(const ChartImport& report, const QString& collection);

// Why a file is no chart spreadsheet, as the window says it.
QString sheetProblemText(const ChartImportError& error);

}  // namespace bazi::ui
