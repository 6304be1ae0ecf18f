/*
 * Reads a chart spreadsheet given as CSV bytes and passes each accepted row's 26 fields to the
 * sink, and its birth details to the caller's details callback. importChartCsv refuses UTF-16,
 * strips a UTF-8 mark and lets RowDecoder choose the encoding from the title row, whose extra
 * titles fix which detail each later column holds. Each following row is checked for its encoding
 * and for NUL bytes, turned into UTF-8, then handed to RowImport::take, which pads or cuts it,
 * reads its details, fills its chart and records warnings. Faults of the whole file throw
 * ChartImportError; faults of a row go into the returned report.
 */
#include "chart_import.h"

#include <algorithm>

#include "text/csv.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi {
namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `number` is a field count for TitleFields and a 1-based column for WrongTitle and ExtraColumn;
// WrongTitle with number 3 quotes ColumnTitles[2]. TextAfterQuote takes the message after the
// switch.
std::string problemText(SheetProblem problem, size_t line, size_t number, const std::string& text) {
  const std::string at = "line " + std::to_string(line) + ": ";
  switch (problem) {
    case SheetProblem::Utf16:
      return "the file is UTF-16; save it as CSV in UTF-8 or GB18030";
    case SheetProblem::NoTitleRow:
      return "the file has no title row";
    case SheetProblem::TitleFields:
      return at + std::to_string(number) + " fields, " + std::to_string(kFieldCount) +
             " expected in the title row (--lenient pads or cuts such rows)";
    case SheetProblem::WrongTitle:
      return at + "column " + std::to_string(number) + " is titled \"" + shown::text(text) +
             "\", expected \"" + gbk::toUtf8(ColumnTitles[number - 1]) + "\"";
    case SheetProblem::QuoteNotClosed:
      return at + "a quoted field is not closed";
    case SheetProblem::ExtraColumn: {
      // The message lists every detail title, comma-separated, as the titles an extra column may
      // carry.
      std::string titles;
      for (const std::string_view title : DetailTitles) {
        titles += (titles.empty() ? "" : ", ") + gbk::toUtf8(title);
      }
      return at + "column " + std::to_string(number) + " is titled \"" + shown::text(text) +
             "\": columns after the 26 are birth details, each once: " + titles;
    }
    case SheetProblem::TextAfterQuote:
      break;
  }
  return at + "text after the closing quote of a field";
}

// How the rows' bytes are read: the file's encoding, found from a UTF-8 mark
// or else from the title row, which every chart spreadsheet writes in
// Chinese. Each row is checked against it by itself, so one row in another
// encoding is named rather than taken to say what the whole file is.
class RowDecoder {
 public:
  enum class Encoding { Utf8, Utf8WithMark, Gb18030 };

  explicit RowDecoder(Encoding encoding) : encoding_(encoding) {}

  // A UTF-8 mark decides at once; otherwise titles that are all valid UTF-8 mean a UTF-8 file, and
  // any title that is not makes the file GB18030.
  static RowDecoder forTitles(bool marked, const std::vector<std::string>& titles) {
    if (marked) return RowDecoder(Encoding::Utf8WithMark);
    const bool utf8 = std::all_of(titles.begin(), titles.end(),
                                  [](const std::string& title) { return gbk::isValidUtf8(title); });
    return RowDecoder(utf8 ? Encoding::Utf8 : Encoding::Gb18030);
  }

  std::string name() const {
    return encoding_ == Encoding::Utf8           ? "UTF-8"
           : encoding_ == Encoding::Utf8WithMark ? "UTF-8 with BOM"
                                                 : "GB18030";
  }

  // The encoding a row's bytes are read in.
  std::string rowEncoding() const { return encoding_ == Encoding::Gb18030 ? "GB18030" : "UTF-8"; }

  // A GB18030 file whose every byte is GB18030, as most are, is turned into
  // UTF-8 in one piece (into `utf8`): its rows then need nothing more.
  bool convertsWhole(std::string_view text, std::string& utf8) {
    // Only a GB18030 file whose whole text is valid qualifies; once it is converted,
    // convertedWhole_ turns badField and toUtf8 into no-ops, since the reader then yields UTF-8
    // fields.
    if (encoding_ != Encoding::Gb18030 || !gbk::isValidGb18030(text)) return false;
    utf8 = gbk::toUtf8(text);
    convertedWhole_ = true;
    return true;
  }

