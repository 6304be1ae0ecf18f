#pragma once
// The log of every statistics run over a collection: an SQLite file of its
// own in the user's data folder, one per collection, one row per run, each
// appended in one transaction, so that a run killed mid-write leaves the log
// as it was before it. It tells how many tests were made on a collection, so
// that a finding is weighed against all of them, not against one run's.
//
// A collection is known by its key: the SHA-256 of the canonical paths of its
// chart databases, sorted, each followed by a line feed (the first 16 hex
// digits name the file). Texts are UTF-8, paths native.
//
// Each call opens its own connection: any thread, one call at a time per file.
//
//   appendStatsLog(statsLogPath(dataFolder, databases), entry);  // or a warning
//   const StatsLogTotals totals = totalsOf(readStatsLog(path));

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bazi::db {

// A feature a run confirmed on the validation half, or failed to.
struct LoggedConfirmation {
  std::string feature;
  double q = 1;  // the confirmation's q, over the features it named
  bool confirmed = false;

  bool operator==(const LoggedConfirmation&) const = default;
};

struct StatsLogEntry {
  std::string time;        // UTC, "2026-12-13T23:05:00Z"
  std::string conditions;  // the conditions, as the JSON of a conditions file
  std::string half;        // 探索, 验证 or 全部
  uint64_t charts = 0;     // the charts the run read
  uint64_t matches = 0;
  std::vector<std::string> features;  // the features tested
  std::string baselines;              // what else the matches were set beside, e.g. "calendar"
  std::vector<LoggedConfirmation> confirmations;  // of a confirming run, in the order named

  bool operator==(const StatsLogEntry&) const = default;
};

struct StatsLogTotals {
  uint64_t runs = 0;
  uint64_t features = 0;  // features compared, summed over the runs
};

// The user's data folder, as the window and the command line share it:
// $XDG_DATA_HOME/bazi-query (an absolute XDG_DATA_HOME), else
// ~/.local/share/bazi-query; empty when neither variable tells it.
std::string userDataFolder();

// The key of the collection made of `databases` (as given; made canonical here).
std::string statsLogKey(const std::vector<std::string>& databases);

// `dataFolder`/统计日志/KEY.sqlite.
std::string statsLogPath(const std::string& dataFolder, const std::vector<std::string>& databases);

// Appends `entry`, making the folder and the file when they are missing.
// Waits at most a tenth of a second for another writer. Throws
// std::runtime_error with a one-line message when it cannot.
void appendStatsLog(const std::string& path, const StatsLogEntry& entry);

// The runs in the order they were made; none when there is no log. Throws
// std::runtime_error for a file that is no log.
std::vector<StatsLogEntry> readStatsLog(const std::string& path);

StatsLogTotals totalsOf(const std::vector<StatsLogEntry>& entries);

// The first run of a log that confirmed a feature on the validation half
// with the same conditions: a confirmation again is a repeat on the same
// charts, no fresh test.
struct EarlierConfirmation {
  std::string time;
  LoggedConfirmation result;
};
using EarlierConfirmations = std::map<std::string, EarlierConfirmation, std::less<>>;  // UTF-8

// The features the runs of `entries` over the validation half with
// `conditions` confirmed (or failed to), each with its first such run.
EarlierConfirmations earlierConfirmationsOf(const std::vector<StatsLogEntry>& entries,
                                            const std::string& conditions);

// The current time as StatsLogEntry::time writes it.
std::string statsLogTime();

}  // namespace bazi::db
