#pragma once
// A record's 大运, the 流年 of its events and of the years of the current 大运,
// as the chart's view shows them:
// the direction, 起运 and 交运, the ten luck pillars with their start years,
// nominal ages and ten gods (the one of the current year marked), and each
// event with its year, 流年 pillar and ten gods, the 大运 then, and how the
// 流年 and 大运 branches act on the day branch. Why a start or a year is
// unknown is said in words. The facts are those group L tests
// (timing/record_timing.h); the ten gods and relations the calculator's.
//
// A reading is a plain value (texts GBK); reading one uses the caller's
// calculator, which requires external synchronization.

#include <string>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "records/chart_record.h"
#include "timing/record_timing.h"

namespace bazi {

struct LuckPillarReading {
  int step = 0;           // 1 to 10
  int startYear = 0;      // from the birth time, or a date's first minute
  int lastStartYear = 0;  // a date's last minute; equal with a birth time
  int startAge = 0;       // 虚岁 in startYear
  std::string pillar;     // "癸巳"
  std::string stemTenGod;
  std::string branchTenGod;
  bool current = false;  // in force in the current year
};

struct EventReading {
  std::string text;  // as the record holds it
  int year = 0;      // 0: not dated
  std::string yearPillar;
  std::string yearStemTenGod;
  std::string yearBranchTenGod;
  std::vector<std::string> yearWithDayBranch;  // relation kinds, RelationList order
  std::string luckPillar;                      // empty when none is known
  std::string luckNote;                        // why none: "起运前", "大运不明"
  std::vector<std::string> luckWithDayBranch;
};

struct LuckReading {
  timing::LuckState state = timing::LuckState::NoChart;
  std::string note;  // what is unknown and why, plainly; empty when all is known
  bool forward = false;
  std::string span;                        // "7年8个月20天起运"; empty without a birth time
  std::string handover;                    // "2009-03-20 02:30"; empty without a birth time
  std::vector<LuckPillarReading> pillars;  // ten, when the sequence is known
  std::vector<EventReading> events;        // the events that are not blank
  // The 流年 of every year of the current 大运, the first first (text
  // empty); none when the current year's 大运 is not known.
  std::vector<EventReading> years;
};

// `currentYear` marks the pillar in force; `yinYangSwap` is the state of the
// box 亥子巳午阴阳置换 for the branches' ten gods.
LuckReading readLuck(const ChartRecord& record, PillarCalculator& calculator, bool yinYangSwap,
                     int currentYear);

}  // namespace bazi
