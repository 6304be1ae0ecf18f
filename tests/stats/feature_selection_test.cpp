// The features named for a confirmation: the list read, the rows of exactly
// those, their q over them alone.

#include "stats/feature_selection.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bazi {
namespace {

TEST(FeatureNames, ReadsATrimmedListAndRefusesUnknownNames) {
  EXPECT_EQ(featureNames(" 日主:甲,月令:子 ,,学历:本科,　性别:女"),
            (std::vector<std::string>{"日主:甲", "月令:子", "学历:本科", "性别:女"}));
  for (const char* list : {"日主:子", "学历:", "甲", "", " , "}) {
    EXPECT_THROW(featureNames(list), std::invalid_argument) << list;
  }
}

TEST(NamedFeatures, KeepsTheNamedRowsAndAdjustsOverThemAlone) {
  StatsReport report;
  report.first.charts = 40;
  report.second.charts = 400;
  report.rows = {featureStatOf("日主:甲", 12, 40, 40, 400),
                 featureStatOf("日主:乙", 2, 40, 40, 400), featureStatOf("月令:子", 8, 40, 40, 400),
                 featureStatOf("学历:本科", 4, 40, 40, 400)};
  rankByQ(report.rows);
  const std::vector<FeatureStat> rows =
      namedFeatures(report, {"月令:子", "日主:甲", "性别:女"}, false);
  ASSERT_EQ(rows.size(), 3u);
  const double pJia = fisherTwoSided({12, 40, 40, 400});
  const double pZi = fisherTwoSided({8, 40, 40, 400});
  const std::vector<double> q = benjaminiHochberg(std::vector<double>{pJia, pZi, 1.0});
  EXPECT_EQ(rows[0].feature, "日主:甲");
  EXPECT_DOUBLE_EQ(rows[0].q, q[0]);
  EXPECT_EQ(rows[1].feature, "月令:子");
  EXPECT_DOUBLE_EQ(rows[1].q, q[1]);
  // No chart has it: a row of zero counts.
  EXPECT_EQ(rows[2].feature, "性别:女");
  EXPECT_EQ(rows[2].k, 0u);
  EXPECT_EQ(rows[2].n, 40u);
  EXPECT_EQ(rows[2].N, 400u);
  EXPECT_DOUBLE_EQ(rows[2].p, 1.0);
}

}  // namespace
}  // namespace bazi
