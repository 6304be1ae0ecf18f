#include "collection/sheet_rows.h"

#include <stdexcept>

#include "chart_filler.h"
#include "collection/import_report.h"
#include "system_time_zones.h"

namespace bazi::ui {

void SpreadsheetRows::readRows(const RowPut& put) {
  const zones::SystemTimeZones zones;
  ChartFiller filler({}, &zones);
  size_t handed = 0;
  const RowPut counted = [&](const RecordFields& fields) {
    put(fields);
    ++handed;
  };
  const DetailsSink details = [this, &handed](const BirthDetails& row) {
    details_.emplace_back(handed, row);
  };
  try {
    report_ = importChartCsv(std::move(bytes_), {false, true, &filler, &details, &zones}, counted);
  } catch (const ChartImportError& e) {
    // Said as the window says it: the workbench hands the words on as they are.
    throw std::runtime_error(sheetProblemText(e).toStdString());
  }
}

}  // namespace bazi::ui
