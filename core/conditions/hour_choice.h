#pragma once
// The rule of the field 时辰: whether a chart is kept by whether its hour is
// known. 已知 keeps the charts of four pillars, 不详 those of three (the hour
// unknown), 全部 every chart; a record without a chart has neither.
//
//   if (!hourHolds(panel.hour, chart)) continue;  // chart: any ChartReader
//
// Functions of their arguments alone: safe for concurrent access.

#include "conditions/chart_reader.h"
#include "conditions/condition_panel.h"

namespace bazi {

// `pillarCount` as a reader gives it (conditions/chart_reader.h).
constexpr bool hourHolds(HourChoice choice, int pillarCount) {
  switch (choice) {
    case HourChoice::All:
      return true;
    case HourChoice::Known:
      return pillarCount == 4;
    case HourChoice::Unknown:
      return pillarCount == 3;
  }
  return false;
}

template <ChartReader Reader>
bool hourHolds(HourChoice choice, const Reader& chart) {
  return hourHolds(choice, chart.pillarCount());
}

}  // namespace bazi
