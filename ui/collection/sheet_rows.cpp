#include "collection/sheet_rows.h"

#include "chart_filler.h"

namespace bazi::ui {

void SpreadsheetRows::readRows(const RowPut& put) {
  ChartFiller filler;
  report_ = importChartCsv(std::move(bytes_), {false, true, &filler}, put);
}

}  // namespace bazi::ui
