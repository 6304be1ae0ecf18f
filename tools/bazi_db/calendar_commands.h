#pragma once
// The commands of bazi-db that use the calendar: casting charts from birth
// date-times, their luck pillars and auditing a collection's charts (an
// import fills charts through chart_filler.h).

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "calendar/chart_caster.h"

namespace bazi::tools {

// Exit statuses shared with the rest of bazi-db.
constexpr int kCommandFailed = 1;
constexpr int kCommandUsageError = 2;

// bazi-db cast [--midnight] [--summer-time] [--longitude DEG] [DATETIME...|-]
// `args` are the words after "cast". Returns the exit status.
int runCastCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

// bazi-db luck [--sect 1|2] [DATETIME SEX...|-]
int runLuckCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

// bazi-db check [--midnight] [--summer-time] [--longitude DEG] FILE.edb...
int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Walks the words after a command: the options ("--name", with a value where
// the option takes one) one by one, the other words into `rest`; "--" ends
// the options.
class OptionWalk {
 public:
  OptionWalk(const std::vector<std::string>& args, std::vector<std::string>& rest)
      : args_(args), rest_(rest) {}
  // The next option, or false after the last word.
  bool next(std::string& option);
  // The value that follows `option`; throws std::invalid_argument when none does.
  const std::string& value(const std::string& option);

 private:
  const std::vector<std::string>& args_;
  std::vector<std::string>& rest_;
  size_t at_ = 0;
  bool optionsEnded_ = false;
};

// Calls `entry` for every line of `in` with more than blanks on it, a
// trailing CR cut; true when every call returned true.
bool forEachLine(std::istream& in, const std::function<bool(const std::string&)>& entry);

// The exit status of a command that went on past bad entries: 0 when all
// were good and the output was written, else kCommandFailed (said on `err`
// when the output failed).
int entriesStatus(bool allGood, std::ostream& out, std::ostream& err);

// The casting options among `args`; the other words are left in `rest`. A
// bad option is told on `err` as a usage error and gives no options.
std::optional<calendar::CastOptions> takeCastOptions(const std::vector<std::string>& args,
                                                     std::vector<std::string>& rest,
                                                     std::ostream& err);

}  // namespace bazi::tools
