// The sixty-pillar cycle and the 流年 of a calendar year.

#include "timing/cycle.h"

#include <gtest/gtest.h>

namespace bazi::timing {
namespace {

TEST(Cycle, NumbersAndPillarsGoBothWays) {
  for (int n = 0; n < kCycleLength; ++n) {
    const calendar::Pillar pillar = cyclePillar(n);
    EXPECT_TRUE(isCyclePillar(pillar)) << n;
    EXPECT_EQ(cycleNumber(pillar), n);
  }
  EXPECT_EQ(cyclePillar(-1), cyclePillar(59));
  EXPECT_FALSE(isCyclePillar({0, 1}));  // 甲丑
}

TEST(Cycle, YearPillars) {
  struct YearCase {
    int year;
    const char* pillar;
  };
  const YearCase kYears[] = {{1984, "甲子"}, {1993, "癸酉"}, {2024, "甲辰"},
                             {1800, "庚申"}, {2100, "庚申"}, {1983, "癸亥"}};
  for (const YearCase& c : kYears) {
    EXPECT_EQ(calendar::pillarText(yearPillar(c.year)), c.pillar) << c.year;
  }
}

}  // namespace
}  // namespace bazi::timing
