// bazi-db check: the records whose 八字 disagrees with the chart cast from
// their 阳历生日, with the charts a birth near a boundary may have; with
// --both, also the records that agree but whose birth may have another chart.

#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "analysis/chart_text.h"
#include "calendar/birth_check.h"
#include "calendar_commands.h"
#include "chart_import.h"
#include "edb_engine.h"
#include "output_check.h"
#include "records/load.h"
#include "system_time_zones.h"
#include "text/csv.h"
#include "text/gbk_codec.h"

namespace bazi::tools {
namespace {

constexpr int kNameField = 1;
constexpr int kSolarBirthField = 3;
constexpr int kChartField = 6;

constexpr std::string_view kTitleRow = "name,阳历生日,八字,cast 八字,note,candidates\n";

struct CheckCounts {
  size_t files = 0;  // read, so that the title row and the summary are printed
  size_t records = 0;
  size_t disagreeing = 0;
  size_t otherCandidates = 0;  // of the disagreeing: the 八字 is another candidate
  size_t withoutBirth = 0;
  size_t notPillars = 0;  // a 八字 that is not three or four sexagenary pillars
  size_t uncertain = 0;   // with --both: agreeing, but another chart is possible
};

bool blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string::npos; }

// A file that opened, but that SQLite's quick check or the reading of its
// records found damaged.
class DamagedFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Three or four pillars, each of the sixty: a yang stem on a yang branch, a
// yin stem on a yin one.
bool isSexagenaryPillars(std::string_view text) {
  const ChartText chart = readChartText(text);
  for (int p = 0; p < chart.pillarCount; ++p) {
    const int shape = chart.shapes[static_cast<size_t>(p)];
    if (shape / kChartBranches % 2 != shape % kChartBranches % 2) return false;
  }
  return chart.isChart();
}

// "辛巳 甲午 癸亥 癸丑 / 辛巳 甲午 癸亥 甲寅": the candidates, when there are several.
std::string candidatesText(const std::vector<std::string>& candidates) {
  if (candidates.size() < 2) return {};
  std::string text;
  for (const std::string& chart : candidates) {
    text += (text.empty() ? "" : " / ") + gbk::toUtf8(chart);
  }
  return text;
}

const char* noteOf(const calendar::BirthCheck& check, bool notPillars, bool uncertain) {
  if (notPillars) return "not three or four sexagenary pillars";
  if (uncertain) return "agrees; another chart is possible";
  if (check.storedIsCandidate) {
    return check.storedAcrossTerm ? "another candidate: near a 节"
                                  : "another candidate: near the turn of a 时辰";
  }
  return check.nearTerm ? "near a 节" : "";
}

// The candidates of an agreeing record's birth.
std::vector<std::string> candidatesOf(calendar::ChartCaster& caster, std::string_view birth,
                                      calendar::TimePrecision precision) {
  std::vector<std::string> texts;
  for (const calendar::CandidateChart& c :
       calendar::candidateCharts(caster, calendar::readBirthText(birth), precision)) {
    texts.push_back(c.text());
  }
  return texts;
}

// Checks one file; throws std::runtime_error when it cannot be opened,
// DamagedFile when it is damaged.
void checkFile(const std::string& path, calendar::ChartCaster& caster, const CastRequest& request,
               CheckCounts& counts, std::ostream& out) {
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
    calendar::BirthCheck check =
        calendar::checkAgainstBirth(caster, birth, stored, request.precision);
    // A query cannot read such a chart, whatever its birth says.
    const bool notPillars = !blank(stored) && !isSexagenaryPillars(stored);
    if (notPillars) ++counts.notPillars;
    if (check.outcome == calendar::BirthCheck::Outcome::NoBirth) ++counts.withoutBirth;
    const bool disagrees = check.outcome == calendar::BirthCheck::Outcome::Disagrees;
    if (disagrees) ++counts.disagreeing;
    if (disagrees && check.storedIsCandidate) ++counts.otherCandidates;
    bool uncertain = false;
    if (request.both && check.outcome == calendar::BirthCheck::Outcome::Agrees) {
      check.candidates = candidatesOf(caster, birth, request.precision);
      uncertain = check.candidates.size() > 1;
      if (uncertain) ++counts.uncertain;
    }
    if (!disagrees && !notPillars && !uncertain) continue;
    out << csv::formatRow({gbk::toUtf8(name), gbk::toUtf8(birth), gbk::toUtf8(stored),
                           gbk::toUtf8(check.castChart), noteOf(check, notPillars, uncertain),
                           candidatesText(check.candidates)});
  }
}

std::string summaryLine(const CheckCounts& counts) {
  // Semicolons, not commas: the line stays one field for a CSV reader.
  std::string line = std::to_string(counts.records) + " records checked; " +
                     std::to_string(counts.disagreeing) + " disagree with the cast chart";
  if (counts.otherCandidates > 0) {
    line += " (" + std::to_string(counts.otherCandidates) +
            " of them another candidate of a birth near a boundary)";
  }
  line += "; " + std::to_string(counts.withoutBirth) + " without a usable 阳历生日; " +
          std::to_string(counts.notPillars) + " whose 八字 is not three or four sexagenary pillars";
  if (counts.uncertain > 0) {
    line += "; " + std::to_string(counts.uncertain) + " agree but may have another chart";
  }
  return line + "\n";
}

}  // namespace

int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> paths;
  const zones::SystemTimeZones zones;
  const std::optional<CastRequest> request = takeCastRequest(args, paths, zones, err);
  if (!request) return kCommandUsageError;
  if (paths.empty()) {
    err << "bazi-db: check needs chart databases (bazi-db --help shows the usage)\n";
    return kCommandUsageError;
  }

  calendar::ChartCaster caster(request->options, &zones);
  CheckCounts counts;
  bool unread = false;
  bool damaged = false;
  for (const std::string& path : paths) {
    try {
      checkFile(path, caster, *request, counts, out);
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
