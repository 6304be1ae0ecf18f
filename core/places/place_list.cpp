/*
 * Builds a searchable list of birthplaces from two sources: a UTF-8 China CSV, converted to GBK,
 * and tz database zone tables. Each source adds entries that pair a Place with its short own
 * names, a lower-case text holding every part, and a city flag. A search splits the typed GBK text
 * into lower-case words. matchOf scores each entry by whether it holds every word and how its own
 * names meet the last word. ranked orders the scores, and search and best read that order.
 * addZoneTable skips any zone already in the list, so later tables add only zones not yet seen.
 */
#include "places/place_list.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_set>

#include "places/zone_names.h"
#include "text/blanks.h"
#include "text/csv.h"
#include "text/gbk_codec.h"

namespace bazi::places {
namespace {

// How well a place matches; a city gets one more than a county or district
// matching as well.
constexpr int kEqual = 6;
// Scores give a worked order: an equal city scores 7 and an equal county 6, ahead of a beginning
// city at 5, a beginning county at 4, and then held-only matches at 3 or 2.
constexpr int kBeginning = 4;
constexpr int kHeld = 2;
constexpr int kCity = 1;

// The endings a place name is also written without; longest first.
constexpr std::array<std::string_view, 14> kEndings = {
    "特别行政区", "自治区", "自治州", "自治县", "自治旗", "地区", "新区",
    "林区",       "省",     "市",     "县",     "区",     "盟",   "旗"};
// A name cut shorter than two characters names nothing ("和县" stays whole).
constexpr size_t kShortestCut = 4;

// The regions the China list covers; their zones' entries in the tz tables
// are left out.
constexpr std::array<std::string_view, 4> kChinaCodes = {"CN", "HK", "MO", "TW"};

// How people abroad write the places of the China list that have zones of
// their own.
struct Alias {
  std::string_view name;
  std::string_view alias;
};
// Aliases are added only to the searched text, not to ownNames, so "taipei" reaches the held level
// plus the city point, never equal.
constexpr std::array<Alias, 3> kAliases = {{
    {"香港", "hong kong"},
    {"澳门", "macao macau"},
    {"台北市", "taipei"},
}};

// ASCII letters in lower case, other characters as they are.
std::string lowered(std::string_view text) {
  std::string out(text);
  // The loop steps a whole character at a time because a GBK trail byte can fall in the 'A'..'Z'
  // range; lowering it would corrupt a Chinese character.
  for (size_t at = 0; at < out.size(); at += gbk::characterLength(out, at)) {
    if (out[at] >= 'A' && out[at] <= 'Z') out[at] = static_cast<char>(out[at] - 'A' + 'a');
  }
  return out;
}

// Whether `needle` stands in `text` starting at a character of it (never
// across two characters).
bool holds(std::string_view text, std::string_view needle) {
  // Stepping by character keeps a match from starting on a trail byte, so a needle cannot be found
  // across the seam between two characters.
  for (size_t at = 0; at + needle.size() <= text.size(); at += gbk::characterLength(text, at)) {
    if (text.compare(at, needle.size(), needle) == 0) return true;
  }
  return false;
}

// The words of a typed text: its parts between blanks, full-width ones too.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (size_t at = 0; at < text.size();) {
    const size_t length = gbk::characterLength(text, at);
    const std::string_view character = text.substr(at, length);
    at += length;
    // A blank character ends the current word, and runs of blanks yield no empty words.
    if (gbk::isBlankCharacter(character, 0, length)) {
      if (!word.empty()) words.push_back(lowered(word));
      word.clear();
    } else {
      word.append(character);
    }
  }
  if (!word.empty()) words.push_back(lowered(word));
  return words;
}

// Whether byte `at` of `text` begins a character.
bool startsCharacter(std::string_view text, size_t at) {
  // GBK cannot be scanned backward, so this walks from the start; it returns false when `at` falls
  // inside a double-byte character.
  size_t walk = 0;
  while (walk < at) walk += gbk::characterLength(text, walk);
  return walk == at;
}

// The name, and the name without its ending when one comes off.
std::vector<std::string> namesOf(const std::string& name) {
  std::vector<std::string> names{lowered(name)};
  for (std::string_view ending : kEndings) {
    // In GBK, "和县" is 4 bytes and fails 4 >= 2 + 4, so it stays whole, while "广州市" at 6 bytes
    // passes and gives "广州". Endings are tried longest first and only one is cut, so "自治区" wins
    // over "区". The startsCharacter test stops an ending from matching the tail bytes of another
    // character.
    if (name.size() >= ending.size() + kShortestCut && name.ends_with(ending) &&
        startsCharacter(name, name.size() - ending.size())) {
      names.push_back(name.substr(0, name.size() - ending.size()));
      break;
    }
  }
  return names;
}

