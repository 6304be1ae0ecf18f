#pragma once
// The log of statistics runs from the command line: each --stats run is
// appended to the collection's log in the user's data folder (the window's
// own: $XDG_DATA_HOME/bazi-query, else ~/.local/share/bazi-query), and
// --stats-log prints it. A log that cannot be written never fails the run:
// it is told as a warning.

#include <ostream>
#include <string>
#include <vector>

#include "stats_output.h"

namespace bazi::cli {

// Appends the run; says on `err` how many runs and features the log now
// holds, or why the run is not logged.
void logStatsRun(const std::vector<std::string>& databases, const std::string& conditionsJson,
                 const StatsRun& run, std::ostream& err);

// The features the log says a run over the validation half with the same
// conditions confirmed (or failed to), each with its first such run; none
// when the log cannot be read (logStatsRun then warns).
EarlierConfirmations earlierConfirmations(const std::vector<std::string>& databases,
                                          const std::string& conditionsJson);

// The log of the collection as CSV on `out` (time, half, charts, matches,
// feature_count, baselines, features, conditions) and the totals on `err`.
// Throws std::runtime_error for a log it cannot read.
void printStatsLog(const std::vector<std::string>& databases, std::ostream& out, std::ostream& err);

}  // namespace bazi::cli
