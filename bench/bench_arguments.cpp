/*
 * Parses the benchmarks' command lines into words in their places and option values, then turns
 * single words into whole numbers or seconds. readCommandLine runs first; wholeNumber and seconds
 * read the words it collected. Every function here ends the program through refuse on bad input,
 * so a caller never receives a value it must check.
 */
#include "bench_arguments.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bazi::bench {
namespace {

[[noreturn]] void refuse(const std::string& problem, const std::string& usage) {
  std::fprintf(stderr, "%s\nusage: %s\n", problem.c_str(), usage.c_str());
  std::exit(2);
}

// A lone "-" has no second character, so it is kept as a word rather than treated as an option.
bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

CommandLine readCommandLine(int argc, char** argv, const std::string& usage,
                            const std::vector<std::string>& valued, size_t least, size_t most) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // Once "--" has been seen, every later argument is a word, even "--help" or one starting with
    // '-'.
    if (optionsEnded || !isOption(word)) {
      line.words.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--help" || word == "-h") {
      std::printf("usage: %s\n", usage.c_str());
      std::exit(0);
    } else if (std::find(valued.begin(), valued.end(), word) != valued.end()) {
      if (i + 1 == argc) refuse(word + " needs a value", usage);
      // The next argument is taken as the value even when it starts with '-'. A repeated option
      // keeps its last value.
      line.values[word] = argv[++i];
    } else {
      refuse("unknown option " + word, usage);
    }
  }
  if (line.words.size() < least) refuse("too few arguments", usage);
  if (line.words.size() > most) refuse("too many arguments", usage);
  return line;
}

unsigned long long wholeNumber(const CommandLine& line, size_t at, unsigned long long otherwise,
                               const std::string& usage) {
  if (at >= line.words.size()) return otherwise;
  const std::string& text = line.words[at];
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  // strtoull would wrap "-1" to a huge value, so a leading minus is refused outright. The check on
  // *end refuses trailing text such as "12x".
  if (text.empty() || text[0] == '-' || *end != '\0') {
    refuse("not a whole number: " + text, usage);
  }
  return value;
}

double seconds(const std::string& text, const std::string& usage) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The negated comparison refuses NaN as well as negative values.
  if (text.empty() || *end != '\0' || !(value >= 0))
    refuse("not a number of seconds: " + text, usage);
  return value;
}

}  // namespace bazi::bench
