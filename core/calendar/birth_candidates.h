#pragma once
// The charts a birth may have when its time is not exact. A birth within 15
// minutes of a 节 or of the turn of a 时辰 (or of the day), or whose time is
// known only to the 刻 or to the 时辰, may belong on either side of it; a date
// alone, on either side of a 节 that falls that day.
//
// The birth is taken as uncertain by a window either side of its time: 15
// minutes for a time to the minute, 30 for one to the 刻, 60 for one to the
// 时辰 (one 时辰 in all), the whole day for a date alone or a time not known.
// Every chart the window holds is a candidate, in time order, with the span of
// the written clock it covers; a single candidate is a sure chart.
//
// A caster is used by one thread at a time, so these are too.
//
//   for (const CandidateChart& c : candidateCharts(caster, birth, TimePrecision::Minute))
//     print(c.text(), c.from, c.to);

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/birth_text.h"
#include "calendar/chart_caster.h"

namespace bazi::calendar {

enum class TimePrecision : uint8_t {
  Minute,   // 分钟
  Quarter,  // 刻
  Shichen,  // 时辰
  Unknown,  // 不详: the date alone counts
};

// Seconds either side of the written time a birth of this precision may lie;
// 0 for Unknown, whose window is the day.
int64_t uncertaintySeconds(TimePrecision precision);

struct CandidateChart {
  enum class Turn : uint8_t {
    None,       // the first candidate
    MonthTerm,  // a 节 begins it
    Hour,       // the turn of a 时辰 or of the day begins it
  };
  FourPillars pillars;
  bool hourKnown = true;
  CivilDateTime from, to;  // the written clock's span it covers, to the second
  Turn turn = Turn::None;

  std::string text() const { return chartText(pillars, hourKnown); }
};

// The candidates of `birth`, in time order; none when it does not read or the
// caster does not know its clock.
std::vector<CandidateChart> candidateCharts(ChartCaster& caster, const BirthReading& birth,
                                            TimePrecision precision);

}  // namespace bazi::calendar
