// A sheet import on any bytes, its first byte choosing the options (lenient,
// skipping bad rows, casting): it refuses the sheet in one line or hands on
// rows of 26 fields, only details every column takes (a 时区 the tz database
// knows), and counts what it handed on.

#include <string>

#include "chart_filler.h"
#include "chart_import.h"
#include "fuzz_check.h"
#include "system_time_zones.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bazi::zones::SystemTimeZones zones;
  const uint8_t choice = data[0];
  bazi::ChartFiller filler({}, &zones);
  size_t records = 0;
  size_t detailed = 0;
  const bazi::DetailsSink details = [&](const bazi::BirthDetails& row) {
    ++detailed;
    fuzz::check(bazi::faultyDetail(row) < 0, "only details every column takes are handed on");
    const std::string& zone = row[bazi::kZoneDetail];
    fuzz::check(zone.empty() || zones.offsetAtInstant(zone, 0).has_value(),
                "a 时区 handed on is one the tz database knows");
  };
  const bazi::ChartImportOptions options{(choice & 1) != 0, (choice & 2) != 0,
                                         (choice & 4) != 0 ? &filler : nullptr, &details, &zones};
  try {
    const bazi::ChartImport report =
        bazi::importChartCsv(fuzz::bytes(data + 1, size - 1), options, [&](const auto& record) {
          fuzz::check(record.size() == bazi::kFieldCount, "26 fields a row");
          ++records;
        });
    fuzz::check(report.records == records, "the report counts the rows handed on");
    fuzz::check(detailed <= records, "details only for rows handed on");
  } catch (const bazi::ChartImportError& e) {
    fuzz::check(fuzz::isOneLine(e.what()), "a refused sheet is said in one line");
  }
  return 0;
}
