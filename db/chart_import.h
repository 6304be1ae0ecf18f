#pragma once
// Turning a spreadsheet of charts (CSV, title row first) into chart records
// (and, where the caller takes them, each record's birth details, from
// columns after the 26 titled 出生地, 经度, 纬度, 时区, 时间精度, 资料来源, any
// of them in any order):
// the encoding detected (a UTF-8 mark, else the title row's bytes: UTF-8 or
// GB18030), the title row checked, and then every row checked,
// so that a report names each row that cannot be imported (its line and
// reason; the first kListedRowIssues of them, then how many) and each row
// imported with something to say, such as a 八字 that is not four
// sexagenary pillars. Bad rows stop the import, unless they are to be
// skipped: the caller keeps what it was handed only when the report says the
// import is complete. bazi-db import and the window's import both run it.
//
// Used by one thread at a time.

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/time_zones.h"
#include "index/sexagenary_chart.h"
#include "records/birth_details.h"
#include "records/chart_record.h"

namespace bazi {

inline constexpr size_t kListedRowIssues = 100;

enum class RowIssueKind {
  FieldCount,          // not 26 fields: a bad row, unless rows are padded or cut
  Encoding,            // bytes that are not in the file's encoding: a bad row
  NulCharacter,        // a field holding a NUL, which no text holds: a bad row
  NotFourPillars,      // a 八字 that is not four sexagenary pillars: imported, named
  NotFilled,           // the filler could not fill the row's chart: imported as it is, named
  DisagreesWithBirth,  // the 八字 is not the chart its 阳历生日 casts: imported, named
  SummerTime,          // the 阳历生日 is a clock time of China's summer time: imported, named
  BadDetail,           // a birth detail that is not as its column takes: a bad row
};

struct RowIssue {
  size_t line = 0;  // where the row starts in the CSV, 1-based
  RowIssueKind kind = RowIssueKind::FieldCount;
  size_t fields = 0;  // FieldCount: the fields the row has (`field`: those expected)
  std::string text;   // NotFourPillars: the 八字; NotFilled: why (UTF-8); Encoding: the file's
  size_t field = 0;   // Encoding, NulCharacter, BadDetail: the first field at fault, 1-based
  // DisagreesWithBirth (`text` is the 八字): the chart the 阳历生日 casts
  // (UTF-8), and whether the birth lies so near a 节 or the turn of a 时辰
  // that the 八字 is one of its charts too. SummerTime: `text` is the 阳历生日.
  std::string cast;
  bool nearBoundary = false;
};

// The issues of one kind of consequence: the first kListedRowIssues kept, all counted.
class RowIssues {
 public:
  void add(RowIssue issue);
  size_t count() const { return count_; }
  const std::vector<RowIssue>& listed() const { return listed_; }

 private:
  std::vector<RowIssue> listed_;
  size_t count_ = 0;
};

// "line 3: 25 fields, 26 expected", for the command line.
// "line 4: column 28 (经度) \"east 104\" is not ...": what a detail column takes.
std::string rowIssueText(const RowIssue& issue);

// Fills a row's chart before it is checked and imported (bazi-db import --cast).
class ChartRowFiller {
 public:
  virtual ~ChartRowFiller() = default;
  enum class Outcome { Untouched, Filled, Failed };
  // `fields` are the row's 26 UTF-8 texts. On Failed, `why` says why.
  virtual Outcome fill(std::vector<std::string>& fields, std::string& why) = 0;

  // What a row's 阳历生日 says of its 八字, asked once the row is filled and
  // its 八字 is four pillars (`checkChart`: a 八字 the row brought along).
  struct BirthNotes {
    std::string disagreeingCast;  // the chart the birth casts, when the 八字 is another
    bool nearBoundary = false;    // ... and the 八字 is a chart of the birth too
    bool summerTime = false;      // the clock showed China's summer time, not taken off
  };
  virtual BirthNotes noteBirth(const std::vector<std::string>& fields, bool checkChart) {
    (void)fields;
    (void)checkChart;
    return {};
  }
  // The 时区 the next row's 阳历生日 was written in, as the tz database names
  // it; empty for the filler's own clock. Said before each row is filled.
  virtual void useZone(std::string_view zone) { (void)zone; }
};

// Receives the birth details (GBK, normalized) of the row just handed to the
// record sink, for rows with some detail known.
using DetailsSink = std::function<void(const BirthDetails&)>;

struct ChartImportOptions {
  bool lenient = false;  // pad or cut rows without 26 fields instead of refusing them
  bool skipBad = false;  // import the other rows when some are bad
  ChartRowFiller* filler = nullptr;
  // Takes the details columns; without it a sheet with columns after the 26
  // is refused as before (or they are cut, when lenient).
  const DetailsSink* details = nullptr;
  // Where a row's 时区 is looked up: a zone it does not know makes the row
  // bad. Without it a 时区 is checked for its characters only.
  const calendar::TimeZoneDatabase* zones = nullptr;
};

struct ChartImport {
  std::string encoding;          // "UTF-8", "UTF-8 with BOM" or "GB18030"
  size_t records = 0;            // rows handed to the sink
  size_t adjustedRows = 0;       // padded or cut (lenient)
  size_t firstAdjustedLine = 0;  // line of the first of them
  size_t filledCharts = 0;
  size_t unfilledCharts = 0;  // the filler failed
  RowIssues bad;              // rows not imported
  RowIssues warnings;         // rows imported, named
  // Rows imported whose 八字 disagrees with their 阳历生日, and whose
  // 阳历生日 falls in summer time (with a filler only).
  RowIssues disagreeing;
  RowIssues summerTime;
  // The sink's records are to be kept: no row was bad, or bad rows were skipped.
  bool complete() const { return bad.count() == 0 || skipped; }
  bool skipped = false;
};

// Receives each row to import, as 26 UTF-8 texts.
using ChartRecordSink = std::function<void(const std::array<std::string_view, kFieldCount>&)>;

// Why a text is no chart spreadsheet.
enum class SheetProblem {
  Utf16,           // the file is UTF-16
  NoTitleRow,      // the file holds no row at all
  TitleFields,     // the title row has `number` fields, not 26 (rows are not padded or cut)
  WrongTitle,      // column `number` of the title row is titled `text`, not as expected
  QuoteNotClosed,  // a quoted field starting on `line` runs to the end of the file
  TextAfterQuote,  // on `line` a closing quote is followed by more than a comma or line break
  ExtraColumn,     // column `number` after the 26 is titled `text`, which is no birth detail
                   // (or one titled twice)
};

// A text that is no chart spreadsheet: the problem, for the window to word,
// and one English line, with the line number where one applies.
class ChartImportError : public std::runtime_error {
 public:
  ChartImportError(SheetProblem problem, size_t line, size_t number = 0, std::string text = {});
  SheetProblem problem() const { return problem_; }
  size_t line() const { return line_; }  // 1-based; 0 where none applies
  size_t number() const { return number_; }
  const std::string& text() const { return text_; }  // UTF-8, as the file has it

 private:
  SheetProblem problem_;
  size_t line_;
  size_t number_;
  std::string text_;
};

// Reads the CSV `bytes` (UTF-8 with or without BOM, or GB18030) and hands the
// rows to import to `sink`. A row whose bytes are not in the file's encoding
// is a bad row of its own; it does not change how the others are read. Once
// a row is bad and bad rows are not skipped, no further row is handed over,
// but every row is still checked. Throws ChartImportError.
ChartImport importChartCsv(std::string_view bytes, const ChartImportOptions& options,
                           const ChartRecordSink& sink);

}  // namespace bazi
