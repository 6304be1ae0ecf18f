// bazi-db check: the records whose 八字 disagrees with the chart cast from
// their 阳历生日.

#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/birth_check.h"
#include "calendar_commands.h"
#include "chart_import.h"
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

constexpr std::string_view kTitleRow = "name,阳历生日,八字,cast 八字,note\n";

struct CheckCounts {
  size_t files = 0;  // read, so that the title row and the summary are printed
  size_t records = 0;
  size_t disagreeing = 0;
  size_t withoutBirth = 0;
  size_t notPillars = 0;  // a 八字 that is not four sexagenary pillars
};

bool blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string::npos; }

// A file that opened, but that SQLite's quick check or the reading of its
// records found damaged.
class DamagedFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checks one file; throws std::runtime_error when it cannot be opened,
// DamagedFile when it is damaged.
void checkFile(const std::string& path, calendar::ChartCaster& caster, CheckCounts& counts,
               std::ostream& out) {
  EdbReader reader;
  if (!reader.open(path, kAccessPassword)) {
    throw std::runtime_error("cannot open " + path + ": " + reader.lastError());
  }
  if (const std::string problem = reader.checkIntegrity(EdbReader::Check::Quick);
      !problem.empty()) {
    throw DamagedFile(path + " is damaged: " + problem);
  }
  if (counts.files++ == 0) out << kTitleRow;
  const size_t count = reader.recordCount();
  for (size_t n = 1; n <= count; ++n) {
    reader.goToRecord(n);
    // The fields stay valid until the next record: no copies.
    const std::string_view birth = reader.readField(kSolarBirthField);
    const std::string_view stored = reader.readField(kChartField);
    const std::string_view name = reader.readField(kNameField);
    if (reader.readFailed()) {
      throw DamagedFile(path + " is damaged: record " + std::to_string(n) + " of " +
                        std::to_string(count) + " cannot be read");
    }
    ++counts.records;
    const calendar::BirthCheck check = calendar::checkAgainstBirth(caster, birth, stored);
    // A query cannot read such a chart, whatever its birth says.
    const bool notPillars = !blank(stored) && !isFourSexagenaryPillars(stored);
    if (notPillars) ++counts.notPillars;
    if (check.outcome == calendar::BirthCheck::Outcome::NoBirth) ++counts.withoutBirth;
    const bool disagrees = check.outcome == calendar::BirthCheck::Outcome::Disagrees;
    if (disagrees) ++counts.disagreeing;
    if (!disagrees && !notPillars) continue;
    const char* note = notPillars       ? "not four sexagenary pillars"
                       : check.nearTerm ? "near a 节"
                                        : "";
    out << csv::formatRow({gbk::toUtf8(name), gbk::toUtf8(birth), gbk::toUtf8(stored),
                           gbk::toUtf8(check.castChart), note});
  }
}

std::string summaryLine(const CheckCounts& counts) {
  // Semicolons, not commas: the line stays one field for a CSV reader.
  return std::to_string(counts.records) + " records checked; " +
         std::to_string(counts.disagreeing) + " disagree with the cast chart; " +
         std::to_string(counts.withoutBirth) + " without a usable 阳历生日; " +
         std::to_string(counts.notPillars) + " whose 八字 is not four sexagenary pillars\n";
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
  bool unread = false;
  bool damaged = false;
  for (const std::string& path : paths) {
    try {
      checkFile(path, caster, counts, out);
    } catch (const DamagedFile& e) {
      err << "bazi-db: " << e.what() << "\n";
      damaged = true;
    } catch (const std::exception& e) {
      err << "bazi-db: " << e.what() << "\n";
      unread = true;
    }
  }
  // A file that could not be opened is told alone: nothing was checked.
  if (counts.files > 0) out << summaryLine(counts);
  try {
    finishOutput(out);
  } catch (const std::runtime_error& e) {
    err << "bazi-db: " << e.what() << "\n";
    return kCommandUsageError;
  }
  if (unread) return kCommandUsageError;
  return damaged || counts.disagreeing > 0 || counts.notPillars > 0 ? kCommandFailed : 0;
}

}  // namespace bazi::tools
