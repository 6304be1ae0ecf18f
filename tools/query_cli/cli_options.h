#pragma once
// The command line of bazi-query-cli.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/calendar_expectation.h"

namespace bazi::cli {

enum class OutputFormat { Csv, Tsv, Table };

// What the statistics set the matches beside, besides the collection.
enum class Baseline { Calendar, Controls, Both };

// Which records the statistics read: the exploration half (the default),
// the validation half, or the whole collection.
enum class HalfChoice { Exploration, Validation, Whole };

// The options of --stats.
struct StatsOptions {
  HalfChoice half = HalfChoice::Exploration;  // --half 探索|验证|全部
  std::optional<std::string> features;        // --features "日主:甲,月令:子" (UTF-8)
  std::optional<int> strataField;             // --strata FIELD: a column of the record
  std::optional<int> strataDetail;            // --strata 时间精度|资料来源: a birth detail
  bool sensitivity = false;                   // --sensitivity: rerun the named features
  Baseline baseline = Baseline::Calendar;
  unsigned controls = 200;                       // --controls K: groups
  std::optional<uint64_t> seed;                  // --seed S; none: a new one, printed
  std::optional<BirthWindow> window;             // --window FROM..TO
  std::optional<std::string> birthsPath;         // --births FILE
  std::optional<std::string> versusPath;         // --versus OTHER.json
  bool midnight = false;                         // --midnight: the day changes at 00:00
  std::optional<std::string> distributionsPath;  // --distributions FILE.csv
};

struct Options {
  std::optional<std::string> conditionsPath;  // "-" is standard input
  OutputFormat format = OutputFormat::Csv;
  bool stats = false;  // the statistics of the matches instead of the matches
  StatsOptions statsOptions;
  bool count = false;     // the count line alone, on standard output
  bool statsLog = false;  // --stats-log: print the collection's log of statistics runs
  bool timing = false;    // the load, index and query times on standard error
  std::vector<std::string> databases;
  bool help = false;     // --help: print kHelp, nothing else
  bool version = false;  // --version: print the version, nothing else
};

// Throws std::invalid_argument with a one-line message for a bad command line.
Options parseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;
// The full usage for --help, the conditions file format in brief.
extern const char* const kHelp;

}  // namespace bazi::cli
