#pragma once
// A table of how many people were born in each month (a country's or a
// region's birth statistics), to weigh the days of the calendar's expectation
// by: CSV with the columns year, month, births, one month a row, an optional
// title row first ("year,month,births" or any text that is not a number).
//
//   1990,1,2130000
//   1990,2,1980000
//
// Reading is a function of the text alone; a table is a plain value.

#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace bazi {

class BirthCounts {
 public:
  // Reads the CSV; throws std::invalid_argument with an English message
  // naming the line for a row that is not year (1600–2400), month (1–12) and
  // a count of births (a number not below 0), for a month given twice, and
  // for a table without a row.
  static BirthCounts fromCsv(std::string_view text);

  void set(int year, int month, double births) { births_[{year, month}] = births; }
  // The births of a month, or nothing when the table has no row for it.
  std::optional<double> of(int year, int month) const;
  bool empty() const { return births_.empty(); }

  bool operator==(const BirthCounts&) const = default;

 private:
  std::map<std::pair<int, int>, double> births_;
};

}  // namespace bazi
