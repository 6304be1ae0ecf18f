// Finding a birthplace by what a user types, in the shipped list of China's
// places and the tz database's principal places of zones abroad.

#include "places/place_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "system_time_zones.h"
#include "text/gbk_codec.h"

namespace bazi::places {
namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const PlaceList& shippedPlaces() {
  static const PlaceList list = [] {
    PlaceList places;
    EXPECT_EQ(places.addChinaPlaces(fileText(BAZI_CHINA_PLACES)), 0u);
    for (const char* table : {"/zone1970.tab", "/zone.tab"}) {
      EXPECT_EQ(places.addZoneTable(fileText(zones::zoneFolder() + table)), 0u) << table;
    }
    return places;
  }();
  return list;
}

struct FoundCase {
  const char* typed;
  const char* name;  // the best place
  bool alone;        // the only one as good
  const char* zone;
  double longitude, latitude;
};

const FoundCase kFound[] = {
    {"北京", "北京市", true, "Asia/Shanghai", 116.40, 39.90},
    {"北京市", "北京市", true, "Asia/Shanghai", 116.40, 39.90},
    {"东城区", "北京市 东城区", true, "Asia/Shanghai", 116.42, 39.93},
    {"广州", "广东省 广州市", true, "Asia/Shanghai", 113.27, 23.13},
    {"广州 天河", "广东省 广州市 天河区", true, "Asia/Shanghai", 113.35, 23.12},
    {"朝阳区", "北京市 朝阳区", false, "Asia/Shanghai", 116.43, 39.92},
    {"朝阳", "辽宁省 朝阳市", true, "Asia/Shanghai", 120.45, 41.57},
    {"北京　朝阳", "北京市 朝阳区", true, "Asia/Shanghai", 116.43, 39.92},
    {"乌鲁木齐", "新疆维吾尔自治区 乌鲁木齐市", true, "Asia/Shanghai", 87.62, 43.82},
    {"香港", "香港", true, "Asia/Hong_Kong", 114.08, 22.20},
    {"Hong Kong", "香港", true, "Asia/Hong_Kong", 114.08, 22.20},
    {"澳门", "澳门", true, "Asia/Macau", 113.33, 22.13},
    {"台北", "台湾 台北市", true, "Asia/Taipei", 121.50, 25.03},
    {"纽约", "纽约 New York", true, "America/New_York", -74.0064, 40.7142},
    {"new york", "纽约 New York", true, "America/New_York", -74.0064, 40.7142},
    {"首尔", "首尔 Seoul", true, "Asia/Seoul", 126.9667, 37.55},
    {"吉隆坡", "吉隆坡 Kuala Lumpur", true, "Asia/Kuala_Lumpur", 101.7, 3.1667},
    {"伦敦", "伦敦 London", true, "Europe/London", -0.1253, 51.5083},
    {"Buenos", "布宜诺斯艾利斯 Buenos Aires", true, "America/Argentina/Buenos_Aires", -58.45,
     -34.6},
};

TEST(PlaceList, FindsWhatIsTyped) {
  const PlaceList& places = shippedPlaces();
  for (const FoundCase& c : kFound) {
    const PlaceList::Best best = places.best(c.typed);
    ASSERT_NE(best.place, nullptr) << c.typed;
    EXPECT_EQ(best.place->name, c.name) << c.typed;
    EXPECT_EQ(best.alone, c.alone) << c.typed;
    EXPECT_EQ(best.place->zone, c.zone) << c.typed;
    EXPECT_NEAR(best.place->longitude, c.longitude, 0.01) << c.typed;
    EXPECT_NEAR(best.place->latitude, c.latitude, 0.01) << c.typed;
  }
}

TEST(PlaceList, EveryPlaceOfChinaAndEveryZoneAbroad) {
  const PlaceList& places = shippedPlaces();
  // 3,130 places of China; the zones of the two tables, less China's.
  EXPECT_GT(places.size(), 3130u + 400u);
  // China's zones come from the China list alone.
  EXPECT_TRUE(places.search("Shanghai").empty());
  EXPECT_TRUE(places.search("Urumqi").empty());
}

TEST(PlaceList, SeveralPlacesOfOneNameBestFirst) {
  const PlaceList& places = shippedPlaces();
  const std::vector<const Place*> found = places.search("朝阳区");
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(found[0]->name, "北京市 朝阳区");
  EXPECT_EQ(found[1]->name, "吉林省 长春市 朝阳区");
  EXPECT_EQ(places.search("区", 5).size(), 5u);
  EXPECT_TRUE(places.search("").empty());
  EXPECT_TRUE(places.search("亚特兰蒂斯").empty());
}

// A search never takes the end of one character and the start of the next for
// a character of its own.
TEST(PlaceList, SearchesByWholeCharacters) {
  PlaceList places;
  // "八思" is B0 CB CB BC: the bytes CB CB stand across its two characters.
  ASSERT_EQ(places.addChinaPlaces("省,市,县区,经度,纬度\n甲省,乙市,八思县,100.00,30.00\n"), 0u);
  const std::string straddling = std::string("\xCB\xCB");
  EXPECT_TRUE(places.search(straddling).empty());
  EXPECT_EQ(places.search(gbk::fromUtf8("八思")).size(), 1u);
}

TEST(PlaceList, BadRowsAreCountedAndLeftOut) {
  PlaceList places;
  EXPECT_EQ(places.addChinaPlaces(
                "省,市,县区,经度,纬度\n甲省,乙市,丙县,east,30\n甲省,乙市,丁县,100.5,30.25\n"
                "甲省,乙市\n"),
            2u);
  EXPECT_EQ(places.size(), 1u);
  EXPECT_EQ(places.addZoneTable("# comment\nXX\t+3000+10000\tTest/Place\n"
                                "XX\tsomewhere\tTest/Other\nXX\n"),
            2u);
  ASSERT_EQ(places.size(), 2u);
  const PlaceList::Best best = places.best("place");
  ASSERT_NE(best.place, nullptr);
  EXPECT_EQ(best.place->zone, "Test/Place");
  EXPECT_DOUBLE_EQ(best.place->latitude, 30.0);
  EXPECT_DOUBLE_EQ(best.place->longitude, 100.0);
}

}  // namespace
}  // namespace bazi::places
