// The CSV reader on any bytes: it reads records or names the line at fault,
// and whatever it read, written out again and read back, gives the same
// fields.

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "text/csv.h"

namespace {

std::vector<std::vector<std::string>> readAll(std::string_view text) {
  csv::Reader reader(text);
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> fields;
  while (reader.next(fields)) records.push_back(fields);
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::vector<std::string>> records;
  try {
    records = readAll(fuzz::bytes(data, size));
  } catch (const csv::ParseError& e) {
    fuzz::check(e.line() >= 1, "a parse error names a line");
    fuzz::check(fuzz::isOneLine(e.what()), "a parse error is one line");
    return 0;
  }
  std::string written;
  for (const auto& record : records) written += csv::formatRow(record);
  fuzz::check(readAll(written) == records, "written records read back as the same fields");
  return 0;
}
