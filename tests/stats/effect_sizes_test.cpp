// The effect sizes against reference values worked out once with scipy 1.10
// (Debian's python3-scipy), not needed to build or run these tests:
//
//   from scipy.stats.contingency import odds_ratio, relative_risk
//   from scipy.stats import binomtest
//   t = [[k, n - k], [K - k, N - n - K + k]]
//   r = odds_ratio(t, kind="conditional"); r.statistic, r.confidence_interval(0.95)
//   rr = relative_risk(k, n, K - k, N - n); rr.confidence_interval(0.95)
//   f = n / N; lift = lambda x: 1 / f if x == inf else x / (f * x + 1 - f)
//   # the lift and its interval: lift() of the risk ratio and of its ends
//   b = binomtest(k, n, p); b.pvalue, b.proportion_ci(0.95, "exact")

#include "stats/effect_sizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace bazi {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = kNotANumber;

// Equal within a relative 1e-6 (scipy solves for the odds ratio to about
// that), both infinite, or both NaN.
void expectNear(double actual, double expected, const char* what, const char* name) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << name << ": " << what << " " << actual;
  } else if (std::isinf(expected) || expected == 0) {
    EXPECT_EQ(actual, expected) << name << ": " << what;
  } else {
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-6) << name << ": " << what;
  }
}

void expectEstimate(const Estimate& actual, const Estimate& expected, const char* name) {
  expectNear(actual.value, expected.value, "value", name);
  expectNear(actual.low, expected.low, "low", name);
  expectNear(actual.high, expected.high, "high", name);
}

struct TableCase {
  const char* name;
  FeatureTable table;  // k, n, K, N
  Estimate odds;
  Estimate lift;
};

const TableCase kTableCases[] = {
    {"lady tasting tea [3,1;1,3]",
     {3, 4, 4, 8},
     {6.408319658199662, 0.21173559544657966, 626.2435305888141},
     {1.5, 0.6678072983945905, 1.8944807263810244}},
    {"dieting by sex [1,9;11,3]",
     {1, 10, 12, 24},
     {0.037209084832381056, 0.0006360029488741693, 0.4258664756963734},
     {0.2, 0.032856298512489855, 0.8956903029931839}},
    {"none of the group has it", {0, 10, 10, 30}, {0, 0, 0.6246724957742206}, {0, 0, kNaN}},
    {"the whole group has it",
     {10, 10, 15, 30},
     {kInf, 4.313884858073969, kInf},
     {2.0, 1.4505602097629524, 2.431027861368682}},
    {"none of the rest has it", {5, 10, 5, 30}, {kInf, 2.5188067796006446, kInf}, {3, kNaN, 3}},
    {"the whole rest has it",
     {3, 10, 23, 30},
     {0, 0, 0.18347149159668352},
     {0.39130434782608686, 0.16499675789357973, 0.8364328017516101}},
    {"small, strong",
     {7, 12, 9, 40},
     {16.35982236004035, 2.292293605144817, 206.67662153536259},
     {2.5925925925925926, 1.5288530376939558, 3.1177018880911396}},
    {"a hundred of five thousand",
     {12, 100, 400, 5000},
     {1.5855784941516309, 0.7822739280866212, 2.9440786690226157},
     {1.5, 0.8858286216511336, 2.5181620534189566}},
    {"tiny group, rare feature",
     {3, 10, 20, 1000000},
     {24815.419210572072, 3828.106934542128, 120759.43062104771},
     {15000, 5764.981597487953, 33733.072300841726}},
    {"big group, a little above",
     {31000, 300000, 100000, 1000000},
     {1.0538763517533325, 1.0390438210880113, 1.068904566208011},
     {1.0333333333333334, 1.0242999092965497, 1.0424104587145624}},
    {"big group, a little below",
     {29000, 300000, 100000, 1000000},
     {0.9480276994363497, 0.9344571642824742, 0.9617786127540008},
     {0.9666666666666667, 0.957787764596344, 0.9755940751175505}},
    {"ten thousand, a rare one",
     {40, 10000, 2000, 1000000},
     {2.0245041390680485, 1.4408831147672265, 2.768954336574224},
     {2.0, 1.4712388666478402, 2.7135633764448475}},
    // A margin of zero: scipy gives NaN (and R's fisher.test 0 or ∞).
    {"every chart is a match", {40, 100, 40, 100}, {}, {}},
    {"every chart has it", {30, 30, 1000, 1000}, {}, {1, 1, 1}},
};

