#include "shipped_places.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "install_layout.h"
#include "system_time_zones.h"

namespace bazi::zones {
namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

places::PlaceList loadShippedPlaces(const std::string& programFolder) {
  const std::filesystem::path program(programFolder);
  const std::filesystem::path beside = program / "places" / "places-china.csv";
  const std::filesystem::path installed =
      (program / install::kDataFolder / "places" / "places-china.csv").lexically_normal();
  std::string china = fileText(beside);
  if (china.empty()) china = fileText(installed);
  if (china.empty()) {
    throw std::runtime_error("cannot read the places of China: neither " + beside.string() +
                             " nor " + installed.string());
  }
  places::PlaceList list;
  list.addChinaPlaces(china);
  for (const char* table : {"zone1970.tab", "zone.tab"}) {
    list.addZoneTable(fileText(std::filesystem::path(zoneFolder()) / table));
  }
  return list;
}

}  // namespace bazi::zones
