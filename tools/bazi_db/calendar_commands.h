#pragma once
// The commands of bazi-db that use the calendar: casting charts from birth
// date-times and auditing a collection's charts (an import fills charts
// through chart_filler.h).

#include <cstddef>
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

// bazi-db check [--midnight] [--summer-time] [--longitude DEG] FILE.edb...
int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The casting options among `args`; the other words are left in `rest`. A
// bad option is told on `err` as a usage error and gives no options.
std::optional<calendar::CastOptions> takeCastOptions(const std::vector<std::string>& args,
                                                     std::vector<std::string>& rest,
                                                     std::ostream& err);

}  // namespace bazi::tools
