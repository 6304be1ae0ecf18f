// bazi-db check: the records whose 八字 disagrees with the chart cast from
// their 阳历生日.

#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/date_time_text.h"
#include "calendar_commands.h"
#include "edb_engine.h"
#include "output_check.h"
#include "records/load.h"
#include "text/csv.h"
#include "text/gbk_codec.h"

namespace bazi::tools {
namespace {

constexpr int kNameField = 1;
constexpr int kSolarBirthField = 3;
constexpr int kChartField = 6;
// Within this of a 节 another good calendar may put the birth in the other
// month.
constexpr int64_t kNearTermSeconds = int64_t{5} * 60;

constexpr std::string_view kTitleRow = "name,阳历生日,八字,cast 八字,note\n";

struct CheckCounts {
  size_t records = 0;
  size_t disagreeing = 0;
  size_t withoutBirth = 0;
};

// The 八字 with the blanks between pillars made single, for comparing.
std::string normalizedChart(std::string_view chart) {
  std::string out;
  bool blank = false;
  for (char c : chart) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// Checks one file; throws std::runtime_error when it cannot be read.
void checkFile(const std::string& path, calendar::ChartCaster& caster, CheckCounts& counts,
               std::ostream& out) {
  EdbReader reader;
  if (!reader.open(path, kAccessPassword)) {
    throw std::runtime_error("cannot open " + path + ": " + reader.lastError());
  }
  const size_t count = reader.recordCount();
  for (size_t n = 1; n <= count; ++n) {
    reader.goToRecord(n);
    // The fields stay valid until the next record: no copies.
    const std::string_view birth = reader.readField(kSolarBirthField);
    const std::string_view stored = reader.readField(kChartField);
    const std::string_view name = reader.readField(kNameField);
    if (reader.readFailed()) {
      throw std::runtime_error(path + " is damaged: record " + std::to_string(n) + " of " +
                               std::to_string(count) + " cannot be read");
    }
    ++counts.records;
    const calendar::DateTimeReading reading = calendar::readDateTime(birth);
    if (!reading.ok) {
      ++counts.withoutBirth;
      continue;
    }
    const std::string cast = calendar::chartText(caster.cast(reading.value).pillars);
    if (normalizedChart(stored) == cast) continue;
    ++counts.disagreeing;
    const bool nearTerm = caster.secondsToNearestMonthTerm(reading.value) <= kNearTermSeconds;
    out << csv::formatRow({gbk::toUtf8(name), gbk::toUtf8(birth), gbk::toUtf8(stored),
                           gbk::toUtf8(cast), nearTerm ? "near a 节" : ""});
  }
}

std::string summaryLine(const CheckCounts& counts) {
  // Semicolons, not commas: the line stays one field for a CSV reader.
  return std::to_string(counts.records) + " records checked; " +
         std::to_string(counts.disagreeing) + " disagree with the cast chart; " +
         std::to_string(counts.withoutBirth) + " without a usable 阳历生日\n";
}

}  // namespace

int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> paths;
  const std::optional<calendar::CastOptions> options = takeCastOptions(args, paths, err);
  if (!options) return kCommandUsageError;
  if (paths.empty()) {
    err << "bazi-db: check needs chart databases (bazi-db --help shows the usage)\n";
    return kCommandUsageError;
  }

  calendar::ChartCaster caster(*options);
  CheckCounts counts;
  bool failed = false;
  out << kTitleRow;
  for (const std::string& path : paths) {
    try {
      checkFile(path, caster, counts, out);
    } catch (const std::exception& e) {
      err << "bazi-db: " << e.what() << "\n";
      failed = true;
    }
  }
  out << summaryLine(counts);
  try {
    finishOutput(out);
  } catch (const std::runtime_error& e) {
    err << "bazi-db: " << e.what() << "\n";
    return kCommandUsageError;
  }
  if (failed) return kCommandUsageError;
  return counts.disagreeing > 0 ? kCommandFailed : 0;
}

}  // namespace bazi::tools
