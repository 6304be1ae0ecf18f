#pragma once
// The import of a spreadsheet of charts: a CSV file whose first row holds the
// 26 column titles, in UTF-8 (with or without a byte order mark) or GB18030.
// The encoding is detected, the titles checked, every row checked and, when
// asked, given the chart cast from its 阳历生日; the rows to import go to a
// sink (a new chart database, or a change of a loaded one), and a report
// tells what became of every row. One import logic for bazi-db import and
// the window's 导入表格….
//
// An import object is used from one thread; with two threads it reads and
// casts the rows on a thread of its own while the caller's thread takes them.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/chart_caster.h"
#include "records/chart_record.h"
#include "records/edit_ports.h"
#include "records/record_table.h"

namespace bazi {

// The spreadsheet's text, made UTF-8.
struct SheetText {
  std::string utf8;
  std::string encoding;  // "UTF-8", "UTF-8 with BOM" or "GB18030"
};

// A UTF-8 byte order mark means UTF-8; otherwise text that is valid UTF-8 is
// UTF-8, and anything else is taken as GB18030 (which covers GBK). UTF-16 is
// refused with a hint. Throws std::runtime_error.
SheetText decodeSheet(std::string bytes);

// A row with more or fewer fields than 26.
class FieldCountError : public std::runtime_error {
 public:
  FieldCountError(size_t line, size_t fields);
  size_t line() const { return line_; }
  size_t fields() const { return fields_; }

 private:
  size_t line_;
  size_t fields_;
};

// What becomes of a row that has not 26 fields.
enum class BadRows {
  Stop,    // the import fails with a FieldCountError
  Adjust,  // padded with empty fields or cut to 26
  Refuse,  // left out, and listed in the report
};

struct SheetOptions {
  BadRows badRows = BadRows::Stop;
  // Fill an empty 八字 from the 阳历生日, and an empty 阴历生日 and 闰月 with it.
  bool castCharts = false;
  calendar::CastOptions cast;
  // 1: the caller's thread does everything; 2: rows are read and cast on a
  // thread of their own while the caller's thread hands them on.
  unsigned threads = 1;
};

struct RowProblem {
  enum class Kind {
    FieldCount,       // `fields` fields (refused)
    NoBirth,          // no 阳历生日 to cast from (imported without a chart)
    UnreadableBirth,  // the 阳历生日 does not read as a date-time; `why` says how
  };
  size_t line;
  Kind kind;
  size_t fields = 0;
  std::string why;  // a short English phrase
};

struct SheetReport {
  std::string encoding;
  size_t imported = 0;
  size_t castCharts = 0;                 // rows given a chart under castCharts
  size_t adjustedRows = 0;               // rows padded or cut under BadRows::Adjust
  size_t firstAdjustedLine = 0;          // line of the first of them
  std::vector<RowProblem> refusedRows;   // left out, in line order
  std::vector<RowProblem> uncastRows;    // imported without the chart they lacked
};

// Where the rows go, as they are stored (UTF-8).
class SheetSink {
 public:
  virtual ~SheetSink() = default;
  virtual void add(const RecordFields& utf8) = 0;
};

// Told how far an import has come, every few hundred rows, on the caller's thread.
class SheetProgress {
 public:
  virtual ~SheetProgress() = default;
  virtual void progress(size_t rowsDone, size_t bytesRead, size_t bytesTotal) = 0;
};

// Imports every row of `text` into `sink`. `copies`, when given, also
// receives every row the sink took, in GBK as the window's tables hold it
// and in the same order, on the caller's thread. Throws
// std::runtime_error naming the line for a title row that is not the 26
// titles (under BadRows::Adjust only the titles present are checked),
// csv::ParseError for text that is no CSV, FieldCountError under
// BadRows::Stop, and whatever the sink throws; the sink has then taken some
// rows, which its owner discards.
SheetReport importSheet(const SheetText& text, const SheetOptions& options, SheetSink& sink,
                        SheetProgress* progress = nullptr, ChartTable* copies = nullptr);

}  // namespace bazi
