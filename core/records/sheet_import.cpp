#include "records/sheet_import.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "calendar/date_time_text.h"
#include "calendar/four_pillars.h"
#include "calendar/lunar_date.h"
#include "shell/processor_state.h"
#include "text/csv.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi {
namespace {

constexpr size_t kSolarBirthColumn = 2;
constexpr size_t kLunarBirthColumn = 3;
constexpr size_t kLeapMonthColumn = 4;
constexpr size_t kChartColumn = 5;
// Rows handed over between the threads at once, and told to the progress.
constexpr size_t kBatchRows = 512;
constexpr size_t kQueuedBatches = 4;

bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

std::string trimmedBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The title row must name the 26 columns in order; with `partial` only the
// columns it has are checked.
void checkTitles(const std::vector<std::string>& titles, size_t line, bool partial) {
  if (!partial && titles.size() != static_cast<size_t>(kFieldCount)) {
    throw std::runtime_error("line " + std::to_string(line) + ": " +
                             std::to_string(titles.size()) + " fields, " +
                             std::to_string(kFieldCount) + " expected in the title row");
  }
  const size_t present = std::min(titles.size(), static_cast<size_t>(kFieldCount));
  for (size_t k = 0; k < present; ++k) {
    const std::string expected = gbk::toUtf8(ColumnTitles[k]);
    if (trimmedBlanks(titles[k]) != expected) {
      throw std::runtime_error("line " + std::to_string(line) + ": column " +
                               std::to_string(k + 1) + " is titled \"" + shown::text(titles[k]) +
                               "\", expected \"" + expected + "\"");
    }
  }
}

// Fills the chart fields of a row whose 八字 is empty from its 阳历生日: the
// 八字, and the 阴历生日 with its 闰月 when the 阴历生日 is empty.
class RowCaster {
 public:
  explicit RowCaster(calendar::CastOptions options) : caster_(options) {}

  // Nothing when the row needs no chart or was given one; else why not.
  std::optional<RowProblem> fill(std::vector<std::string>& fields, size_t line, bool& cast) {
    cast = false;
    if (!blank(fields[kChartColumn])) return std::nullopt;
    if (blank(fields[kSolarBirthColumn])) return RowProblem{line, RowProblem::Kind::NoBirth, 0, {}};
    const calendar::DateTimeReading reading =
        calendar::readDateTime(gbk::fromUtf8(fields[kSolarBirthColumn]));
    if (!reading.ok) {
      return RowProblem{line, RowProblem::Kind::UnreadableBirth, 0, reading.error};
    }
    const calendar::CastChart chart = caster_.cast(reading.value);
    fields[kChartColumn] = gbk::toUtf8(calendar::chartText(chart.pillars));
    // The lunar date and its leap mark belong together: both come from the
    // calendar, or both stay as the row has them.
    if (blank(fields[kLunarBirthColumn])) {
      fields[kLunarBirthColumn] = gbk::toUtf8(calendar::lunarDateText(chart.lunarDate));
      if (blank(fields[kLeapMonthColumn])) {
        fields[kLeapMonthColumn] = gbk::toUtf8(calendar::leapMarkText(chart.lunarDate));
      }
    }
    cast = true;
    return std::nullopt;
  }

 private:
  calendar::ChartCaster caster_;
};

// A row ready for the sink.
struct ReadyRow {
  std::array<std::string, kFieldCount> utf8;
};

struct Batch {
  std::vector<ReadyRow> rows;  // the first `filled` hold rows
  size_t filled = 0;
  size_t bytesRead = 0;
};

// Reads, checks and casts the rows; keeps the part of the report that is
// about rows rather than the sink.
class RowSource {
 public:
  RowSource(const SheetText& text, const SheetOptions& options, SheetReport& report)
      : options_(options), report_(report), reader_(text.utf8), caster_(options.cast) {
    std::vector<std::string> titles;
    if (!reader_.next(titles)) throw std::runtime_error("the file has no title row");
    checkTitles(titles, reader_.recordLine(), options.badRows == BadRows::Adjust);
  }

  // The next row to import into `row`; false at the end.
  bool next(ReadyRow& row) {
    while (reader_.next(fields_)) {
      const size_t line = reader_.recordLine();
      if (fields_.size() != static_cast<size_t>(kFieldCount) && !fitFieldCount(line)) continue;
      if (options_.castCharts) castRow(line);
      for (int k = 0; k < kFieldCount; ++k) row.utf8[k] = std::move(fields_[k]);
      return true;
    }
    return false;
  }

  size_t bytesRead() const { return reader_.position(); }

 private:
  bool fitFieldCount(size_t line) {
    switch (options_.badRows) {
      case BadRows::Stop:
        throw FieldCountError(line, fields_.size());
      case BadRows::Refuse:
        report_.refusedRows.push_back({line, RowProblem::Kind::FieldCount, fields_.size(), {}});
        return false;
      case BadRows::Adjust:
        if (report_.adjustedRows++ == 0) report_.firstAdjustedLine = line;
        fields_.resize(kFieldCount);
        return true;
    }
    return false;
  }

  void castRow(size_t line) {
    bool cast = false;
    if (std::optional<RowProblem> problem = caster_.fill(fields_, line, cast)) {
      report_.uncastRows.push_back(std::move(*problem));
    }
    if (cast) ++report_.castCharts;
  }

  const SheetOptions& options_;
  SheetReport& report_;
  csv::Reader reader_;
  RowCaster caster_;
  std::vector<std::string> fields_;
};

// Hands the rows to the sink, and their copies to the table that wants them,
// on the caller's thread: the reading thread has the casting to do.
class RowHandOver {
 public:
  RowHandOver(SheetSink& sink, SheetProgress* progress, size_t total, ChartTable* copies)
      : sink_(sink), progress_(progress), total_(total), copies_(copies) {}