TEST(EffectSizes, OddsRatioAndLiftMatchScipy) {
  for (const TableCase& c : kTableCases) {
    expectEstimate(conditionalOddsRatio(c.table), c.odds, c.name);
    if (c.table.n < c.table.N) expectEstimate(liftInterval(c.table), c.lift, c.name);
  }
}

TEST(EffectSizes, CountsThatMakeNoTableAreRefused) {
  EXPECT_THROW(conditionalOddsRatio({3, 2, 5, 10}), std::invalid_argument);
  EXPECT_THROW(liftInterval({0, 8, 5, 10}), std::invalid_argument);
}

TEST(EffectSizes, TheOddsRatioIntervalHoldsItsValue) {
  for (uint64_t k = 1; k < 20; ++k) {
    const Estimate odds = conditionalOddsRatio({k, 20, 30, 100});
    EXPECT_LT(odds.low, odds.value) << k;
    EXPECT_GT(odds.high, odds.value) << k;
  }
}

struct BinomialCase {
  const char* name;
  uint64_t k, n;
  double p;
  double pValue;
  Estimate share;  // Clopper–Pearson
};

const BinomialCase kBinomialCases[] = {
    {"none of ten", 0, 10, 0.1, 0.6125795109999999, {0, 0, 0.30849710781876294}},
    {"three of ten", 3, 10, 0.1, 0.0701908264, {0.3, 0.06673951117773447, 0.652452850060008}},
    {"all of ten", 10, 10, 0.5, 0.001953125, {1, 0.6915028921812371, 1}},
    {"seven of twelve",
     7,
     12,
     0.225,
     0.007802318806187071,
     {0.5833333333333334, 0.2766696856821058, 0.8483477701915653}},
    {"twelve of a hundred",
     12,
     100,
     0.08,
     0.13955113883400783,
     {0.12, 0.06356890256102586, 0.20023568362003882}},
    {"a large group a little above",
     31000,
     300000,
     0.1,
     1.3736435293378978e-09,
     {0.10333333333333333, 0.10224626270539439, 0.10442807328662806}},
    {"a rare share over a long window",
     2,
     440000,
     1e-05,
     0.3414946946408721,
     {4.5454545454545455e-06, 5.504761030663743e-07, 1.6419647213259226e-05}},
    {"exactly as expected", 500, 1000, 0.5, 1.0, {0.5, 0.46854917297179194, 0.531450827028208}},
};

TEST(EffectSizes, BinomialTestAndClopperPearsonMatchScipy) {
  for (const BinomialCase& c : kBinomialCases) {
    expectNear(binomialTwoSided(c.k, c.n, c.p), c.pValue, "p", c.name);
    expectEstimate(clopperPearson(c.k, c.n), c.share, c.name);
  }
}

TEST(EffectSizes, EmptyGroupsAndCertainSharesHaveNoTest) {
  EXPECT_EQ(binomialTwoSided(0, 0, 0.3), 1.0);
  EXPECT_EQ(binomialTwoSided(0, 5, 0.0), 1.0);
  EXPECT_EQ(binomialTwoSided(1, 5, 0.0), 0.0);
  EXPECT_EQ(binomialTwoSided(5, 5, 1.0), 1.0);
  EXPECT_TRUE(std::isnan(clopperPearson(0, 0).value));
}

}  // namespace
}  // namespace bazi
