#include <cmath>
#include <ostream>
#include <stdexcept>

#include "calendar_commands.h"
#include "text/shown_text.h"

namespace bazi::tools {

namespace {

// Throws std::invalid_argument for a bad option.
calendar::CastOptions readCastOptions(const std::vector<std::string>& args,
                                      std::vector<std::string>& rest) {
  calendar::CastOptions options;
  OptionWalk walk(args, rest);
  std::string option;
  while (walk.next(option)) {
    if (option == "--midnight") {
      options.ziHourDay = calendar::ZiHourDay::NextDayFromMidnight;
    } else if (option == "--summer-time") {
      options.clock.summerTime = true;
    } else if (option == "--longitude") {
      const std::string& value = walk.value(option);
      size_t used = 0;
      double degrees = NAN;
      try {
        degrees = std::stod(value, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != value.size() || !(degrees >= -180 && degrees <= 180)) {
        throw std::invalid_argument("--longitude takes degrees east, -180 to 180, not " + value);
      }
      options.clock.longitude = degrees;
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  return options;
}

}  // namespace

std::optional<calendar::CastOptions> takeCastOptions(const std::vector<std::string>& args,
                                                     std::vector<std::string>& rest,
                                                     std::ostream& err) {
  try {
    return readCastOptions(args, rest);
  } catch (const std::invalid_argument& e) {
    err << "bazi-db: " << shown::oneLine(e.what()) << " (bazi-db --help shows the usage)\n";
    return std::nullopt;
  }
}

}  // namespace bazi::tools
