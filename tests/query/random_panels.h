#pragma once
// Random charts and random condition panels for the differential tests of the
// query: sexagenary and other pillars, malformed texts, and rows of every
// group with selections now and then outside their lists.

#include <random>
#include <string>
#include <vector>

#include "conditions/condition_panel.h"
#include "query_sides.h"
#include "records/chart_record.h"

namespace bazi {

// Charts as collections hold them, and then some: any stem with any branch,
// blanks between and inside pillars, and now and then a malformed text.
inline std::string randomChart(std::mt19937& random) {
  static const std::string stems = "甲乙丙丁戊己庚辛壬癸";
  static const std::string branches = "子丑寅卯辰巳午未申酉戌亥";
  static const std::vector<std::string> oddities = {"",
                                                    "甲",
                                                    "甲子乙丑丙寅丁",
                                                    "甲子乙丑丙寅丁卯戊",
                                                    "1甲子乙丑丙寅丁卯",
                                                    "甲子\x81",
                                                    "　甲子　乙丑",
                                                    "\xFF\xFF\xFF",
                                                    "ab cd ef gh ij",
                                                    "甲子\t乙丑\n丙寅丁卯",
                                                    "金木水火",
                                                    "甲子乙丑丙寅丁卯戊辰",
                                                    "甲寅乙丑X甲酉丙寅",
                                                    "庚午甲子甲子庚寅己卯"};
  if (random() % 8 == 0) return oddities[random() % oddities.size()];
  const bool sexagenary = random() % 4 != 0;
  const int pillars = random() % 6 == 0 ? 3 : 4;  // now and then the hour unknown
  std::string chart;
  for (int p = 0; p < pillars; ++p) {
    const unsigned cycle = random() % 60;
    const unsigned branch = sexagenary ? cycle % 12 : random() % 12;
    chart += stems.substr(2 * (cycle % 10), 2) + branches.substr(2 * branch, 2);
    const unsigned gap = random() % 5;
    if (gap == 1) chart += ' ';
    if (gap == 2) chart += "　";
    if (gap == 3) chart += '\t';
  }
  return chart;
}

inline std::vector<ChartRecord> randomRecords(size_t count, std::mt19937& random) {
  static const std::vector<std::string> genders = {"男", "女", "男", "女", "", "M", " 女"};
  static const std::vector<std::string> jobs = {"", "医生", "教师", "耙健", "工程师"};
  std::vector<ChartRecord> records(count);
  for (size_t n = 0; n < count; ++n) {
    records[n][0] = "命例" + std::to_string(n);
    // Now and then one of more distinct sexes than the index keeps.
    records[n][kGenderField] = random() % 10 == 0 ? "x" + std::to_string(random() % 400)
                                                  : genders[random() % genders.size()];
    records[n][kChartField] = randomChart(random);
    records[n][7] = random() % 3 == 0 ? "本科" : "大专";
    records[n][16] = jobs[random() % jobs.size()];
    records[n][20] = random() % 5 == 0 ? "2008年出国" : "";
  }
  return records;
}

inline ConditionPanel randomPanel(std::mt19937& random) {
  ConditionPanel panel;
  panel.yinYangSwap = random() % 2 == 0;
  if (random() % 4 == 0) panel.infoTexts[static_cast<size_t>(InfoField::Gender)] = "女";
  if (random() % 5 == 0) panel.infoTexts[static_cast<size_t>(InfoField::Occupation1)] = "医";
  if (random() % 6 == 0) panel.infoTexts[static_cast<size_t>(InfoField::Education)] = "本科";
  if (random() % 6 == 0) panel.infoTexts[static_cast<size_t>(InfoField::Event3)] = "出国";
  testing::addRandomRows(panel, kAllGroups, random);
  return panel;
}

}  // namespace bazi