  void take(const ReadyRow& row) {
    for (int k = 0; k < kFieldCount; ++k) utf8_[k] = row.utf8[k];
    sink_.add(utf8_);
    if (copies_ != nullptr) copy(row);
    ++taken_;
  }
  void tell(size_t bytesRead) const {
    if (progress_ != nullptr) progress_->progress(taken_, bytesRead, total_);
  }
  size_t taken() const { return taken_; }

 private:
  // ASCII is the same in both encodings: most fields (dates, numbers, empty
  // ones) are copied as they stand.
  void copy(const ReadyRow& row) {
    for (int k = 0; k < kFieldCount; ++k) {
      const std::string& text = row.utf8[k];
      if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        gbkFields_[k] = text;
      } else {
        gbkTexts_[k] = gbk::fromUtf8(text);
        gbkFields_[k] = gbkTexts_[k];
      }
    }
    copies_->appendRecord(gbkFields_);
  }

  SheetSink& sink_;
  SheetProgress* progress_;
  size_t total_;
  ChartTable* copies_;
  size_t taken_ = 0;
  RecordFields utf8_{};
  std::array<std::string, kFieldCount> gbkTexts_;
  RecordFields gbkFields_{};
};

void importOnOneThread(RowSource& source, RowHandOver& handOver) {
  ReadyRow row;
  while (source.next(row)) {
    handOver.take(row);
    if (handOver.taken() % kBatchRows == 0) handOver.tell(source.bytesRead());
  }
}

// The rows travel in batches from the reading thread to the caller's, at
// most a few batches ahead, so a slow sink holds the reader back. Batches
// taken are given back to be filled again, so rows are not allocated anew.
class BatchQueue {
 public:
  Batch spare() {
    const std::lock_guard lock(mutex_);
    if (spares_.empty()) return Batch{std::vector<ReadyRow>(kBatchRows), 0, 0};
    Batch batch = std::move(spares_.back());
    spares_.pop_back();
    return batch;
  }
  void giveBack(Batch batch) {
    const std::lock_guard lock(mutex_);
    spares_.push_back(std::move(batch));
  }
  // False when the taker gave up: stop reading.
  bool put(Batch batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return batches_.size() < kQueuedBatches || abandoned_; });
    if (abandoned_) return false;
    batches_.push_back(std::move(batch));
    changed_.notify_all();
    return true;
  }
  void finish(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    finished_ = true;
    failure_ = std::move(failure);
    changed_.notify_all();
  }
  // The next batch; nothing once the reader finished and all were taken.
  std::optional<Batch> take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !batches_.empty() || finished_; });
    if (batches_.empty()) {
      if (failure_) std::rethrow_exception(failure_);
      return std::nullopt;
    }
    Batch batch = std::move(batches_.front());
    batches_.pop_front();
    changed_.notify_all();
    return batch;
  }
  void abandon() {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> batches_;
  std::vector<Batch> spares_;
  bool finished_ = false;
  bool abandoned_ = false;
  std::exception_ptr failure_;
};

void readInBatches(RowSource& source, BatchQueue& queue) {
  clearUpperVectorState();  // the casting is arithmetic the caller's state may slow
  try {
    while (true) {
      Batch batch = queue.spare();
      batch.filled = 0;
      while (batch.filled < kBatchRows && source.next(batch.rows[batch.filled])) ++batch.filled;
      batch.bytesRead = source.bytesRead();
      if (batch.filled == 0 || !queue.put(std::move(batch))) break;
    }
    queue.finish(nullptr);
  } catch (...) {
    queue.finish(std::current_exception());
  }
}

void importOnTwoThreads(RowSource& source, RowHandOver& handOver) {
  BatchQueue queue;
  std::thread reader([&source, &queue] { readInBatches(source, queue); });
  try {
    while (std::optional<Batch> batch = queue.take()) {
      for (size_t i = 0; i < batch->filled; ++i) handOver.take(batch->rows[i]);
      handOver.tell(batch->bytesRead);
      queue.giveBack(std::move(*batch));
    }
  } catch (...) {
    queue.abandon();
    reader.join();
    throw;
  }
  reader.join();
}

}  // namespace

FieldCountError::FieldCountError(size_t line, size_t fields)
    : std::runtime_error("line " + std::to_string(line) + ": " + std::to_string(fields) +
                         " fields, " + std::to_string(kFieldCount) + " expected"),
      line_(line),
      fields_(fields) {}

SheetText decodeSheet(std::string bytes) {
  const std::string_view view(bytes);
  if (view.starts_with("\xEF\xBB\xBF")) {
    bytes.erase(0, 3);
    if (!gbk::isValidUtf8(bytes)) {
      throw std::runtime_error("the file starts with a UTF-8 mark but is not valid UTF-8");
    }
    return {std::move(bytes), "UTF-8 with BOM"};
  }
  if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")) {
    throw std::runtime_error("the file is UTF-16; save it as CSV in UTF-8 or GB18030");
  }
  if (gbk::isValidUtf8(bytes)) return {std::move(bytes), "UTF-8"};
  return {gbk::toUtf8(bytes), "GB18030"};
}

SheetReport importSheet(const SheetText& text, const SheetOptions& options, SheetSink& sink,
                        SheetProgress* progress, ChartTable* copies) {
  SheetReport report;
  report.encoding = text.encoding;
  RowSource source(text, options, report);
  RowHandOver handOver(sink, progress, text.utf8.size(), copies);
  if (options.threads >= 2) {
    importOnTwoThreads(source, handOver);
  } else {
    importOnOneThread(source, handOver);
  }
  handOver.tell(text.utf8.size());
  report.imported = handOver.taken();
  return report;
}

}  // namespace bazi