  // The first field whose bytes are not in the file's encoding, 1-based; 0
  // when there is none.
  size_t badField(const std::vector<std::string>& fields) const {
    if (convertedWhole_) return 0;
    for (size_t k = 0; k < fields.size(); ++k) {
      const bool valid = encoding_ == Encoding::Gb18030 ? gbk::isValidGb18030(fields[k])
                                                        : gbk::isValidUtf8(fields[k]);
      if (!valid) return k + 1;
    }
    return 0;
  }

  // Turns a row's fields into UTF-8. GB18030 rows are converted in one
  // piece: the fields joined by NULs, which no field holds.
  void toUtf8(std::vector<std::string>& fields) {
    // UTF-8 files pass through as they are.
    if (encoding_ != Encoding::Gb18030 || convertedWhole_) return;
    joined_.clear();
    for (size_t k = 0; k < fields.size(); ++k) {
      // Joining lets one conversion handle the whole row; the NUL separators come back as NULs in
      // the UTF-8 text, which is where the row is split again.
      if (k > 0) joined_ += '\0';
      joined_ += fields[k];
    }
    const std::string utf8 = gbk::toUtf8(joined_);
    size_t start = 0;
    for (std::string& field : fields) {
      // The last field has no NUL after it, so find returns npos and min clamps its end to the
      // text's size; a row {"甲", "乙"} joins to 甲, NUL, 乙 and splits back into the same two fields.
      const size_t end = std::min(utf8.find('\0', start), utf8.size());
      field.assign(utf8, start, end - start);
      start = end + 1;
    }
  }

 private:
  Encoding encoding_;
  bool convertedWhole_ = false;
  std::string joined_;
};

// Returns the 1-based number of the first field holding a NUL, or 0; rows are checked before
// toUtf8, whose split at NULs would cut such a field in two.
size_t fieldWithNul(const std::vector<std::string>& fields) {
  for (size_t k = 0; k < fields.size(); ++k) {
    if (fields[k].find('\0') != std::string::npos) return k + 1;
  }
  return 0;
}

std::string trimmedBlanks(std::string_view text) {
  // Only spaces and tabs count as blanks; a text of nothing else trims to empty.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string fieldCountText(size_t line, size_t fields, size_t expected) {
  // An expected count of 0 is shown as kFieldCount.
  return "line " + std::to_string(line) + ": " + std::to_string(fields) + " fields, " +
         std::to_string(expected == 0 ? kFieldCount : expected) + " expected";
}

// The detail titled `utf8Title`.
int detailNamed(std::string_view utf8Title) {
  // Maps a detail title, as carried in a BadDetail issue, back to its detail; a title that matches
  // none gives kPlaceDetail.
  for (int k = 0; k < kDetailCount; ++k) {
    if (gbk::toUtf8(DetailTitles[k]) == utf8Title) return k;
  }
  return kPlaceDetail;
}

ChartImportError fromCsv(const csv::ParseError& error) {
  // Any CSV parse error other than an unclosed quote is reported as text after a closing quote, at
  // the parser's line.
  return ChartImportError(error.kind() == csv::ParseError::Kind::QuoteNotClosed
                              ? SheetProblem::QuoteNotClosed
                              : SheetProblem::TextAfterQuote,
                          error.line());
}

// The details the columns after the 26 hold, in their order, when the caller
// takes details: each titled with a detail's title, once. When rows are cut,
// the columns from the first other title on are cut.
std::vector<int> detailColumns(const std::vector<std::string>& titles, size_t line,
                               const ChartImportOptions& options) {
  std::vector<int> details;
  // Without a details callback no extra column is accepted here, so extra titles later fail the
  // width check of checkTitles unless rows may be cut.
  if (options.details == nullptr) return details;
  for (size_t k = kFieldCount; k < titles.size(); ++k) {
    // Titles are compared trimmed against the UTF-8 detail titles.
    const std::string title = trimmedBlanks(titles[k]);
    const auto* named = std::find_if(DetailTitles.begin(), DetailTitles.end(),
                                     [&](std::string_view t) { return gbk::toUtf8(t) == title; });
    // The detail's number is its index in DetailTitles; for an unknown title it equals the array's
    // size and is never stored.
    const int detail = static_cast<int>(named - DetailTitles.begin());
    if (named == DetailTitles.end() ||
        std::find(details.begin(), details.end(), detail) != details.end()) {
      // An unknown or repeated title ends the list when lenient, leaving that column and those
      // after it to be cut from every row; otherwise it throws ExtraColumn naming its 1-based
      // column, k + 1.
      if (options.lenient) break;
      throw ChartImportError(SheetProblem::ExtraColumn, line, k + 1, titles[k]);
    }
    details.push_back(detail);
  }
  return details;
}

