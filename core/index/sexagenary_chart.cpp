#include "index/sexagenary_chart.h"

#include "analysis/chart_text.h"
#include "index/chart_index.h"

namespace bazi {

std::optional<uint32_t> sexagenaryOrderOf(std::string_view gbkChart) {
  const ChartText chart = readChartText(gbkChart);
  if (chart.pillarCount != 4) return std::nullopt;
  uint32_t order = 0;
  for (uint8_t shape : chart.shapes) {
    const int stem = shape / kIndexBranches;
    const int branch = shape % kIndexBranches;
    // A yang stem stands on a yang branch, a yin stem on a yin one.
    if (stem % 2 != branch % 2) return std::nullopt;
    // The number n of the sixty with n mod 10 = stem and n mod 12 = branch.
    const int number = (6 * stem - 5 * branch + 60) % 60;
    order = order * 60 + static_cast<uint32_t>(number);
  }
  return order;
}

bool isFourSexagenaryPillars(std::string_view gbkChart) {
  return sexagenaryOrderOf(gbkChart).has_value();
}

}  // namespace bazi
