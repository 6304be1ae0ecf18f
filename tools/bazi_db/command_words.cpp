// What the calendar commands share in reading their words and input and in
// ending: the option walk, the input lines, the exit status.

#include <iostream>
#include <stdexcept>

#include "calendar_commands.h"
#include "output_check.h"

namespace bazi::tools {

// Words that do not start with "--", the lone "-", and every word after "--" go to rest in order;
// the "--" itself is dropped. A single-dash word such as "-x" is therefore not an option. Returns
// false once all words are used.
bool OptionWalk::next(std::string& option) {
  while (at_ < args_.size()) {
    const std::string& word = args_[at_++];
    if (optionsEnded_ || word == "-" || !word.starts_with("--")) {
      rest_.push_back(word);
    } else if (word == "--") {
      optionsEnded_ = true;
    } else {
      option = word;
      return true;
    }
  }
  return false;
}

// The next word is taken whatever it is, so in "--zone --place" the zone is "--place".
const std::string& OptionWalk::value(const std::string& option) {
  if (at_ == args_.size()) throw std::invalid_argument(option + " needs a value");
  return args_[at_++];
}

// One trailing CR is stripped and blank lines are skipped. Writing entry(line) first keeps every
// line handled after a failure.
bool forEachLine(std::istream& in, const std::function<bool(const std::string&)>& entry) {
  bool allGood = true;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    allGood = entry(line) && allGood;
  }
  return allGood;
}

// A failure to finish the output makes the status kCommandFailed even when every entry was good.
int entriesStatus(bool allGood, std::ostream& out, std::ostream& err) {
  try {
    finishOutput(out);
  } catch (const std::runtime_error& e) {
    err << "bazi-db: " << e.what() << "\n";
    return kCommandFailed;
  }
  return allGood ? 0 : kCommandFailed;
}

}  // namespace bazi::tools
