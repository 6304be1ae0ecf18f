// bazi-db places: the birthplaces a text names, as CSV, best first.

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "calendar_commands.h"
#include "text/csv.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi::tools {
namespace {

constexpr size_t kMostListed = 20;

std::string degreesText(double degrees) {
  char text[24];
  std::snprintf(text, sizeof text, "%.2f", degrees);
  return text;
}

}  // namespace

int runPlacesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> names;
  try {
    OptionWalk walk(args, names);
    std::string option;
    if (walk.next(option)) throw std::invalid_argument("unknown option " + option);
  } catch (const std::invalid_argument& e) {
    err << "bazi-db: " << shown::oneLine(e.what()) << " (bazi-db --help shows the usage)\n";
    return kCommandUsageError;
  }
  if (names.empty()) {
    err << "bazi-db: places needs names to look for (bazi-db --help shows the usage)\n";
    return kCommandUsageError;
  }
  places::PlaceList list;
  try {
    list = loadShippedPlaces();
  } catch (const std::runtime_error& e) {
    err << "bazi-db: " << shown::oneLine(e.what()) << "\n";
    return kCommandFailed;
  }
  out << "name,经度,纬度,zone\n";
  bool allFound = true;
  for (const std::string& name : names) {
    const std::string typed = gbk::isValidUtf8(name) ? gbk::fromUtf8(name) : name;
    const std::vector<const places::Place*> found = list.search(typed, kMostListed);
    if (found.empty()) {
      err << "bazi-db: places: \"" << shown::text(name) << "\": no such place\n";
      allFound = false;
    }
    for (const places::Place* place : found) {
      out << csv::formatRow({gbk::toUtf8(place->name), degreesText(place->longitude),
                             degreesText(place->latitude), place->zone});
    }
  }
  return entriesStatus(allFound, out, err);
}

}  // namespace bazi::tools
