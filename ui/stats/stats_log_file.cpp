/*
 * Implements the workbench's statistics-log port on top of the per-collection log file. append
 * stamps a run with the current time, writes it, and rereads the whole file to report its new
 * totals; earlierVerdicts reads the log to find earlier confirmations under the same conditions.
 * The path is recomputed on each call from the user data folder and the list of databases, so no
 * state is held between calls.
 */
#include "stats/stats_log_file.h"

#include <stdexcept>

namespace bazi::ui {
namespace {

// Fails with a runtime_error before any file access when no data folder can be found.
std::string logPathOf(const std::vector<std::string>& databases) {
  const std::string folder = db::userDataFolder();
  if (folder.empty()) {
    throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set");
  }
  return db::statsLogPath(folder, databases);
}

StatsLogCount countOf(const std::vector<db::StatsLogEntry>& entries) {
  const db::StatsLogTotals totals = db::totalsOf(entries);
  return {totals.runs, totals.features};
}

}  // namespace

StatsLogCount StatsLogFile::append(const LoggedStatsRun& run) {
  const std::string path = logPathOf(run.databases);
  // The time is taken at append, not when the run started; confirmations are copied in separately
  // below.
  db::StatsLogEntry entry{db::statsLogTime(), run.conditions, run.half,      run.charts,
                          run.matches,        run.features,   run.baselines, {}};
  for (const LoggedVerdict& verdict : run.confirmations) {
    entry.confirmations.push_back({verdict.feature, verdict.q, verdict.confirmed});
  }
  db::appendStatsLog(path, entry);
  // The totals come from rereading the entire file after the append, so they include every entry
  // already there, not only runs made by this window.
  return countOf(db::readStatsLog(path));
}

EarlierResults StatsLogFile::earlierVerdicts(const std::vector<std::string>& databases,
                                             const std::string& conditions) {
  EarlierResults earlier;
  // Any failure, whether no data folder or an unreadable log, yields an empty map: the caller sees
  // "no earlier results" rather than an error.
  try {
    for (const auto& [feature, first] :
         db::earlierConfirmationsOf(statsLogOf(databases), conditions)) {
      // Results are keyed by feature name; each keeps the earlier entry's time, q and verdict.
      earlier.emplace(feature, EarlierResult{first.time, first.result.q, first.result.confirmed});
    }
  } catch (const std::exception&) {
    return {};
  }
  return earlier;
}

std::vector<db::StatsLogEntry> statsLogOf(const std::vector<std::string>& databases) {
  return db::readStatsLog(logPathOf(databases));
}

QString statsLogCountText(const StatsLogCount& count) {
  return QStringLiteral("本库已做 %1 次统计，共比较 %2 项特征").arg(count.runs).arg(count.features);
}

}  // namespace bazi::ui
