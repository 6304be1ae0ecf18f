#include "chart_import.h"

#include <algorithm>

#include "text/csv.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi {
namespace {

bool startsWith(const std::string& bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Turns `bytes` into UTF-8 and says what they were: a UTF-8 byte order mark
// means UTF-8; otherwise text that is valid UTF-8 is UTF-8, and anything else
// is taken as GB18030 (which covers GBK).
std::string decodeInPlace(std::string& bytes) {
  if (startsWith(bytes, "\xEF\xBB\xBF")) {
    bytes.erase(0, 3);
    if (!gbk::isValidUtf8(bytes)) {
      throw ChartImportError("the file starts with a UTF-8 mark but is not valid UTF-8");
    }
    return "UTF-8 with BOM";
  }
  if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
    throw ChartImportError("the file is UTF-16; save it as CSV in UTF-8 or GB18030");
  }
  if (gbk::isValidUtf8(bytes)) return "UTF-8";
  bytes = gbk::toUtf8(bytes);
  return "GB18030";
}

std::string trimmedBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string fieldCountText(size_t line, size_t fields) {
  return "line " + std::to_string(line) + ": " + std::to_string(fields) + " fields, " +
         std::to_string(kFieldCount) + " expected";
}

// The title row must name the 26 columns in order; when rows are padded or
// cut, only the columns it has are checked.
void checkTitles(const std::vector<std::string>& titles, size_t line, bool lenient) {
  if (!lenient && titles.size() != static_cast<size_t>(kFieldCount)) {
    throw ChartImportError(fieldCountText(line, titles.size()) +
                           " in the title row (--lenient pads or cuts such rows)");
  }
  const size_t present = std::min(titles.size(), static_cast<size_t>(kFieldCount));
  for (size_t k = 0; k < present; ++k) {
    const std::string expected = gbk::toUtf8(ColumnTitles[k]);
    if (trimmedBlanks(titles[k]) != expected) {
      throw ChartImportError("line " + std::to_string(line) + ": column " + std::to_string(k + 1) +
                             " is titled \"" + shown::text(titles[k]) + "\", expected \"" +
                             expected + "\"");
    }
  }
}

bool blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string::npos; }

class RowImport {
 public:
  RowImport(const ChartImportOptions& options, const ChartRecordSink& sink, ChartImport& report)
      : options_(options), sink_(sink), report_(report) {}

  void take(std::vector<std::string>& fields, size_t line) {
    if (fields.size() != static_cast<size_t>(kFieldCount)) {
      if (!options_.lenient) {
        report_.bad.add({line, RowIssueKind::FieldCount, fields.size(), {}});
        return;
      }
      if (report_.adjustedRows++ == 0) report_.firstAdjustedLine = line;
      fields.resize(kFieldCount);
    }
    if (options_.filler != nullptr) fill(fields, line);
    const std::string& chart = fields[kChartField];
    if (!blank(chart) && !isFourSexagenaryPillars(gbk::fromUtf8(chart))) {
      report_.warnings.add({line, RowIssueKind::NotFourPillars, 0, chart});
    }
    // After a bad row nothing is imported, unless bad rows are skipped.
    if (report_.bad.count() != 0 && !options_.skipBad) return;
    for (int k = 0; k < kFieldCount; ++k) record_[k] = fields[k];
    sink_(record_);
    ++report_.records;
  }

 private:
  void fill(std::vector<std::string>& fields, size_t line) {
    std::string why;
    switch (options_.filler->fill(fields, why)) {
      case ChartRowFiller::Outcome::Filled:
        ++report_.filledCharts;
        break;
      case ChartRowFiller::Outcome::Failed:
        ++report_.unfilledCharts;
        report_.warnings.add({line, RowIssueKind::NotFilled, 0, why});
        break;
      case ChartRowFiller::Outcome::Untouched:
        break;
    }
  }

  const ChartImportOptions& options_;
  const ChartRecordSink& sink_;
  ChartImport& report_;
  std::array<std::string_view, kFieldCount> record_;
};

}  // namespace

void RowIssues::add(RowIssue issue) {
  if (listed_.size() < kListedRowIssues) listed_.push_back(std::move(issue));
  ++count_;
}

std::string rowIssueText(const RowIssue& issue) {
  switch (issue.kind) {
    case RowIssueKind::FieldCount:
      return fieldCountText(issue.line, issue.fields);
    case RowIssueKind::NotFourPillars:
      return "line " + std::to_string(issue.line) + ": the 八字 \"" + shown::text(issue.text) +
             "\" is not four sexagenary pillars";
    case RowIssueKind::NotFilled:
      break;
  }
  return "line " + std::to_string(issue.line) + ": " + shown::text(issue.text) +
         ": not cast, imported as it is";
}

ChartImport importChartCsv(std::string bytes, const ChartImportOptions& options,
                           const ChartRecordSink& sink) {
  ChartImport report;
  report.encoding = decodeInPlace(bytes);
  csv::Reader reader(bytes);
  std::vector<std::string> fields;
  try {
    if (!reader.next(fields)) throw ChartImportError("the file has no title row");
    checkTitles(fields, reader.recordLine(), options.lenient);
    RowImport rows(options, sink, report);
    while (reader.next(fields)) rows.take(fields, reader.recordLine());
  } catch (const csv::ParseError& e) {
    throw ChartImportError(e.what());
  }
  report.skipped = options.skipBad && report.bad.count() != 0;
  return report;
}

}  // namespace bazi
