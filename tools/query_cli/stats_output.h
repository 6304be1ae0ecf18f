#pragma once
// The statistics of the matches, written as CSV in place of the matches, with
// what their baselines used (the calendar's window, the control groups and
// their seed, the charts left out) on the error stream.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "cli_options.h"
#include "records/record_table.h"
#include "stats/forced_features.h"

namespace bazi::cli {

// What a run read and tested, for the log of runs (UTF-8).
struct StatsRun {
  std::string half;
  uint64_t charts = 0;
  uint64_t matches = 0;
  std::vector<std::string> features;
  std::string baselines;
};

// The features of `matches` against those of `collection`, or with `versus`
// against those of the second group's matches, with the ten gods as the
// yinYangSwap box of the query gave them. The features the conditions force
// (`forced`, and `forcedSecond` of the second group's) are written last,
// apart from the ranked rows. Throws std::runtime_error with a
// one-line message for a births table or a file it cannot read or write, or
// a window the calendar refuses. Returns what the log of runs keeps of it.
StatsRun writeStats(const ChartTable& matches, const ChartTable& collection,
                    const ChartTable* versus, bool yinYangSwap, const ForcedFeatures& forced,
                    const ForcedFeatures& forcedSecond, const StatsOptions& options,
                    PillarCalculator& calculator, std::ostream& out, std::ostream& err);

}  // namespace bazi::cli
