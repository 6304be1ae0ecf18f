#include <stdexcept>
#include <string>

#include "atomic_output.h"
#include "chart_filler.h"
#include "commands.h"
#include "csv_file.h"
#include "edb_schema.h"
#include "edb_writer.h"
#include "records/load.h"

namespace bazi::tools {

ChartImport importCsv(const std::string& csvPath, const std::string& databasePath,
                      const ImportRequest& request) {
  if (sameFile(csvPath, databasePath)) {
    throw std::runtime_error("the output would replace the input " + csvPath);
  }
  std::string bytes = readWholeFile(csvPath);
  AtomicOutput output(databasePath, request.force);
  ChartFiller filler;
  const ChartImportOptions options{request.lenient, request.skipBad,
                                   request.cast ? &filler : nullptr};
  ChartImport report;
  {
    EdbWriter writer(output.tempPath(), kAccessPassword, db::randomSalt());
    try {
      report = importChartCsv(std::move(bytes), options,
                              [&writer](const auto& record) { writer.append(record); });
    } catch (const ChartImportError& e) {
      throw std::runtime_error(e.what());
    }
    // Without the commit the temporary file holds no records, and it is
    // removed: nothing is imported.
    if (!report.complete()) return report;
    writer.commit();
  }
  output.commit();
  return report;
}

}  // namespace bazi::tools