std::string zoneOfChinaPlace(const std::string& province, const std::string& county) {
  // Every province other than 港澳台 keeps the Beijing clock, and any 港澳台 county other than 香港 and 澳门
  // is taken as Taiwan.
  if (province != "港澳台") return "Asia/Shanghai";
  if (county == "香港") return "Asia/Hong_Kong";
  if (county == "澳门") return "Asia/Macau";
  return "Asia/Taipei";
}

// "北京市 东城区", "广东省 广州市", "北京市", "香港", "台湾 台北市".
std::string nameOfChinaPlace(const std::string& province, const std::string& city,
                             const std::string& county) {
  if (province == "港澳台") {
    const bool taiwan = zoneOfChinaPlace(province, county) == "Asia/Taipei";
    return taiwan ? "台湾 " + county : county;
  }
  // Repeated levels are dropped: 北京市/北京市/北京市 gives "北京市", and 广东省/广州市/广州市 gives "广东省 广州市".
  std::string name = province;
  if (city != province) name += " " + city;
  if (county != city) name += " " + county;
  return name;
}

bool readDegrees(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  // The whole field must parse. std::from_chars accepts neither a leading '+' nor blanks, so
  // "+116.4" or " 116.4" counts as a bad row.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

// "+404251" (±DDMM[SS]) or "-0740023" (±DDDMM[SS]) as degrees.
bool readSexagesimal(std::string_view text, size_t degreeDigits, double& value) {
  // Only two lengths are allowed, DD(D)MM or DD(D)MMSS, so at most three parts are read. For
  // example, "+404251" gives 40 + 42/60 + 51/3600 = 40.714167.
  if (text.size() != 1 + degreeDigits + 2 && text.size() != 1 + degreeDigits + 4) return false;
  if (text[0] != '+' && text[0] != '-') return false;
  int parts[3] = {0, 0, 0};
  size_t at = 1;
  for (size_t part = 0; at < text.size(); ++part) {
    const size_t digits = part == 0 ? degreeDigits : 2;
    const auto [stop, error] =
        std::from_chars(text.data() + at, text.data() + at + digits, parts[part]);
    if (error != std::errc() || stop != text.data() + at + digits) return false;
    at += digits;
  }
  value = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  if (text[0] == '-') value = -value;
  return true;
}

// "+404251-0740023": latitude, then longitude.
bool readCoordinates(std::string_view text, double& latitude, double& longitude) {
  // The search starts at 1 to skip the latitude's own sign and find the longitude's.
  const size_t split = text.find_first_of("+-", 1);
  return split != std::string_view::npos && readSexagesimal(text.substr(0, split), 2, latitude) &&
         readSexagesimal(text.substr(split), 3, longitude);
}

// Empty fields are kept, so "a\t\tb" gives three fields, and a trailing tab gives a last empty
// field.
std::vector<std::string_view> tabFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool onlyChina(std::string_view codes) {
  // The loop runs while start <= size so the last code after the final comma is tested. "CN,HK"
  // gives true and "CN,US" gives false. An empty text gives false, since the empty code is not in
  // the list.
  for (size_t start = 0; start <= codes.size();) {
    const size_t comma = std::min(codes.find(',', start), codes.size());
    const std::string_view code = codes.substr(start, comma - start);
    if (std::find(kChinaCodes.begin(), kChinaCodes.end(), code) == kChinaCodes.end()) return false;
    start = comma + 1;
  }
  return true;
}

// "America/Argentina/Buenos_Aires" → "Buenos Aires".
std::string principalPlaceOf(std::string_view zone) {
  // With no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole zone name is kept.
  std::string place(zone.substr(zone.rfind('/') + 1));
  std::replace(place.begin(), place.end(), '_', ' ');
  return place;
}

}  // namespace

