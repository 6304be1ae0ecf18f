// The Mantel–Haenszel odds ratio, its Robins–Breslow–Greenland interval and
// the Breslow–Day test, against values computed apart from this code
// (mantel_haenszel_reference.py beside this file prints the table).

#include "stats/mantel_haenszel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace bazi {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PooledCase {
  const char* label;
  std::vector<StratumTable> strata;
  double oddsRatio, low, high, breslowDay, breslowDayP;
  unsigned strataCounted;
};

const PooledCase kPooledCases[] = {
    {"TwoStrata",
     {{12, 28, 30, 130}, {5, 15, 20, 160}},
     2.070175439,
     1.087413556,
     3.94111911,
     0.2730084536,
     0.6013207787,
     2},
    {"ThreeUnlikeStrata",
     {{20, 5, 10, 15}, {3, 17, 12, 8}, {8, 8, 8, 8}},
     1.061728395,
     0.5386927728,
     2.092597565,
     16.94417469,
     0.0002092277166,
     3},
    {"AZeroCell",
     {{0, 10, 5, 20}, {6, 4, 3, 12}},
     1.508982036,
     0.4324722688,
     5.265139406,
     5.776348494,
     0.01624325246,
     2},
    {"OneStratum", {{10, 20, 15, 25}}, 0.8333333333, 0.3087312849, 2.249349121, kNaN, kNaN, 1},
    {"AZeroMarginLeftOut",
     {{0, 0, 5, 20}, {6, 4, 3, 12}, {4, 6, 2, 9}},
     4.369565217,
     1.161554752,
     16.43753783,
     0.2592682756,
     0.6106233054,
     2},
    {"LargeStrata",
     {{150, 850, 1200, 7800}, {90, 410, 800, 3700}, {40, 60, 300, 700}},
     1.136390591,
     0.9902360581,
     1.304116897,
     2.990329614,
     0.2242116501,
     3},
};

void expectClose(double actual, double expected, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual;
    return;
  }
  EXPECT_NEAR(actual, expected, 1e-8 * std::abs(expected) + 1e-12) << what;
}

class MantelHaenszel : public ::testing::TestWithParam<PooledCase> {};

TEST_P(MantelHaenszel, EqualsTheIndependentComputation) {
  const PooledCase& c = GetParam();
  const PooledOdds pooled = mantelHaenszel(c.strata);
  expectClose(pooled.oddsRatio, c.oddsRatio, "odds ratio");
  expectClose(pooled.low, c.low, "low");
  expectClose(pooled.high, c.high, "high");
  expectClose(pooled.breslowDay, c.breslowDay, "Breslow-Day");
  expectClose(pooled.breslowDayP, c.breslowDayP, "Breslow-Day p");
  EXPECT_EQ(pooled.strata, c.strataCounted);
}

INSTANTIATE_TEST_SUITE_P(Tables, MantelHaenszel, ::testing::ValuesIn(kPooledCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MantelHaenszelLimits, EstimatesThatDoNotExistAreNaNOrInfinite) {
  const PooledOdds empty = mantelHaenszel(std::vector<StratumTable>{{0, 0, 0, 0}});
  EXPECT_TRUE(std::isnan(empty.oddsRatio));
  // b·c = 0 in every stratum: no finite estimate, no interval, no test.
  const PooledOdds unbounded =
      mantelHaenszel(std::vector<StratumTable>{{3, 0, 2, 5}, {4, 6, 0, 1}});
  EXPECT_TRUE(std::isinf(unbounded.oddsRatio));
  EXPECT_TRUE(std::isnan(unbounded.low));
  EXPECT_TRUE(std::isnan(unbounded.breslowDayP));
  // The same table in every stratum: the pooled ratio is its own, the strata alike.
  const PooledOdds alike =
      mantelHaenszel(std::vector<StratumTable>{{6, 4, 3, 12}, {6, 4, 3, 12}, {6, 4, 3, 12}});
  EXPECT_NEAR(alike.oddsRatio, 6.0, 1e-12);
  EXPECT_NEAR(alike.breslowDay, 0.0, 1e-9);
  EXPECT_NEAR(alike.breslowDayP, 1.0, 1e-9);
}

TEST(StratumOf, TurnsTheGroupInsideItsCollectionIntoATable) {
  const StratumTable table = stratumOf(12, 40, 42, 200);
  EXPECT_EQ(table.a, 12u);
  EXPECT_EQ(table.b, 28u);
  EXPECT_EQ(table.c, 30u);
  EXPECT_EQ(table.d, 130u);
  EXPECT_THROW(stratumOf(5, 4, 10, 20), std::invalid_argument);
}

}  // namespace
}  // namespace bazi
