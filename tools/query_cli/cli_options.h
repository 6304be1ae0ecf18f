#pragma once
// The command line of bazi-query-cli.

#include <optional>
#include <string>
#include <vector>

namespace bazi::cli {

enum class OutputFormat { Csv, Tsv, Table };

struct Options {
  std::optional<std::string> conditionsPath;  // "-" is standard input
  OutputFormat format = OutputFormat::Csv;
  bool stats = false;   // the statistics of the matches instead of the matches
  bool count = false;   // the count line alone, on standard output
  bool timing = false;  // the load, index and query times on standard error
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
