#pragma once
// The log of every statistics run over a collection, as the window's
// statistics need it: each finished run is appended, and the log's totals
// come back to be shown. The window implements it with the log file the
// command line also writes (db/stats_log.h); tests pass fakes.
//
// Called on the statistics' lane, one call at a time.
//
//   const StatsLogCount count = log.append(run);  // or throws: a warning, the run stands

#include <cstdint>
#include <string>
#include <vector>

#include "stats/confirmation.h"

namespace bazi {

struct StatsLogCount {
  uint64_t runs = 0;
  uint64_t features = 0;  // features compared, summed over the runs
};

// A feature a run confirmed on the validation half, or failed to.
struct LoggedVerdict {
  std::string feature;  // UTF-8
  double q = 1;
  bool confirmed = false;
};

// One run as the log keeps it. Texts UTF-8, paths native.
struct LoggedStatsRun {
  std::vector<std::string> databases;  // the collection's files, which name its log
  std::string conditions;              // the JSON of a conditions file
  std::string half;                    // 探索, 验证 or 全部
  uint64_t charts = 0;
  uint64_t matches = 0;
  std::vector<std::string> features;  // the features compared
  std::string baselines;              // "calendar", "controls seed 1", "versus", …
  std::vector<LoggedVerdict> confirmations;
};

class StatsLogPort {
 public:
  virtual ~StatsLogPort() = default;
  // Appends `run` to its collection's log; the log's totals after it. Throws
  // std::exception with a one-line message when the log cannot be written.
  virtual StatsLogCount append(const LoggedStatsRun& run) = 0;
  // The earlier verdicts of the runs over the validation half of the
  // collection of `databases` with `conditions`; none when the log cannot be
  // read (the append then says why).
  virtual EarlierResults earlierVerdicts(const std::vector<std::string>& databases,
                                         const std::string& conditions) = 0;
};

}  // namespace bazi
