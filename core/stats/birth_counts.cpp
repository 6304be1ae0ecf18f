/*
 * Turns a births CSV into a map from (year, month) to births, checking each row as it is read.
 * Each field is trimmed of spaces and tabs and must parse whole as a number. Only the first record
 * may be a title, and any later bad row throws with its line number. The CSV reader's own parse
 * errors come out as the same std::invalid_argument. `of` then looks a month up in the map.
 */
#include "stats/birth_counts.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/csv.h"

namespace bazi {
namespace {

// Only spaces and tabs are trimmed; any other character around a number makes numberIn fail.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The whole text as a number of type T, blanks around it aside.
template <class T>
std::optional<T> numberIn(std::string_view text) {
  text = trimmed(text);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text: "12x" parses 12 but stops before "x", so it gives
  // nothing, not 12.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::invalid_argument badLine(size_t line, const std::string& why) {
  return std::invalid_argument("births table, line " + std::to_string(line) + ": " + why);
}

}  // namespace

BirthCounts BirthCounts::fromCsv(std::string_view text) {
  BirthCounts counts;
  csv::Reader reader(text);
  std::vector<std::string> fields;
  bool first = true;
  try {
    while (reader.next(fields)) {
      const size_t line = reader.recordLine();
      // A first record "year,month,births" is skipped because "year" is not an integer, but a
      // first record "1990,1,2130000" is read as data; an empty first record is skipped too.
      const bool title = first && (fields.empty() || !numberIn<long>(fields[0]));
      first = false;
      if (title) continue;
      // Fields past the third are ignored.
      if (fields.size() < 3) throw badLine(line, "expected year, month, births");
      const auto year = numberIn<long>(fields[0]);
      const auto month = numberIn<long>(fields[1]);
      const auto births = numberIn<double>(fields[2]);
      if (!year || *year < 1600 || *year > 2400)
        throw badLine(line, "the year is not 1600 to 2400");
      if (!month || *month < 1 || *month > 12) throw badLine(line, "the month is not 1 to 12");
      // from_chars reads "inf" and "nan" as doubles, so isfinite is what turns them away.
      if (!births || *births < 0 || !std::isfinite(*births)) {
        throw badLine(line, "the births are not a number of 0 or more");
      }
      const auto key = std::pair{static_cast<int>(*year), static_cast<int>(*month)};
      // emplace leaves the map unchanged and returns false when the (year, month) key is already
      // there.
      if (!counts.births_.emplace(key, *births).second) throw badLine(line, "a month given twice");
    }
  } catch (const csv::ParseError& e) {
    throw std::invalid_argument(std::string("births table, ") + e.what());
  }
  // Reached by an empty text, or by one holding only a title row.
  if (counts.empty()) throw std::invalid_argument("the births table has no month");
  return counts;
}

std::optional<double> BirthCounts::of(int year, int month) const {
  const auto it = births_.find({year, month});
  if (it == births_.end()) return std::nullopt;
  return it->second;
}

}  // namespace bazi
