// bazi-query-cli: the query of the window, without a window. Loads the given
// chart databases in order, runs the conditions over them, and writes the
// matches, or with --stats what the matches have in common, to standard output.
//
// Exit status: 0 when charts matched, 1 when none did, 2 for every error.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "cli_options.h"
#include "cli_ports.h"
#include "conditions/condition_file.h"
#include "edb_engine.h"
#include "install_layout.h"
#include "output_check.h"
#include "program_folder.h"
#include "query/query_run.h"
#include "records/labels.h"
#include "result_output.h"
#include "run_times.h"
#include "stats/record_details.h"
#include "stats_log_output.h"
#include "stats_output.h"
#include "tarnel_calculator.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"
#include "workspace/load_command.h"

namespace {

// kMatched is also the status after --help, --version and --stats-log, which run no query.
constexpr int kMatched = 0;
constexpr int kNoMatch = 1;
constexpr int kError = 2;

// An empty folder from the lookup falls back to the current directory, so the file ports always
// get a non-empty path.
std::string programFolder() {
  const std::string folder = bazi::tools::programFolder();
  return folder.empty() ? std::string(".") : folder;
}

// Why a file gave no charts, or not all, for the one line that names it.
std::string whyUnread(const bazi::UnreadFile& file) {
  // Missing files and early stops get their own wording; every other reason falls to the default,
  // which appends the reader's detail text.
  switch (file.reason) {
    case bazi::UnreadReason::Missing:
      return file.path + " does not exist";
    case bazi::UnreadReason::StoppedEarly:
      return "cannot read " + file.path + " to the end: it is damaged";
    default:
      return "cannot read " + file.path + " as a chart database: " + file.detail;
  }
}

// Returns the whole text as read, so the conditions parser sees the bytes unchanged.
std::string readAll(const std::string& path) {
  if (path == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  // A folder opens as a stream and reads as nothing, which would pass for
  // a file that is not JSON.
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw std::runtime_error("the conditions file " + path + " is a folder");
  }
  // Binary mode keeps the bytes as they are, with no newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the conditions file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The matches of the --versus conditions over the loaded charts, with their
// count line; the workspace keeps the first query's results and count.
struct VersusGroup {
  bazi::ResultTable matches;
  std::string countLabel;
  // True when the versus query recorded the no-condition message.
  bool noCondition = false;
};

// Must run after the first query: it sets the first results aside, runs the versus panel against
// an empty table with its own message recorder, then puts the first results back, so later output
// and the exit status see the first query while the versus matches return apart.
VersusGroup runVersusQuery(bazi::Workspace& workspace, const bazi::ConditionPanel& panel,
                           bazi::PillarCalculator& calculator) {
  bazi::ResultTable first = std::move(workspace.results);
  workspace.results = bazi::ResultTable();
  bazi::cli::RecordedOutcome outcome;
  bazi::QueryPorts ports{outcome, outcome};
  const bazi::QueryOutcome found = bazi::runQuery(workspace, panel, calculator, ports);
  VersusGroup versus{std::move(workspace.results),
                     bazi::labels::queryCountText(found.conditionCount, found.matches),
                     outcome.message() == bazi::kNoConditionMessage};
  workspace.results = std::move(first);
  return versus;
}

// Both conditions files are read and parsed before any database loads, so a bad file fails in main
// with status 2 and costs no load.
int runCommand(const bazi::cli::Options& options) {
  bazi::ConditionPanel panel;
  if (options.conditionsPath) panel = bazi::readConditions(readAll(*options.conditionsPath));
  std::optional<bazi::ConditionPanel> versusPanel;
  if (options.stats && options.statsOptions.versusPath) {
    versusPanel = bazi::readConditions(readAll(*options.statsOptions.versusPath));
  }

  bazi::cli::RunTimes times;
  bazi::Workspace workspace;
  bazi::cli::GivenFiles files(options.databases, programFolder());
  bazi::cli::UnreadFiles unread;
  bazi::EdbReader reader;
  bazi::cli::LoadStageEnd loadEnd(times);
  // files serves as chooser, folder and list view; unread collects what was not read; loadEnd ends
  // "load" when the last file is done, so the "index" stage below times the rest of the load.
  bazi::LoadPorts loadPorts{files, files, reader, files, unread, &loadEnd};
  bazi::loadChartDatabases(workspace, loadPorts);
  times.endStage("index");
  // Each unread file gets one line. With no database given the check below is 0 == 0, and the run
  // ends with kError.
  for (const bazi::UnreadFile& file : unread.files()) {
    std::cerr << "bazi-query-cli: " << shown::oneLine(whyUnread(file)) << '\n';
  }
  // Nothing to query: no title row, no count.
  if (unread.files().size() == options.databases.size()) return kError;

  bazi::TarnelCalculator calculator;
  bazi::cli::RecordedOutcome outcome;
  bazi::QueryPorts queryPorts{outcome, outcome};
  // The count text is taken here, while the workspace still holds this query's results.
  const bazi::QueryOutcome found = bazi::runQuery(workspace, panel, calculator, queryPorts);
  const std::string countText = bazi::labels::queryCountText(found.conditionCount, found.matches);
  std::optional<VersusGroup> versus;
  if (versusPanel) versus = runVersusQuery(workspace, *versusPanel, calculator);
  times.endStage("query");

  const bool noCondition = outcome.message() == bazi::kNoConditionMessage;
  std::ostringstream statsNotes;
  // --count writes only the count line, and nothing when no condition was set; the no-condition
  // message then goes to standard error below.
  if (options.count) {
    if (!noCondition) std::cout << gbk::toUtf8(countText) << '\n';
  } else if (options.stats) {
    // A run over every file, with conditions, is a test to count.
    const bool logged = !noCondition && unread.files().empty();
    // The conditions as JSON, with the database list, key both the stats log and the lookup of
    // earlier confirmations.
    const std::string conditionsJson = bazi::writeConditions(panel);
    // Only a logged run on the validation half looks up earlier confirmations; every other run
    // passes none.
    const bazi::cli::EarlierConfirmations earlier =
        logged && options.statsOptions.half == bazi::cli::HalfChoice::Validation
            ? bazi::cli::earlierConfirmations(options.databases, conditionsJson)
            : bazi::cli::EarlierConfirmations{};
    // The versus matches go in only with --versus. Notes go to statsNotes, which the log also
    // receives and which is printed after the count and messages.
    const bazi::cli::StatsRun run = bazi::cli::writeStats(
        workspace.results, workspace.records, versus ? &versus->matches : nullptr,
        panel.yinYangSwap, bazi::forcedFeatures(panel),
        versusPanel ? bazi::forcedFeatures(*versusPanel) : bazi::ForcedFeatures{},
        options.statsOptions, earlier, bazi::RecordDetails(workspace.records, workspace.collection),
        calculator, std::cout, statsNotes);
    if (logged) bazi::cli::logStatsRun(options.databases, conditionsJson, run, statsNotes);
    times.endStage("stats");
  } else {
    // details supplies each record's birth details, which only the CSV writer uses.
    const bazi::RecordDetails details(workspace.records, workspace.collection);
    bazi::cli::writeResults(workspace.results, options.format, std::cout,
                            [&details](bazi::RecordView record) { return details.of(record); });
  }
  // Standard output is finished before the summary lines go to standard error.
  bazi::tools::finishOutput(std::cout);
  // The count goes to standard error unless --count already wrote it to standard output.
  if (!options.count) std::cerr << gbk::toUtf8(countText) << '\n';
  if (!outcome.message().empty() && (!options.count || noCondition)) {
    std::cerr << gbk::toUtf8(outcome.message()) << '\n';
  }
  if (versus) {
    std::cerr << "versus: " << gbk::toUtf8(versus->countLabel) << '\n';
    if (versus->noCondition) {
      std::cerr << "bazi-query-cli: the conditions of --versus set no condition\n";
    }
  }
  std::cerr << statsNotes.str();
  if (options.timing) times.print(std::cerr);

  // Unread files, or a panel that set no condition, give kError even when matches were written;
  // otherwise the status follows the first query's matches alone.
  if (!unread.files().empty() || noCondition || (versus && versus->noCondition)) return kError;
  return workspace.results.recordCount() != 0 ? kMatched : kNoMatch;
}

}  // namespace

// --help and --version come before everything else, and both may print. --stats-log prints the log
// without loading. An invalid_argument from the options also prints kUsage; any other exception
// prints only its message. Every caught exception ends in kError.
int main(int argc, char** argv) {
  try {
    const auto options = bazi::cli::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help || options.version) {
      if (options.help) std::cout << bazi::cli::kHelp;
      if (options.version) std::cout << "bazi-query-cli " << bazi::install::kVersion << '\n';
      bazi::tools::finishOutput(std::cout);
      return kMatched;
    }
    if (options.statsLog) {
      bazi::cli::printStatsLog(options.databases, std::cout, std::cerr);
      bazi::tools::finishOutput(std::cout);
      return kMatched;
    }
    return runCommand(options);
  } catch (const std::invalid_argument& e) {
    std::cerr << "bazi-query-cli: " << shown::oneLine(e.what()) << '\n'
              << bazi::cli::kUsage << '\n';
  } catch (const std::exception& e) {
    std::cerr << "bazi-query-cli: " << shown::oneLine(e.what()) << '\n';
  }
  return kError;
}
