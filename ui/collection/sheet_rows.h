#pragma once
// A spreadsheet's rows for the workbench's import, read as bazi-db import
// --cast --skip-bad reads them (db/chart_import.h): the encoding found, each
// row checked and its chart cast from its birth where it has none, its birth
// details taken from the columns after the 26, the bad rows left out and
// named in the report.
//
// readRows runs on the import's own thread; report() is read on the
// window's thread once the import has answered.

#include <string>

#include "chart_import.h"
#include "workbench/workbench.h"

namespace bazi::ui {

class SpreadsheetRows : public SheetRows {
 public:
  // `bytes`: the CSV file read whole.
  explicit SpreadsheetRows(std::string bytes) : bytes_(std::move(bytes)) {}
  void readRows(const RowPut& put) override;
  std::vector<std::pair<size_t, BirthDetails>> rowDetails() const override { return details_; }
  const ChartImport& report() const { return report_; }

 private:
  std::string bytes_;
  ChartImport report_;
  std::vector<std::pair<size_t, BirthDetails>> details_;
};

}  // namespace bazi::ui
