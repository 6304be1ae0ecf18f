/*
 * Imports a CSV of charts into a new chart database. The CSV is read whole, the output is built in
 * a temporary file that a signal removes, and importChartCsv appends each record while the details
 * sink puts its details on that record's row. The filler casts missing charts only when asked. The
 * file is committed only for a complete report; an existing database gives a --force hint.
 */
#include <stdexcept>
#include <string>

#include "atomic_output.h"
#include "chart_filler.h"
#include "commands.h"
#include "csv_file.h"
#include "edb_schema.h"
#include "new_chart_file.h"
#include "records/load.h"
#include "removal_on_signal.h"
#include "system_time_zones.h"
#include "text/gbk_codec.h"

namespace bazi::tools {

ImportOutcome importCsv(const std::string& csvPath, const std::string& databasePath,
                        const ImportRequest& request) {
  // The check comes before anything is read or created.
  if (sameFile(csvPath, databasePath)) {
    throw std::runtime_error("the output would replace the input " + csvPath);
  }
  std::string bytes = readWholeFile(csvPath);
  ImportOutcome outcome;
  try {
    db::NewChartFile output(
        databasePath,
        request.force ? db::NewChartFile::Existing::Replace : db::NewChartFile::Existing::Refuse,
        db::randomSalt(), db::systemFiles());
    // While the import runs, a signal removes the temporary file.
    const RemovalOnSignal removal(output.tempPath());
    const zones::SystemTimeZones zones;
    // The filler uses default options and the system time zones; it is handed to the import only
    // with request.cast.
    ChartFiller filler({}, &zones);
    // The details of the record appended last, which is row n of a new file.
    const DetailsSink details = [&output](const BirthDetails& gbkDetails) {
      std::array<std::string, kDetailCount> texts;
      DetailTexts views;
      for (int k = 0; k < kDetailCount; ++k) {
        texts[k] = gbk::toUtf8(gbkDetails[k]);
        views[k] = texts[k];
      }
      // After the third append recordCount is 3, so that record's details go to row 3; the sink
      // must run after its record's append.
      output.setDetails(static_cast<int64_t>(output.recordCount()), views);
    };
    const ChartImportOptions options{request.lenient, request.skipBad,
                                     request.cast ? &filler : nullptr, &details, &zones};
    outcome.report = importChartCsv(std::move(bytes), options,
                                    [&output](const auto& record) { output.append(record); });
    // Without the commit the temporary file is removed: nothing is imported.
    if (outcome.report.complete()) outcome.recovered = output.commit();
  } catch (const EditError& e) {
    // Only AlreadyExists gets the --force hint; every other EditError is rethrown as it was.
    if (e.problem() == EditProblem::AlreadyExists) {
      throw std::runtime_error(std::string(e.what()) + " (use --force to replace it)");
    }
    throw;
  }
  return outcome;
}

}  // namespace bazi::tools
