#pragma once
// Whether a record's 八字 agrees with the chart cast from its 阳历生日: what
// bazi-db check lists, and what the chart view says of the chart it shows.
// The charts are compared without their blanks, so "辛巳甲午 癸亥 癸丑" agrees
// with "辛巳 甲午 癸亥 癸丑". A date alone casts three pillars; a 八字 of three
// pillars is compared with the cast chart's first three, and a date alone
// with the 八字's first three.
//
// A caster is used by one thread at a time, so a check is too.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/birth_candidates.h"
#include "calendar/chart_caster.h"

namespace bazi::calendar {

// Within this of a 节 another good calendar may put the birth in the other month.
inline constexpr int64_t kNearTermSeconds = int64_t{5} * 60;

struct BirthCheck {
  enum class Outcome {
    Agrees,
    Disagrees,
    NoBirth,  // the 阳历生日 does not read as a date
  };
  Outcome outcome = Outcome::NoBirth;
  std::string castChart;  // GBK, "辛巳 甲午 癸亥 癸丑"; empty without a birth
  bool nearTerm = false;  // the birth lies within kNearTermSeconds of a 节
  // When the charts disagree: every chart the birth may have (birth_candidates.h),
  // one when it lies clear of every boundary; whether the 八字 is one of them,
  // and then whether a 节 lies between it and the birth (else the turn of a
  // 时辰 or of the day does).
  std::vector<std::string> candidates;
  bool storedIsCandidate = false;
  bool storedAcrossTerm = false;
};

// `gbkBirth` and `gbkChart` are the record's 阳历生日 and 八字.
BirthCheck checkAgainstBirth(ChartCaster& caster, std::string_view gbkBirth,
                             std::string_view gbkChart,
                             TimePrecision precision = TimePrecision::Minute);

// The chart with its blanks (text/blanks.h) gone.
std::string normalizedChart(std::string_view chart);

// Whether two charts agree: without blanks, equal — or equal in their first
// three pillars when either has three.
bool sameChart(std::string_view a, std::string_view b);

}  // namespace bazi::calendar
