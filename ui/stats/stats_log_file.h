#pragma once
// The window's log of statistics runs: the file per collection in the user's
// data folder that the command line writes too (db/stats_log.h), appended
// after each run of the page 统计 and read for its count and its list.
//
// Holds nothing: any thread may append (the statistics' lane does); the
// reads are the window's.

#include <QString>
#include <string>
#include <vector>

#include "stats_log.h"
#include "workbench/stats_log_port.h"

namespace bazi::ui {

class StatsLogFile : public StatsLogPort {
 public:
  StatsLogCount append(const LoggedStatsRun& run) override;
  EarlierResults earlierVerdicts(const std::vector<std::string>& databases,
                                 const std::string& conditions) override;
};

// The log of the collection made of `databases`: its runs in the order they
// were made (none when there is none yet). Throws std::runtime_error for a
// log that cannot be read, or no data folder.
std::vector<db::StatsLogEntry> statsLogOf(const std::vector<std::string>& databases);

// "本库已做 N 次统计，共比较 M 项特征".
QString statsLogCountText(const StatsLogCount& count);

}  // namespace bazi::ui