// The title row must name the 26 columns in order, then the details' columns
// there are; when rows are padded or cut, only the columns it has are checked.
void checkTitles(const std::vector<std::string>& titles, size_t line, bool lenient, size_t width) {
  // Strict mode needs exactly the 26 columns plus the accepted detail columns; lenient mode checks
  // only the titles present among the first 26, so a short title row passes when those match.
  if (!lenient && titles.size() != width) {
    throw ChartImportError(SheetProblem::TitleFields, line, titles.size());
  }
  const size_t present = std::min(titles.size(), static_cast<size_t>(kFieldCount));
  for (size_t k = 0; k < present; ++k) {
    if (trimmedBlanks(titles[k]) != gbk::toUtf8(ColumnTitles[k])) {
      throw ChartImportError(SheetProblem::WrongTitle, line, k + 1, titles[k]);
    }
  }
}

bool blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The reason a detail's column refuses a value, for the command line.
std::string_view detailRule(int detail) {
  // Each text completes a BadDetail message after "is not"; details without a rule of their own
  // are described as text.
  switch (detail) {
    case kLongitudeDetail:
      return "degrees east from -180 to 180, such as 116.40 (west negative)";
    case kLatitudeDetail:
      return "degrees north from -90 to 90, such as 39.90 (south negative)";
    case kZoneDetail:
      return "a zone name of the tz database, such as Asia/Hong_Kong";
    case kPrecisionDetail:
      return "one of 分钟, 刻, 时辰, 不详";
    case kGradeDetail:
      return "one of AA, A, B, C, DD, X (or its name, such as 出生证明或医院记录)";
    default:
      return "text";
  }
}

class RowImport {
 public:
  // width_ is the field count every row must have, the 26 plus one per detail column; it is
  // computed from detailColumns_, which is declared before it and so is already set.
  RowImport(const ChartImportOptions& options, const ChartRecordSink& sink, ChartImport& report,
            std::vector<int> detailColumns)
      : options_(options),
        sink_(sink),
        report_(report),
        detailColumns_(std::move(detailColumns)),
        width_(kFieldCount + detailColumns_.size()) {}

  void take(std::vector<std::string>& fields, size_t line) {
    // A row of another width is bad when strict; when lenient it is padded with empty fields or
    // cut to width_.
    if (fields.size() != width_) {
      if (!options_.lenient) {
        report_.bad.add({line, RowIssueKind::FieldCount, fields.size(), {}, width_, {}, false});
        return;
      }
      // The post-increment stores the line only for the first adjusted row.
      if (report_.adjustedRows++ == 0) report_.firstAdjustedLine = line;
      fields.resize(width_);
    }
    // A row with a faulty detail is already counted bad and goes no further.
    if (!readDetails(fields, line)) return;
    ChartRowFiller::Outcome filled = ChartRowFiller::Outcome::Untouched;
    if (options_.filler != nullptr) {
      // useZone runs before fill and before noteBirth, so both use the caster of this row's zone.
      options_.filler->useZone(details_[kZoneDetail]);
      filled = fill(fields, line);
    }
    const std::string& chart = fields[kChartField];
    // The chart is tested after filling, so a chart just cast is tested too; a blank chart gives
    // no warning.
    const bool pillars = isFourSexagenaryPillars(gbk::fromUtf8(chart));
    if (!blank(chart) && !pillars) {
      report_.warnings.add({line, RowIssueKind::NotFourPillars, 0, chart, 0, {}, false});
    }
    // A row the filler failed to cast gets no birth notes; its stored chart is checked against the
    // birth only when the row brought it itself (Untouched) and it reads as four pillars.
    if (options_.filler != nullptr && filled != ChartRowFiller::Outcome::Failed) {
      noteBirth(fields, line, pillars && filled == ChartRowFiller::Outcome::Untouched);
    }
    // After a bad row nothing is imported, unless bad rows are skipped.
    if (report_.bad.count() != 0 && !options_.skipBad) return;
    // record_ holds views into `fields`, which the caller reuses for the next row, so they are
    // valid only during the sink call.
    for (int k = 0; k < kFieldCount; ++k) record_[k] = fields[k];
    sink_(record_);
    ++report_.records;
    // Details go to the callback only for rows that have any, after the row's record has gone to
    // the sink.
    if (hasDetails(details_)) (*options_.details)(details_);
  }

