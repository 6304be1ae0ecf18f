#include "stats_output.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "stats/stats_csv.h"
#include "stats/stats_report.h"
#include "text/shown_text.h"

namespace bazi::cli {
namespace {

std::string readFile(const std::string& path, const char* what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read the ") + what + " " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string dateText(const calendar::CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

StatsSettings settingsOf(const StatsOptions& options) {
  StatsSettings settings;
  settings.calendar = options.baseline != Baseline::Controls;
  settings.controls = options.baseline != Baseline::Calendar;
  settings.window = options.window;
  settings.ziHourDay = options.midnight ? calendar::ZiHourDay::NextDayFromMidnight
                                        : calendar::ZiHourDay::NextDayFrom23;
  if (options.birthsPath) {
    try {
      settings.births = std::make_shared<const BirthCounts>(
          BirthCounts::fromCsv(readFile(*options.birthsPath, "births table")));
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error(*options.birthsPath + ": " + e.what());
    }
  }
  settings.controlGroups = options.controls;
  settings.seed = options.seed ? *options.seed : std::random_device()() * uint64_t{0x100000001};
  return settings;
}

void writeNotes(const StatsReport& report, const StatsOptions& options, std::ostream& err) {
  if (report.first.withoutHour + report.second.withoutHour > 0) {
    err << "three pillars: " << report.first.withoutHour << " of the matches and "
        << report.second.withoutHour << " of the "
        << (options.versusPath ? "second group" : "collection")
        << ", the hour unknown, left out of the features that read the hour\n";
  }
  if (report.calendar) {
    err << "calendar: " << dateText(report.calendar->window.first) << ".."
        << dateText(report.calendar->window.last) << ", the day changing at "
        << (options.midnight ? "midnight" : "23:00") << ", "
        << (report.calendar->births ? "days weighed by the births table"
                                    : "every minute weighed the same")
        << '\n';
  } else if (report.calendarMissing == Missing::NoBirthDate) {
    err << "calendar: none, no record has a 阳历生日 the calendar reads; give --window FROM..TO\n";
  }
  if (report.controls) {
    err << "controls: " << report.controls->groups << " groups of " << report.controlSize
        << " births, seed " << report.controls->seed << ", put together from " << report.donors
        << " matches' births";
    if (report.undated > 0) err << " (" << report.undated << " without a birth time left out)";
    err << '\n';
  } else if (report.controlsMissing == Missing::NoDonor) {
    err << "controls: none, no match has a 阳历生日 with a time of day\n";
  }
}

void writeVersusNote(const StatsReport& report, std::ostream& err) {
  err << "versus: " << report.inBoth << " chart" << (report.inBoth == 1 ? "" : "s")
      << " in both groups left out of both\n";
}

void writeDistributions(const StatsReport& report, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << distributionsCsv(report.distributions);
  out.close();
  if (!out) throw std::runtime_error("cannot write the distributions to " + path);
}

}  // namespace

void writeStats(const ChartTable& matches, const ChartTable& collection, const ChartTable* versus,
                bool yinYangSwap, const StatsOptions& options, PillarCalculator& calculator,
                std::ostream& out, std::ostream& err) {
  const StatsSettings settings = settingsOf(options);
  std::optional<StatsReport> report;
  try {
    report = versus != nullptr
                 ? groupStatistics(matches, *versus, calculator, yinYangSwap, settings, nullptr)
                 : matchStatistics(matches, collection, calculator, yinYangSwap, settings, nullptr);
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(e.what());
  }
  out << statsCsv(report->rows);
  if (!report->rows.empty()) writeNotes(*report, options, err);
  if (versus != nullptr) writeVersusNote(*report, err);
  if (options.distributionsPath) writeDistributions(*report, *options.distributionsPath);
}

}  // namespace bazi::cli
