#pragma once
// The statistics of the matches, written as CSV in place of the matches, with
// what their baselines used (the calendar's window, the control groups and
// their seed, the charts left out) on the error stream.

#include <ostream>

#include "analysis/pillar_calculator.h"
#include "cli_options.h"
#include "records/record_table.h"

namespace bazi::cli {

// The features of `matches` against those of `collection`, or with `versus`
// against those of the second group's matches, with the ten gods as the
// yinYangSwap box of the query gave them. Throws std::runtime_error with a
// one-line message for a births table or a file it cannot read or write, or
// a window the calendar refuses.
void writeStats(const ChartTable& matches, const ChartTable& collection, const ChartTable* versus,
                bool yinYangSwap, const StatsOptions& options, PillarCalculator& calculator,
                std::ostream& out, std::ostream& err);

}  // namespace bazi::cli