 private:
  // The row's details into details_; false, with the row named bad, when
  // one is not as its column takes.
  bool readDetails(const std::vector<std::string>& fields, size_t line) {
    if (detailColumns_.empty()) return true;
    // Each detail column's text, converted to GBK, goes to its detail; details without a column
    // keep their default.
    details_ = {};
    for (size_t j = 0; j < detailColumns_.size(); ++j) {
      details_[detailColumns_[j]] = gbk::fromUtf8(fields[kFieldCount + j]);
    }
    details_ = normalizedDetails(std::move(details_));
    int faulty = faultyDetail(details_);
    // A set of details that passes its own check may still name a zone the zone database lacks;
    // that makes the zone the faulty detail.
    if (faulty < 0 && !zoneKnown(details_[kZoneDetail])) faulty = kZoneDetail;
    if (faulty < 0) return true;
    // The faulty detail's position among the columns gives its field: the second detail column is
    // fields[kFieldCount + 1] and column kFieldCount + 2 in the message.
    const auto column = static_cast<size_t>(
        std::find(detailColumns_.begin(), detailColumns_.end(), faulty) - detailColumns_.begin());
    // The detail's UTF-8 title travels in the issue's cast slot, where rowIssueText reads it back.
    RowIssue issue{line,
                   RowIssueKind::BadDetail,
                   fields.size(),
                   fields[kFieldCount + column],
                   kFieldCount + column + 1,
                   gbk::toUtf8(DetailTitles[faulty]),
                   false};
    report_.bad.add(std::move(issue));
    return false;
  }

  bool zoneKnown(const std::string& zone) const {
    // An empty zone, or no zone database to ask, passes; otherwise the zone must give an offset at
    // instant 0.
    return zone.empty() || options_.zones == nullptr ||
           options_.zones->offsetAtInstant(zone, 0).has_value();
  }

  ChartRowFiller::Outcome fill(std::vector<std::string>& fields, size_t line) {
    std::string why;
    const ChartRowFiller::Outcome outcome = options_.filler->fill(fields, why);
    // Filled and Failed are counted; a failure also becomes a NotFilled warning carrying the
    // filler's reason, and the row is still imported as it is.
    switch (outcome) {
      case ChartRowFiller::Outcome::Filled:
        ++report_.filledCharts;
        break;
      case ChartRowFiller::Outcome::Failed:
        ++report_.unfilledCharts;
        report_.warnings.add({line, RowIssueKind::NotFilled, 0, why, 0, {}, false});
        break;
      case ChartRowFiller::Outcome::Untouched:
        break;
    }
    return outcome;
  }

  void noteBirth(const std::vector<std::string>& fields, size_t line, bool checkChart) {
    const ChartRowFiller::BirthNotes notes = options_.filler->noteBirth(fields, checkChart);
    // A disagreement keeps the row's chart, the cast one, and whether the birth is near a boundary
    // where both may hold.
    if (!notes.disagreeingCast.empty()) {
      RowIssue issue{line, RowIssueKind::DisagreesWithBirth, 0, fields[kChartField], 0, {}, false};
      issue.cast = notes.disagreeingCast;
      issue.nearBoundary = notes.nearBoundary;
      report_.disagreeing.add(std::move(issue));
    }
    // Summer-time births are listed apart, with their birth text.
    if (notes.summerTime) {
      report_.summerTime.add(
          {line, RowIssueKind::SummerTime, 0, fields[kBirthField], 0, {}, false});
    }
  }

  const ChartImportOptions& options_;
  const ChartRecordSink& sink_;
  ChartImport& report_;
  std::vector<int> detailColumns_;  // the detail each column after the 26 holds
  size_t width_;
  std::array<std::string_view, kFieldCount> record_;
  BirthDetails details_;
};

}  // namespace

ChartImportError::ChartImportError(SheetProblem problem, size_t line, size_t number,
                                   std::string text)
    : std::runtime_error(problemText(problem, line, number, text)),
      problem_(problem),
      line_(line),
      number_(number),
      text_(std::move(text)) {}

void RowIssues::add(RowIssue issue) {
  // Only the first kListedRowIssues issues are kept for listing; count_ counts every issue, listed
  // or not.
  if (listed_.size() < kListedRowIssues) listed_.push_back(std::move(issue));
  ++count_;
}

