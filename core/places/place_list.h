#pragma once
// Birthplaces to pick from, with their longitude, latitude and time zone: the
// places of China (the bundled places-china.csv: provinces, cities, counties
// and districts, with Hong Kong, Macao and Taiwan) and, for births abroad,
// each time zone's principal place from the tz database's tables
// (zone1970.tab, zone.tab). A search takes what a user types — a Chinese
// name, whole or without its 省/市/县/区, several words, or a place abroad in
// English or by its common Chinese name — and gives the places it names, the
// best first.
//
// Mainland places keep the Beijing clock (Asia/Shanghai), Xinjiang included,
// as births there are recorded; Hong Kong, Macao and Taiwan have their own
// zones. The texts are GBK.
//
// A list is filled by one thread; a filled list may be searched from any
// number of threads.
//
//   PlaceList places;
//   places.addChinaPlaces(csvText);              // UTF-8, as shipped
//   places.addZoneTable(zone1970Text);
//   for (const Place* p : places.search(gbk("朝阳"))) …  // 北京市 朝阳区, …

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bazi::places {

struct Place {
  std::string name;  // GBK: "北京市 东城区", "广东省 广州市", "香港", "台湾 台北市", "New York"
  std::string zone;      // "Asia/Shanghai", "America/New_York"
  double longitude = 0;  // degrees east (west negative)
  double latitude = 0;   // degrees north (south negative)
};

class PlaceList {
 public:
  // Adds the rows of places-china.csv (UTF-8, the title row 省,市,县区,经度,纬度
  // first). Returns how many rows could not be read.
  size_t addChinaPlaces(std::string_view csvText);

  // Adds the principal place of each zone of a tz database table
  // ("codes<TAB>±DDMM±DDDMM<TAB>Zone/Name<TAB>comment", '#' comments), but
  // no zone already listed and none of China's, which the China list covers.
  // Returns how many lines could not be read.
  size_t addZoneTable(std::string_view tableText);

  // The places `text` names, best first, at most `most`: a name equal to the
  // text (or to it without 省/市/县/区 and the like), then names that begin
  // with it, then names that hold it, a city before a county or district of
  // the same name. Several words must all be held, the last one decides.
  std::vector<const Place*> search(std::string_view gbkText, size_t most = 20) const;

  // How well the best place of a search matches, and whether it is the only
  // one that matches as well: a text names one place when it is.
  struct Best {
    const Place* place = nullptr;
    bool alone = false;
  };
  Best best(std::string_view gbkText) const;

  size_t size() const { return places_.size(); }

  // The zones the places keep their clocks in, in alphabetical order, each once.
  std::vector<std::string> zones() const;

 private:
  struct Entry {
    Place place;
    std::vector<std::string> ownNames;  // the last part, and its short form (lower case)
    std::string searched;               // every part and name, lower case
    bool city = false;                  // a city itself, or a zone's principal place
  };
  int matchOf(const Entry& entry, const std::vector<std::string>& words) const;
  std::vector<std::pair<int, size_t>> ranked(std::string_view gbkText) const;

  std::vector<Entry> places_;
};

}  // namespace bazi::places
