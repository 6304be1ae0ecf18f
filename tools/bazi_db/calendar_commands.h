#pragma once
// The commands of bazi-db that use the calendar: casting charts from birth
// date-times, their luck pillars and auditing a collection's charts (an
// import fills charts through chart_filler.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "calendar/birth_candidates.h"
#include "calendar/chart_caster.h"
#include "calendar/time_zones.h"
#include "places/place_list.h"

namespace bazi::tools {

// Exit statuses shared with the rest of bazi-db.
constexpr int kCommandFailed = 1;
constexpr int kCommandUsageError = 2;

// bazi-db cast [CASTING OPTIONS] [BIRTH...|-]
// `args` are the words after "cast". Returns the exit status.
int runCastCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

// bazi-db luck [--sect 1|2] [BIRTH SEX...|-]
int runLuckCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

// bazi-db check [CASTING OPTIONS] FILE.edb...
int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// bazi-db places TEXT...: the birthplaces each text names, best first.
int runPlacesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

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

// What the casting options ask for: the options of the caster, the
// birthplace, and whether a birth's candidate charts are wanted.
//   --midnight              the day changes at midnight, not at 23:00
//   --summer-time           take China's summer time of 1986-1991 off the Beijing clock
//   --zone ZONE             the births' clock is that of a tz database zone
//   --place NAME            the birthplace: its zone and longitude
//   --longitude DEG         the birthplace's longitude; alone, true solar time there
//   --solar-time            day and hour on the true solar time of the birthplace
//   --both                  every candidate chart of a birth near a boundary
//   --precision P           分钟|刻|时辰|不详 (minute|quarter|shichen|unknown)
struct CastRequest {
  calendar::CastOptions options;
  std::optional<places::Place> place;
  std::optional<double> longitude;  // the birthplace's, from --longitude or --place
  bool both = false;
  calendar::TimePrecision precision = calendar::TimePrecision::Minute;

  // True when the chart is cast on another clock than the plain Beijing one.
  bool otherClock() const {
    return options.clock.summerTime || options.clock.longitude || !options.clock.zone.empty();
  }
};

// The casting options among `args`; the other words are left in `rest`. A
// bad option is told on `err` as a usage error and gives no request.
std::optional<CastRequest> takeCastRequest(const std::vector<std::string>& args,
                                           std::vector<std::string>& rest,
                                           const calendar::TimeZoneDatabase& zones,
                                           std::ostream& err);

// The birthplaces: the places of China shipped beside the program (or in the
// installed data folder) and the tz database's zones abroad. Throws
// std::runtime_error when the places of China cannot be read.
places::PlaceList loadShippedPlaces();

}  // namespace bazi::tools
