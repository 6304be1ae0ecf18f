#include "records/table_csv.h"

#include <array>
#include <string>

#include "text/csv.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

// Rows are gathered into blocks of about this size before they are written.
constexpr size_t kBlockBytes = 1 << 20;

void appendUtf8Row(const ChartTable& table, size_t row, std::string& out) {
  std::array<std::string, kFieldCount> cells;
  std::array<std::string_view, kFieldCount> views;
  for (int k = 0; k < kFieldCount; ++k) {
    cells[k] = gbk::toUtf8(table.cell(row, k));
    views[k] = cells[k];
  }
  csv::appendRow(out, views);
}

}  // namespace

bool writeTableCsv(const ChartTable& table, std::ostream& out) {
  std::string block;
  for (size_t row = 0; row <= table.recordCount(); ++row) {
    appendUtf8Row(table, row, block);
    if (block.size() >= kBlockBytes) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace bazi
