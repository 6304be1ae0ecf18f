#include "records/table_csv.h"

#include <array>
#include <span>
#include <string>

#include "text/csv.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

// Rows are gathered into blocks of about this size before they are written.
constexpr size_t kBlockBytes = 1 << 20;

void appendUtf8Row(const ChartTable& table, size_t row, const BirthDetails* details,
                   bool withDetails, std::string& out) {
  const size_t width = kFieldCount + (withDetails ? kDetailCount : 0);
  std::array<std::string, kFieldCount + kDetailCount> cells;
  std::array<std::string_view, kFieldCount + kDetailCount> views;
  for (size_t k = 0; k < width; ++k) {
    if (k < kFieldCount) {
      cells[k] = gbk::toUtf8(table.cell(row, static_cast<int>(k)));
    } else if (row == 0) {
      cells[k] = gbk::toUtf8(DetailTitles[k - kFieldCount]);
    } else if (details != nullptr) {
      cells[k] = gbk::toUtf8((*details)[k - kFieldCount]);
    }
    views[k] = cells[k];
  }
  csv::appendRow(out, std::span(views.data(), width));
}

bool anyDetails(const ChartTable& table, const DetailsOfRecord& details) {
  if (!details) return false;
  for (size_t r = 1; r <= table.recordCount(); ++r) {
    if (details(table.recordAt(r)) != nullptr) return true;
  }
  return false;
}

}  // namespace

bool writeTableCsv(const ChartTable& table, std::ostream& out, const DetailsOfRecord& details) {
  const bool withDetails = anyDetails(table, details);
  std::string block;
  for (size_t row = 0; row <= table.recordCount(); ++row) {
    const BirthDetails* rowDetails =
        withDetails && row > 0 ? details(table.recordAt(row)) : nullptr;
    appendUtf8Row(table, row, rowDetails, withDetails, block);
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