size_t PlaceList::addChinaPlaces(std::string_view csvText) {
  size_t bad = 0;
  csv::Reader reader(csvText);
  std::vector<std::string> fields;
  bool title = true;
  while (true) {
    try {
      // A CSV parse error counts as one bad row and stops the reading. Rows after it are never
      // added.
      if (!reader.next(fields)) break;
    } catch (const csv::ParseError&) {
      ++bad;
      break;
    }
    if (title) {
      title = false;
      continue;
    }
    Place place;
    // The CSV gives longitude before latitude. A row with any field count other than five is
    // counted and skipped.
    if (fields.size() != 5 || !readDegrees(fields[3], place.longitude) ||
        !readDegrees(fields[4], place.latitude)) {
      ++bad;
      continue;
    }
    const std::string province = gbk::fromUtf8(fields[0]);
    const std::string city = gbk::fromUtf8(fields[1]);
    const std::string county = gbk::fromUtf8(fields[2]);
    place.name = nameOfChinaPlace(province, city, county);
    place.zone = zoneOfChinaPlace(province, county);
    // Under 港澳台 the cities are the places that are no 县.
    const bool isCity = province == "港澳台" ? !county.ends_with("县") : county == city;
    // Own names come from the county field alone, so typing only a province matches at the held
    // level.
    Entry entry{place, namesOf(county), lowered(place.name), isCity};
    for (const Alias& alias : kAliases) {
      if (alias.name == county) entry.searched += " " + std::string(alias.alias);
    }
    // The prefix lets "港澳台" find all three regions.
    if (province == "港澳台") entry.searched = "港澳台 " + entry.searched;
    places_.push_back(std::move(entry));
  }
  return bad;
}

size_t PlaceList::addZoneTable(std::string_view tableText) {
  // The set is seeded with the zones already listed, so China's zones and zones from an earlier
  // table are not added again; insert().second is false for a repeat.
  std::unordered_set<std::string> listed;
  for (const Entry& entry : places_) listed.insert(entry.place.zone);
  size_t bad = 0;
  for (size_t start = 0; start < tableText.size();) {
    const size_t end = std::min(tableText.find('\n', start), tableText.size());
    std::string_view line = tableText.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = tabFields(line);
    Place place;
    if (fields.size() < 3 || !readCoordinates(fields[1], place.latitude, place.longitude)) {
      ++bad;
      continue;
    }
    place.zone = std::string(fields[2]);
    // Zones whose codes are all China regions are skipped before being recorded.
    if (onlyChina(fields[0]) || !listed.insert(place.zone).second) continue;
    const std::string english = principalPlaceOf(place.zone);
    const std::string chinese(chineseNameOfZone(place.zone));
    place.name = chinese.empty() ? english : chinese + " " + english;
    // The searched text holds the zone name too, so "america" or "europe" finds zone entries.
    Entry entry{place, {lowered(english)}, lowered(place.name + " " + place.zone), true};
    if (!chinese.empty()) entry.ownNames.push_back(chinese);
    places_.push_back(std::move(entry));
  }
  return bad;
}

// Every word must be held, or the score is 0. Only the last word is compared with own names, and
// an equal match stops the scan while a beginning match keeps looking. For example, words
// {"广东","广州"} on 广东省 广州市 give own name "广州" equal, so 6 + 1 = 7.
int PlaceList::matchOf(const Entry& entry, const std::vector<std::string>& words) const {
  for (const std::string& word : words) {
    if (!holds(entry.searched, word)) return 0;
  }
  const std::string& last = words.back();
  int match = kHeld;
  for (const std::string& own : entry.ownNames) {
    if (own == last) {
      match = kEqual;
      break;
    }
    if (own.starts_with(last)) match = kBeginning;
  }
  return match + (entry.city ? kCity : 0);
}

std::vector<std::pair<int, size_t>> PlaceList::ranked(std::string_view gbkText) const {
  const std::vector<std::string> words = wordsOf(gbkText);
  std::vector<std::pair<int, size_t>> matches;
  if (words.empty()) return matches;
  for (size_t i = 0; i < places_.size(); ++i) {
    const int match = matchOf(places_[i], words);
    // Scores are negated so the ascending sort puts the best first. Equal scores then order by
    // index, that is, in the order entries were added.
    if (match > 0) matches.emplace_back(-match, i);
  }
  std::stable_sort(matches.begin(), matches.end());
  return matches;
}

std::vector<const Place*> PlaceList::search(std::string_view gbkText, size_t most) const {
  std::vector<const Place*> found;
  for (const auto& [match, i] : ranked(gbkText)) {
    // When most is 0, the result is empty.
    if (found.size() == most) break;
    found.push_back(&places_[i].place);
  }
  return found;
}

PlaceList::Best PlaceList::best(std::string_view gbkText) const {
  const std::vector<std::pair<int, size_t>> matches = ranked(gbkText);
  if (matches.empty()) return {};
  // The best place is alone when no second match shares its score.
  const bool alone = matches.size() == 1 || matches[1].first != matches[0].first;
  return {&places_[matches[0].second].place, alone};
}

std::vector<std::string> PlaceList::zones() const {
  std::vector<std::string> names;
  for (const Entry& entry : places_) names.push_back(entry.place.zone);
  // Sorting before std::unique is needed, because unique removes only adjacent repeats.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace bazi::places
