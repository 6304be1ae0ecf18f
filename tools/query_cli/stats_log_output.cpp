#include "stats_log_output.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "stats_log.h"
#include "text/csv.h"
#include "text/shown_text.h"

namespace bazi::cli {
namespace {

std::string totalsLine(const db::StatsLogTotals& totals) {
  return "本库已做 " + std::to_string(totals.runs) + " 次统计，共比较 " +
         std::to_string(totals.features) + " 项特征";
}

std::string logPathOf(const std::vector<std::string>& databases) {
  const std::string folder = db::userDataFolder();
  if (folder.empty())
    throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set");
  return db::statsLogPath(folder, databases);
}

// "日主:甲 已验证 7.88679e-08;月令:病 未验证 5.00000e-01".
std::string confirmationsText(const std::vector<db::LoggedConfirmation>& confirmations) {
  std::string text;
  for (const db::LoggedConfirmation& c : confirmations) {
    char q[32];
    std::snprintf(q, sizeof q, "%.5e", c.q);
    text += (text.empty() ? "" : ";") + c.feature + (c.confirmed ? " 已验证 " : " 未验证 ") + q;
  }
  return text;
}

}  // namespace

void logStatsRun(const std::vector<std::string>& databases, const std::string& conditionsJson,
                 const StatsRun& run, std::ostream& err) {
  try {
    const std::string path = logPathOf(databases);
    db::appendStatsLog(path, {db::statsLogTime(), conditionsJson, run.half, run.charts, run.matches,
                              run.features, run.baselines, run.confirmations});
    err << "log: " << totalsLine(db::totalsOf(db::readStatsLog(path))) << '\n';
  } catch (const std::exception& e) {
    err << "bazi-query-cli: warning: this run is not in the statistics log: "
        << shown::oneLine(e.what()) << '\n';
  }
}

EarlierConfirmations earlierConfirmations(const std::vector<std::string>& databases,
                                          const std::string& conditionsJson) {
  try {
    return db::earlierConfirmationsOf(db::readStatsLog(logPathOf(databases)), conditionsJson);
  } catch (const std::exception&) {
    return {};
  }
}

void printStatsLog(const std::vector<std::string>& databases, std::ostream& out,
                   std::ostream& err) {
  const std::vector<db::StatsLogEntry> entries = db::readStatsLog(logPathOf(databases));
  out << csv::formatRow({"time", "half", "charts", "matches", "feature_count", "baselines",
                         "features", "conditions", "confirmations"});
  for (const db::StatsLogEntry& entry : entries) {
    std::string features;
    for (const std::string& feature : entry.features) {
      features += (features.empty() ? "" : " ") + feature;
    }
    out << csv::formatRow({entry.time, entry.half, std::to_string(entry.charts),
                           std::to_string(entry.matches), std::to_string(entry.features.size()),
                           entry.baselines, features, entry.conditions,
                           confirmationsText(entry.confirmations)});
  }
  err << totalsLine(db::totalsOf(entries)) << '\n';
}

}  // namespace bazi::cli
