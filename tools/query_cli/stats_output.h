#pragma once
// The statistics of the matches, written as CSV in place of the matches, with
// what their baselines used (the calendar's window, the control groups and
// their seed, the charts left out) on the error stream.

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "cli_options.h"
#include "records/record_table.h"
#include "stats/forced_features.h"
#include "stats/record_details.h"
#include "stats_log.h"

namespace bazi::cli {

// What a run read and tested, for the log of runs (UTF-8).
struct StatsRun {
  std::string half;
  uint64_t charts = 0;
  uint64_t matches = 0;
  std::vector<std::string> features;
  std::string baselines;
  std::vector<db::LoggedConfirmation> confirmations;
};

// The first run of the log that confirmed a feature on the validation half
// with the same conditions: a confirmation again is a repeat on the same
// charts, no fresh test.
struct EarlierConfirmation {
  std::string time;
  db::LoggedConfirmation result;
};
using EarlierConfirmations = std::map<std::string, EarlierConfirmation, std::less<>>;  // UTF-8

// The features of `matches` against those of `collection`, or with `versus`
// against those of the second group's matches, with the ten gods as the
// yinYangSwap box of the query gave them. The features the conditions force
// (`forced`, and `forcedSecond` of the second group's) are written last,
// apart from the ranked rows. Throws std::runtime_error with a
// one-line message for a births table or a file it cannot read or write, or
// a window the calendar refuses. A confirmation of a feature in `earlier` is
// marked 重复验证, the earlier result beside it. `details` are the birth
// details of the records (the grades, longitudes and precisions the reruns
// and the strata read). Returns what the log of runs keeps of it.
StatsRun writeStats(const ChartTable& matches, const ChartTable& collection,
                    const ChartTable* versus, bool yinYangSwap, const ForcedFeatures& forced,
                    const ForcedFeatures& forcedSecond, const StatsOptions& options,
                    const EarlierConfirmations& earlier, const RecordDetails& details,
                    PillarCalculator& calculator, std::ostream& out, std::ostream& err);

}  // namespace bazi::cli