std::string rowIssueText(const RowIssue& issue) {
  // The RowIssue fields mean different things per kind: for FieldCount `fields` is the row's count
  // and `field` the expected width, for Encoding `text` is the encoding name and `field` the
  // 1-based field.
  switch (issue.kind) {
    case RowIssueKind::FieldCount:
      return fieldCountText(issue.line, issue.fields, issue.field);
    case RowIssueKind::BadDetail:
      return "line " + std::to_string(issue.line) + ": column " + std::to_string(issue.field) +
             " (" + issue.cast + ") \"" + shown::text(issue.text) + "\" is not " +
             std::string(detailRule(detailNamed(issue.cast)));
    case RowIssueKind::NotFourPillars:
      return "line " + std::to_string(issue.line) + ": the 八字 \"" + shown::text(issue.text) +
             "\" is not four sexagenary pillars";
    case RowIssueKind::Encoding:
      return "line " + std::to_string(issue.line) + ": field " + std::to_string(issue.field) +
             " is not " + issue.text + ", the encoding of the rest of the file";
    case RowIssueKind::NulCharacter:
      return "line " + std::to_string(issue.line) + ": field " + std::to_string(issue.field) +
             " holds a NUL character";
    case RowIssueKind::DisagreesWithBirth:
      return "line " + std::to_string(issue.line) + ": the 八字 \"" + shown::text(issue.text) +
             "\" is not the chart its 阳历生日 casts, \"" + shown::text(issue.cast) + "\"" +
             (issue.nearBoundary ? " (the birth is near a boundary: both are possible)" : "");
    case RowIssueKind::SummerTime:
      return "line " + std::to_string(issue.line) + ": the 阳历生日 " + shown::text(issue.text) +
             " is a clock time of China's summer time (1986-1991), an hour ahead of Beijing "
             "time: check the hour pillar";
    case RowIssueKind::NotFilled:
      break;
  }
  // NotFilled carries the filler's reason in `text`.
  return "line " + std::to_string(issue.line) + ": " + shown::text(issue.text) +
         ": not cast, imported as it is";
}

ChartImport importChartCsv(std::string_view bytes, const ChartImportOptions& options,
                           const ChartRecordSink& sink) {
  // Either UTF-16 byte order mark refuses the file before anything is parsed.
  if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
    throw ChartImportError(SheetProblem::Utf16, 0);
  }
  const bool marked = startsWith(bytes, kByteOrderMark);
  // The UTF-8 mark is skipped so that the first title is not read with it.
  const std::string_view text = bytes.substr(marked ? kByteOrderMark.size() : 0);
  csv::Reader reader(text);
  ChartImport report;
  std::vector<std::string> fields;
  std::string converted;
  try {
    // The title row is read first because it decides the encoding.
    if (!reader.next(fields)) throw ChartImportError(SheetProblem::NoTitleRow, 0);
    RowDecoder decoder = RowDecoder::forTitles(marked, fields);
    report.encoding = decoder.name();
    // When the whole GB18030 text converts, parsing restarts on the UTF-8 copy and the title row
    // is read again, so every later field and line number comes from the converted text.
    if (decoder.convertsWhole(text, converted)) {
      reader = csv::Reader(converted);
      reader.next(fields);
    }
    decoder.toUtf8(fields);
    // Detail columns are found before the titles are checked because they set the width the title
    // row must have.
    std::vector<int> details = detailColumns(fields, reader.recordLine(), options);
    checkTitles(fields, reader.recordLine(), options.lenient, kFieldCount + details.size());
    RowImport rows(options, sink, report, std::move(details));
    while (reader.next(fields)) {
      const size_t line = reader.recordLine();
      // The encoding is checked before NULs and before conversion; a row failing either is counted
      // bad and never taken.
      if (const size_t field = decoder.badField(fields)) {
        report.bad.add(
            {line, RowIssueKind::Encoding, fields.size(), decoder.rowEncoding(), field, {}, false});
      } else if (const size_t nul = fieldWithNul(fields)) {
        report.bad.add({line, RowIssueKind::NulCharacter, fields.size(), {}, nul, {}, false});
      } else {
        decoder.toUtf8(fields);
        rows.take(fields, line);
      }
    }
  } catch (const csv::ParseError& e) {
    throw fromCsv(e);
  }
  // `skipped` is set only when bad rows were met and left out while the rest were imported.
  report.skipped = options.skipBad && report.bad.count() != 0;
  return report;
}

}  // namespace bazi
