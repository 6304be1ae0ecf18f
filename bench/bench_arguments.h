#pragma once
// The command lines of the benchmark programs that take arguments: words in
// fixed places (files, counts, seconds) and named options, each program's own.
// An option a program does not know, a word too many or too few, and a count
// that is not a whole number are refused with the usage and exit status 2,
// before anything is made or timed; --help prints the usage and exits 0.
//
// Used from main, on one thread.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace bazi::bench {

struct CommandLine {
  std::vector<std::string> words;             // in their places, options taken out
  std::map<std::string, std::string> values;  // option -> its value
};

// `usage` is the one line printed with a refusal; `valued` the options that
// take a value ("--sqlite3"); `least` and `most` bound the words in places.
// Exits on --help and on a bad command line.
CommandLine readCommandLine(int argc, char** argv, const std::string& usage,
                            const std::vector<std::string>& valued, size_t least, size_t most);

// A whole number of `words[at]`, or `otherwise` when there is no such word.
// Exits with the usage when the word is not one.
unsigned long long wholeNumber(const CommandLine& line, size_t at, unsigned long long otherwise,
                               const std::string& usage);
// A number of seconds, 0 or more; exits with the usage when it is not one.
double seconds(const std::string& text, const std::string& usage);

}  // namespace bazi::bench
