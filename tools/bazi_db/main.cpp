// bazi-db: turns spreadsheets (CSV) into chart databases and back, tells how
// many charts a database holds, recovers one a program left half-written, casts
// charts and luck pillars from births, and finds birthplaces.
//
// Exit status: 0 on success, 1 when the command failed, 2 for a wrong command
// line. Every failure is one line on standard error.

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar_commands.h"
#include "commands.h"
#include "install_layout.h"
#include "output_check.h"
#include "text/shown_text.h"

namespace {

constexpr char kUsage[] =
    "usage: bazi-db --version\n"
    "       bazi-db import [--lenient] [--skip-bad] [--force] [--cast] IN.csv OUT.edb\n"
    "       bazi-db export [--force] [--bom] IN.edb [OUT.csv]\n"
    "       bazi-db info IN.edb\n"
    "       bazi-db recover FILE.edb\n"
    "       bazi-db cast [CASTING OPTIONS] BIRTH...|-\n"
    "       bazi-db check [CASTING OPTIONS] IN.edb...\n"
    "       bazi-db luck [--sect 1|2] [CASTING OPTIONS] BIRTH SEX...|-\n"
    "       bazi-db places NAME...\n"
    "\n"
    "import   reads a CSV (RFC 4180, UTF-8 with or without BOM, or GB18030) whose\n"
    "         first row holds the 26 column titles, and writes a chart database.\n"
    "         Every bad row is named (the first 100, then how many); nothing is\n"
    "         imported unless --skip-bad imports the other rows. --lenient pads\n"
    "         or cuts rows that do not have 26 fields. A 八字 that is not four\n"
    "         sexagenary pillars is named as a warning.\n"
    "         --cast fills an empty 八字 from the 阳历生日 (three pillars for a\n"
    "         date alone), and an empty 阴历生日 and 闰月 with it.\n"
    "export   writes the records as UTF-8 CSV with the title row, to OUT.csv or\n"
    "         to standard output. --bom starts the file with a UTF-8 mark, which\n"
    "         some spreadsheet programs need to read UTF-8.\n"
    "info     prints the number of records.\n"
    "cast     prints solar,八字,阴历生日,闰月 as CSV for each birth, given as\n"
    "         arguments or one a line with -: \"1988-03-15 10:30\", \"1988/3/15\n"
    "         10:30\", \"1988.3.15\", \"1988年3月15日10时30分\", \"198803151030\",\n"
    "         full-width digits too; a date alone casts three pillars. On another\n"
    "         clock than Beijing time, \"cast for\" and \"clock\" say which clock\n"
    "         the day and hour were cast for.\n"
    "check    lists as CSV the records whose 八字 disagrees with the chart cast\n"
    "         from their 阳历生日 (three pillars against three), with the charts\n"
    "         a birth near a boundary may have; exit 1 when some disagree.\n"
    "luck     prints the ten luck pillars (大运) of each birth as CSV, one line a\n"
    "         pillar: solar,性别,顺逆,起运年,起运月,起运日,起运时,交运,序,大运,\n"
    "         起始年,起始虚岁. A birth is a date-time or a date and its sex, 男\n"
    "         or 女, given as pairs of arguments or as BIRTH,SEX lines with -.\n"
    "         The start (起运) counts 3 days to the 节 as one year, by whole days\n"
    "         and 时辰; --sect 2 counts minutes, giving hours too. A date alone\n"
    "         gives the year each pillar starts in where the date fixes it (on\n"
    "         the Beijing clock only). On another clock, 交运 is on the birth's.\n"
    "places   prints name,经度,纬度,zone of the birthplaces each name finds: the\n"
    "         places of China and the principal places of the tz database.\n"
    "\n"
    "Casting options (cast and check; luck all but --both and --precision):\n"
    "  --midnight         the day changes at midnight, not at 23:00\n"
    "  --summer-time      take China's summer time of 1986-1991 off the Beijing clock\n"
    "  --zone ZONE        the birth's clock is that of a tz database zone, with its\n"
    "                     history and summer time (Asia/Hong_Kong, America/New_York)\n"
    "  --place NAME       the birthplace (bazi-db places): its zone and longitude\n"
    "  --longitude DEG    the birthplace's longitude, degrees east; without --zone\n"
    "                     or --place, cast for true solar time there\n"
    "  --solar-time       day and hour on the true solar time of the birthplace\n"
    "  --both             a line for each chart a birth near a 节 or the turn of a\n"
    "                     时辰 may have, with the clock span (from,to) it covers\n"
    "  --precision P      how exact the times are: 分钟 (15 minutes either side),\n"
    "                     刻 (30), 时辰 (60) or 不详 (the date alone)\n"
    "The year and month turn at the 节's instant; the day and hour follow the\n"
    "zone's standard time (its summer time taken off) or true solar time.\n"
    "An existing output is replaced only with --force.\n";

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::string command;
  bool lenient = false;
  bool force = false;
  bool byteOrderMark = false;
  bool cast = false;
  bool skipBad = false;
  std::vector<std::string> paths;
};

void allowFlags(const Options& options, bool lenient, bool force, bool bom) {
  if ((options.lenient && !lenient) || (options.force && !force) ||
      (options.byteOrderMark && !bom)) {
    throw UsageError("an option does not apply to " + options.command);
  }
}

void expectPaths(const Options& options, size_t least, size_t most) {
  if (options.paths.size() < least || options.paths.size() > most) {
    throw UsageError("wrong number of files for " + options.command);
  }
}

