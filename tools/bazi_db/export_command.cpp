/*
 * Exports a chart database as UTF-8 CSV and counts its records. exportCsv opens the reader, picks
 * a sink (a file put in place by commit, or a stream), writes the title row and then each record's
 * fields turned from GBK to UTF-8, plus the detail columns when the file keeps any details. Rows
 * are gathered in a buffer and written about a mebibyte at a time; finish must follow the last
 * write. countRecords opens the file, runs the quick integrity check and returns the record count.
 */
#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "atomic_output.h"
#include "commands.h"
#include "edb_engine.h"
#include "records/chart_record.h"
#include "records/load.h"
#include "text/csv.h"
#include "text/gbk_codec.h"

namespace bazi::tools {
namespace {

// 1 << 20 is 1048576 bytes.
constexpr size_t kFlushBytes = size_t{1} << 20;

void openOrThrow(EdbReader& reader, const std::string& path) {
  if (!reader.open(path, kAccessPassword)) {
    throw std::runtime_error("cannot open " + path + ": " + reader.lastError());
  }
}

// Where the CSV goes: a file put in place at the end, or a stream.
class CsvSink {
 public:
  // An empty path means the stream; otherwise the file is written through AtomicOutput, with force
  // passed on.
  CsvSink(const std::string& path, bool force, std::ostream& stream) : stream_(stream) {
    if (!path.empty()) file_.emplace(path, force);
  }
  void write(std::string_view bytes) {
    if (file_) {
      file_->write(bytes);
    } else if (!stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
      throw std::runtime_error("cannot write the output");
    }
  }
  void finish() {
    if (file_) {
      file_->commit();
    } else if (!stream_.flush()) {
      throw std::runtime_error("cannot write the output");
    }
  }

 private:
  std::optional<AtomicOutput> file_;
  std::ostream& stream_;
};

}  // namespace

size_t exportCsv(const std::string& databasePath, const std::string& csvPath, bool force,
                 bool byteOrderMark, std::ostream& out) {
  // A stream export cannot replace the input, so only a named output is compared.
  if (!csvPath.empty() && sameFile(databasePath, csvPath)) {
    throw std::runtime_error("the output would replace the input " + databasePath);
  }
  EdbReader reader;
  openOrThrow(reader, databasePath);
  CsvSink sink(csvPath, force, out);

  // The details' columns follow the 26 only for a file that keeps details,
  // so that the export of any other file stays as it always was.
  std::map<int64_t, BirthDetails> details;
  for (auto& [row, kept] : reader.readDetails()) details[row] = normalizedDetails(std::move(kept));
  // With any detail, each row has kFieldCount + kDetailCount cells; without, only kFieldCount.
  const size_t width = kFieldCount + (details.empty() ? 0 : kDetailCount);

  std::string buffer;
  // The UTF-8 byte order mark goes before the title row.
  if (byteOrderMark) buffer = "\xEF\xBB\xBF";
  // Each view is reassigned after its string is, because the assignment may move the string's
  // bytes.
  std::vector<std::string> utf8(width);
  std::vector<std::string_view> views(width);
  for (size_t k = 0; k < width; ++k) {
    utf8[k] = gbk::toUtf8(k < kFieldCount ? ColumnTitles[k] : DetailTitles[k - kFieldCount]);
    views[k] = utf8[k];
  }
  csv::appendRow(buffer, views);

  const size_t count = reader.recordCount();
  for (size_t n = 1; n <= count; ++n) {
    reader.goToRecord(n);
    for (int k = 0; k < kFieldCount; ++k) {
      utf8[k] = gbk::toUtf8(reader.readField(k + 1));
      views[k] = utf8[k];
    }
    if (width > kFieldCount) {
      // Details are matched by the record's row; a record without details gets empty detail cells.
      const auto found = details.find(reader.currentRow());
      for (int k = 0; k < kDetailCount; ++k) {
        utf8[kFieldCount + k] =
            found == details.end() ? std::string() : gbk::toUtf8(found->second[k]);
        views[kFieldCount + k] = utf8[kFieldCount + k];
      }
    }
    // The failure is checked once all fields of the record are read, and throws before the row is
    // added.
    if (reader.readFailed()) {
      throw std::runtime_error(databasePath + " is damaged: record " + std::to_string(n) + " of " +
                               std::to_string(count) + " cannot be read");
    }
    csv::appendRow(buffer, views);
    // A buffer that reaches 1048576 bytes is written and cleared; the remainder is written after
    // the loop.
    if (buffer.size() >= kFlushBytes) {
      sink.write(buffer);
      buffer.clear();
    }
  }
  sink.write(buffer);
  sink.finish();
  // The count excludes the title row.
  return count;
}

size_t countRecords(const std::string& databasePath) {
  EdbReader reader;
  openOrThrow(reader, databasePath);
  // A damaged file is reported rather than counted.
  if (const std::string problem = reader.checkIntegrity(EdbReader::Check::Quick);
      !problem.empty()) {
    throw std::runtime_error(databasePath + " is damaged: " + problem);
  }
  return reader.recordCount();
}

}  // namespace bazi::tools
