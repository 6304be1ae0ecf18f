#include <array>
#include <stdexcept>
#include <string>

#include "atomic_output.h"
#include "commands.h"
#include "csv_file.h"
#include "edb_schema.h"
#include "edb_writer.h"
#include "records/load.h"
#include "records/sheet_import.h"

namespace bazi::tools {
namespace {

// The rows go straight into the new database.
class WriterSink : public SheetSink {
 public:
  explicit WriterSink(EdbWriter& writer) : writer_(writer) {}
  void add(const RecordFields& utf8) override { writer_.append(utf8); }

 private:
  EdbWriter& writer_;
};

std::string uncastText(const RowProblem& problem) {
  const std::string why = problem.kind == RowProblem::Kind::NoBirth ? "no 阳历生日" : problem.why;
  return "line " + std::to_string(problem.line) + ": " + why;
}

}  // namespace

ImportSummary importCsv(const std::string& csvPath, const std::string& databasePath, bool lenient,
                        bool force, bool castCharts) {
  if (sameFile(csvPath, databasePath)) {
    throw std::runtime_error("the output would replace the input " + csvPath);
  }
  const SheetText text = decodeSheet(readWholeFile(csvPath));
  SheetOptions options;
  options.badRows = lenient ? BadRows::Adjust : BadRows::Stop;
  options.castCharts = castCharts;

  AtomicOutput output(databasePath, force);
  SheetReport report;
  {
    EdbWriter writer(output.tempPath(), kAccessPassword, db::randomSalt());
    WriterSink sink(writer);
    try {
      report = importSheet(text, options, sink);
    } catch (const FieldCountError& e) {
      throw std::runtime_error(std::string(e.what()) + " (--lenient pads or cuts such rows)");
    }
    writer.commit();
  }
  output.commit();

  ImportSummary summary;
  summary.records = report.imported;
  summary.encoding = report.encoding;
  summary.adjustedRows = report.adjustedRows;
  summary.firstAdjustedLine = report.firstAdjustedLine;
  summary.castCharts = report.castCharts;
  for (const RowProblem& problem : report.uncastRows) summary.uncastRows.push_back(uncastText(problem));
  return summary;
}

}  // namespace bazi::tools
