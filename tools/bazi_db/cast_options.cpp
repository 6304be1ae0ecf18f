// The casting options of bazi-db cast and check, and the birthplaces they
// name.

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "calendar_commands.h"
#include "program_folder.h"
#include "shipped_places.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi::tools {

namespace {

// Caps how many matching places the error for an ambiguous --place lists, so a short name that
// finds many places still gives a short message.
constexpr size_t kPlacesNamed = 5;

// The whole string must parse as one number: "114.2E" stops early, so used is 4 and the call
// throws. std::stod throws for "abc" or an overflowing value; the catch sets used to 0 so those
// cases get the same message. The range test is negated so that a parsed NaN, which fails every
// comparison, is also refused.
double readLongitude(const std::string& value) {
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
  return degrees;
}

// Each precision is taken in its Chinese or English word, compared exactly, so "Minute" or "
// minute" falls through to the throw.
calendar::TimePrecision readPrecision(const std::string& value) {
  using calendar::TimePrecision;
  if (value == "分钟" || value == "minute") return TimePrecision::Minute;
  if (value == "刻" || value == "quarter") return TimePrecision::Quarter;
  if (value == "时辰" || value == "shichen") return TimePrecision::Shichen;
  if (value == "不详" || value == "unknown") return TimePrecision::Unknown;
  throw std::invalid_argument("--precision takes 分钟, 刻, 时辰 or 不详, not " + value);
}

// Valid UTF-8 is turned into GBK; any other bytes are passed on unchanged as GBK text.
std::string gbkOf(const std::string& text) {
  return gbk::isValidUtf8(text) ? gbk::fromUtf8(text) : text;
}

// The one place a name gives, or why it gives none.
places::Place placeNamed(const std::string& name) {
  // Each call loads the shipped place list again, and the name is matched in its GBK form.
  const places::PlaceList list = loadShippedPlaces();
  const std::string typed = gbkOf(name);
  const places::PlaceList::Best best = list.best(typed);
  if (best.place == nullptr) {
    throw std::invalid_argument("no birthplace " + name +
                                " (bazi-db places lists what a name finds)");
  }
  // For an ambiguous name, up to kPlacesNamed matches are shown in UTF-8, joined by "; ".
  if (!best.alone) {
    std::string names;
    for (const places::Place* p : list.search(typed, kPlacesNamed)) {
      names += (names.empty() ? "" : "; ") + gbk::toUtf8(p->name);
    }
    throw std::invalid_argument(name + " names several places (" + names +
                                "); give more of the name, such as its province");
  }
  return *best.place;
}

// Throws std::invalid_argument for a bad option.
CastRequest readCastRequest(const std::vector<std::string>& args, std::vector<std::string>& rest,
                            const calendar::TimeZoneDatabase& zones) {
  // Options are read in one pass, a repeated option's last value winning; the other words go to
  // rest. Only after the pass are --place, --zone, --longitude and --solar-time settled against
  // one another, since they may come in any order.
  CastRequest request;
  calendar::ClockOptions& clock = request.options.clock;
  bool solarTime = false;
  bool zoneGiven = false;
  OptionWalk walk(args, rest);
  std::string option;
  while (walk.next(option)) {
    if (option == "--midnight") {
      request.options.ziHourDay = calendar::ZiHourDay::NextDayFromMidnight;
    } else if (option == "--summer-time") {
      clock.summerTime = true;
    } else if (option == "--longitude") {
      request.longitude = readLongitude(walk.value(option));
    } else if (option == "--zone") {
      clock.zone = walk.value(option);
      zoneGiven = true;
      // A zone the database cannot give an offset for at instant 0 is refused here, before any
      // chart is cast.
      if (!zones.offsetAtInstant(clock.zone, 0)) {
        throw std::invalid_argument("no time zone " + clock.zone +
                                    " in the tz database (such as Asia/Hong_Kong)");
      }
    } else if (option == "--place") {
      request.place = placeNamed(walk.value(option));
    } else if (option == "--solar-time") {
      solarTime = true;
    } else if (option == "--both") {
      request.both = true;
    } else if (option == "--precision") {
      request.precision = readPrecision(walk.value(option));
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  // A place supplies the zone and, unless --longitude was also given, the longitude: --place X
  // --longitude 120 keeps 120.
  if (request.place) {
    if (zoneGiven) throw std::invalid_argument("--zone and --place name two clocks; give one");
    clock.zone = request.place->zone;
    if (!request.longitude) request.longitude = request.place->longitude;
  }
  // This runs after a place has set the zone, so --summer-time with --place is refused too.
  if (clock.summerTime && !clock.zone.empty()) {
    throw std::invalid_argument(
        "--summer-time is for the Beijing clock; a zone's clock has its own summer time");
  }
  if (solarTime && !request.longitude) {
    throw std::invalid_argument("--solar-time needs --longitude or --place");
  }
  // A longitude alone keeps its old meaning: true solar time on the Beijing clock.
  if (solarTime || (request.longitude && clock.zone.empty())) clock.longitude = request.longitude;
  return request;
}

}  // namespace

// Bad options get the usage hint; a runtime_error gets only its message. Both return no request,
// and any other exception passes through.
std::optional<CastRequest> takeCastRequest(const std::vector<std::string>& args,
                                           std::vector<std::string>& rest,
                                           const calendar::TimeZoneDatabase& zones,
                                           std::ostream& err) {
  try {
    return readCastRequest(args, rest, zones);
  } catch (const std::invalid_argument& e) {
    err << "bazi-db: " << shown::oneLine(e.what()) << " (bazi-db --help shows the usage)\n";
  } catch (const std::runtime_error& e) {
    err << "bazi-db: " << shown::oneLine(e.what()) << "\n";
  }
  return std::nullopt;
}

// The shipped places are read from the folder of the running program.
places::PlaceList loadShippedPlaces() { return zones::loadShippedPlaces(programFolder()); }

}  // namespace bazi::tools
