#pragma once
// Whether a record's 八字 agrees with the chart cast from its 阳历生日: what
// bazi-db check lists, and what the chart view says of the chart it shows.
// The charts are compared with their blanks made single, so "辛巳甲午 癸亥
// 癸丑" agrees with "辛巳 甲午 癸亥 癸丑".
//
// A caster is used by one thread at a time, so a check is too.

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/chart_caster.h"

namespace bazi::calendar {

// Within this of a 节 another good calendar may put the birth in the other month.
inline constexpr int64_t kNearTermSeconds = int64_t{5} * 60;

struct BirthCheck {
  enum class Outcome {
    Agrees,
    Disagrees,
    NoBirth,  // the 阳历生日 does not read as a date-time
  };
  Outcome outcome = Outcome::NoBirth;
  std::string castChart;  // GBK, "辛巳 甲午 癸亥 癸丑"; empty without a birth
  bool nearTerm = false;  // the birth lies within kNearTermSeconds of a 节
};

// `gbkBirth` and `gbkChart` are the record's 阳历生日 and 八字.
BirthCheck checkAgainstBirth(ChartCaster& caster, std::string_view gbkBirth,
                             std::string_view gbkChart);

// The chart with its leading and trailing blanks gone and those between its
// parts made one blank.
std::string normalizedChart(std::string_view chart);

}  // namespace bazi::calendar
