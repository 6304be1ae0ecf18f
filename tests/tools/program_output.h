#pragma once
// Reading what a program printed: its CSV as rows of fields, and u8 literals
// as the std::string its outputs are compared with.

#include <string>
#include <string_view>
#include <vector>

#include "text/csv.h"

namespace bazi::testing {

using Rows = std::vector<std::vector<std::string>>;

inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

inline Rows parse(std::string_view text) {
  csv::Reader reader(text);
  Rows rows;
  std::vector<std::string> fields;
  while (reader.next(fields)) rows.push_back(fields);
  return rows;
}

}  // namespace bazi::testing