Options parseOptions(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("no command given");
  Options options;
  options.command = args[0];
  bool flagsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (flagsEnded || arg == "-" || !arg.starts_with("-")) {
      options.paths.push_back(arg);
    } else if (arg == "--") {
      flagsEnded = true;
    } else if (arg == "--lenient") {
      options.lenient = true;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--bom") {
      options.byteOrderMark = true;
    } else if (arg == "--cast" && options.command == "import") {
      options.cast = true;
    } else if (arg == "--skip-bad" && options.command == "import") {
      options.skipBad = true;
    } else {
      throw UsageError("unknown option " + shown::text(arg));
    }
  }
  if (options.command == "import") {
    allowFlags(options, true, true, false);
    expectPaths(options, 2, 2);
  } else if (options.command == "export") {
    allowFlags(options, false, true, true);
    expectPaths(options, 1, 2);
  } else if (options.command == "info" || options.command == "recover") {
    allowFlags(options, false, false, false);
    expectPaths(options, 1, 1);
  } else {
    throw UsageError("unknown command " + shown::text(options.command));
  }
  return options;
}

std::string recordsText(size_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

// Each listed issue on a line of its own, `after` each, then how many more.
void tellIssues(const bazi::RowIssues& issues, const std::string& after, const char* more) {
  for (const bazi::RowIssue& issue : issues.listed()) {
    std::cerr << "bazi-db: " << bazi::rowIssueText(issue) << after << "\n";
  }
  if (issues.count() > issues.listed().size()) {
    std::cerr << "bazi-db: " << issues.count() - issues.listed().size() << " more " << more << "\n";
  }
}

// Exit status 1 when bad rows stopped the import.
int runImport(const Options& options) {
  const bazi::tools::ImportOutcome outcome =
      bazi::tools::importCsv(options.paths[0], options.paths[1],
                             {options.lenient, options.force, options.skipBad, options.cast});
  const bazi::ChartImport& report = outcome.report;
  if (outcome.recovered.any()) {
    std::cerr << "bazi-db: before replacing it: "
              << shown::oneLine(bazi::db::recoveryText(outcome.recovered, options.paths[1]))
              << "\n";
  }
  // The warnings are of rows imported: none when bad rows stopped the import.
  if (report.complete()) {
    tellIssues(report.warnings, "", "warnings");
    tellIssues(report.disagreeing, "", "rows whose 八字 disagrees with their 阳历生日");
    tellIssues(report.summerTime, "", "rows born in summer time");
  }
  tellIssues(report.bad, report.complete() ? ": skipped" : "", "bad rows");
  if (!report.complete()) {
    std::cerr << "bazi-db: " << report.bad.count()
              << (report.bad.count() == 1 ? " bad row" : " bad rows")
              << "; nothing imported (--skip-bad imports the other rows, --lenient pads or cuts "
                 "rows that do not have 26 fields)\n";
    return kFailed;
  }
  if (report.adjustedRows > 0) {
    std::cerr << "bazi-db: " << report.adjustedRows
              << " rows did not have 26 fields and were padded or cut (the first on line "
              << report.firstAdjustedLine << ")\n";
  }
  std::cout << options.paths[1] << ": " << recordsText(report.records) << " imported from "
            << report.encoding << " CSV";
  if (options.cast) {
    std::cout << ", " << report.filledCharts << " charts cast, " << report.unfilledCharts
              << " rows could not be cast";
  }
  if (report.skipped) std::cout << ", " << report.bad.count() << " bad rows skipped";
  std::cout << "\n";
  bazi::tools::finishOutput(std::cout);
  return 0;
}

int runRecover(const Options& options) {
  const std::string& path = options.paths[0];
  const bazi::tools::RecoveredFile recovered = bazi::tools::recoverDatabase(path);
  std::cout << path << ": "
            << (recovered.done.any() ? bazi::db::recoveryText(recovered.done, path)
                                     : std::string("nothing to recover"));
  if (recovered.present) std::cout << "; " << recordsText(recovered.records) << ", whole";
  std::cout << "\n";
  bazi::tools::finishOutput(std::cout);
  return 0;
}

int runCommand(const Options& options) {
  if (options.command == "import") return runImport(options);
  if (options.command == "recover") return runRecover(options);
  if (options.command == "export") {
    const std::string out = options.paths.size() > 1 ? options.paths[1] : std::string();
    bazi::tools::exportCsv(options.paths[0], out == "-" ? std::string() : out, options.force,
                           options.byteOrderMark, std::cout);
  } else {
    const size_t count = bazi::tools::countRecords(options.paths[0]);
    std::cout << options.paths[0] << ": " << recordsText(count) << "\n";
  }
  bazi::tools::finishOutput(std::cout);
  return 0;
}

bool asksForVersion(const std::vector<std::string>& args) {
  return !args.empty() && args[0] == "--version";
}

bool asksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return !args.empty() && args[0] == "help";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (asksForHelp(args) || asksForVersion(args)) {
      if (asksForVersion(args)) {
        std::cout << "bazi-db " << bazi::install::kVersion << "\n";
      } else {
        std::cout << kUsage;
      }
      bazi::tools::finishOutput(std::cout);
      return 0;
    }
    // The calendar commands read their own arguments, go on past bad entries
    // and check their own output: their exit statuses say more than success
    // or failure.
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (!args.empty() && args[0] == "cast") {
      return bazi::tools::runCastCommand(rest, std::cin, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "luck") {
      return bazi::tools::runLuckCommand(rest, std::cin, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "check") {
      return bazi::tools::runCheckCommand(rest, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "places") {
      return bazi::tools::runPlacesCommand(rest, std::cout, std::cerr);
    }
    return runCommand(parseOptions(args));
  } catch (const UsageError& e) {
    std::cerr << "bazi-db: " << shown::oneLine(e.what()) << " (bazi-db --help shows the usage)\n";
    return kUsageError;
  } catch (const std::exception& e) {
    std::cerr << "bazi-db: " << shown::oneLine(e.what()) << "\n";
    return kFailed;
  }
}
