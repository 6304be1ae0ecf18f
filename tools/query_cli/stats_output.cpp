#include "stats_output.h"

#include "stats/feature_comparison.h"
#include "stats/chart_features.h"
#include "stats/stats_csv.h"

namespace bazi::cli {

void writeStats(const Workspace& workspace, bool yinYangSwap, PillarCalculator& calculator,
                std::ostream& out) {
  ChartFeatures source(calculator, yinYangSwap);
  const CountingOptions everyCore{0};
  const auto counts =
      countMatchesAndCollection(workspace.results, workspace.records, source, everyCore);
  out << statsCsv(compareFeatures(counts->matches, counts->collection));
}

}  // namespace bazi::cli
