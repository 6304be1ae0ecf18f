// The exact test against p-values worked out independently: small tables
// exactly in rationals, large ones by summing every table of the margins.

#include "stats/fisher_exact.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace bazi {
namespace {

struct FisherCase {
  const char* name;
  FeatureTable table;  // k, n, K, N
  double p;
};

const FisherCase kFisherCases[] = {
    {"lady tasting tea [3,1;1,3]", {3, 4, 4, 8}, 0.4857142857142857},
    {"dieting by sex [1,9;11,3]", {1, 10, 12, 24}, 0.0027594561852200836},
    {"all or nothing [5,0;0,5]", {5, 5, 5, 10}, 0.007936507936507936},
    {"none of the group has it", {0, 10, 10, 30}, 0.01099373723061879},
    {"near the expected count", {2, 10, 10, 30}, 0.41947108363899965},
    {"small, strong", {7, 12, 9, 40}, 0.001146347585976069},
    {"one chart of a million, it has the feature", {1, 1, 10, 1000000}, 1e-05},
    {"two charts of a million, both have it", {2, 2, 100000, 1000000}, 0.009999909999910002},
    {"tiny group, rare feature", {3, 10, 20, 1000000}, 8.207292083792207e-13},
    {"big group, a little above", {31000, 300000, 100000, 1000000}, 4.094126386472155e-13},
    {"big group, a little below", {29000, 300000, 100000, 1000000}, 3.044630968215562e-13},
    {"big group, far above", {32000, 300000, 100000, 1000000}, 1.9676345272859777e-47},
    {"big group, none of it has a rare one", {0, 300000, 100, 1000000}, 5.239178531115277e-16},
    {"far in the tail", {60, 200, 10000, 1000000}, 1.4928050560579214e-69},
    {"every match is the collection (n = N)", {40, 100, 40, 100}, 1.0},
    {"every chart has the feature (K = N)", {30, 30, 1000, 1000}, 1.0},
    {"exactly the expected count", {30000, 300000, 100000, 1000000}, 1.0},
};

class FisherTwoSided : public ::testing::TestWithParam<FisherCase> {};

TEST_P(FisherTwoSided, MatchesTheReference) {
  const FisherCase& c = GetParam();
  EXPECT_NEAR(fisherTwoSided(c.table), c.p, c.p * 1e-8) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Tables, FisherTwoSided, ::testing::ValuesIn(kFisherCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FisherTwoSidedLimits, ALikelihoodBelowTheDoubleRangeGivesZeroNotAnError) {
  // All 300,000 matches have a feature 300,000 of a million charts have.
  EXPECT_EQ(fisherTwoSided({300000, 300000, 300000, 1000000}), 0.0);
}

TEST(FisherTwoSidedLimits, CountsThatMakeNoTableAreRefused) {
  const FeatureTable impossible[] = {
      {3, 2, 5, 10},   // k > n
      {3, 4, 2, 10},   // k > K
      {1, 11, 5, 10},  // n > N
      {0, 8, 5, 10},   // n − k > N − K
  };
  for (const FeatureTable& t : impossible) {
    EXPECT_FALSE(isTable(t));
    EXPECT_THROW(fisherTwoSided(t), std::invalid_argument);
  }
}

TEST(BenjaminiHochberg, AdjustsAKnownList) {
  // As R's p.adjust(method = "BH") gives them.
  const std::vector<double> p = {0.01, 0.04, 0.03, 0.005, 0.5};
  const std::vector<double> expected = {0.025, 0.05, 0.05, 0.025, 0.5};
  const std::vector<double> q = benjaminiHochberg(p);
  ASSERT_EQ(q.size(), expected.size());
  for (size_t i = 0; i < q.size(); ++i) EXPECT_DOUBLE_EQ(q[i], expected[i]) << i;
}

TEST(BenjaminiHochberg, NeverAboveOneAndEmptyStaysEmpty) {
  const std::vector<double> p = {1.0, 0.9, 0.95};
  for (double q : benjaminiHochberg(p)) EXPECT_LE(q, 1.0);
  EXPECT_TRUE(benjaminiHochberg(std::vector<double>{}).empty());
}

}  // namespace
}  // namespace bazi
