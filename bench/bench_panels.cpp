/*
 * Builds the shared condition panels row by row through setRowChoice, and makes chart texts from
 * the sexagenary cycle. Each panel function starts from a fresh ConditionPanel, so any row or
 * field it does not set keeps the panel's default. randomChart composes its four pillars through
 * sexagenaryPillar.
 */
#include "bench_panels.h"

namespace bazi::bench {

void setRow(ConditionPanel& panel, Group group, int k, const char* subject, const char* position,
            const char* count, const char* reveal) {
  setRowChoice(panel, group, k, RowField::Subject, subject);
  setRowChoice(panel, group, k, RowField::Position, position);
  setRowChoice(panel, group, k, RowField::Count, count);
  // With no reveal given, that field keeps whatever the panel holds by default.
  if (reveal) setRowChoice(panel, group, k, RowField::Reveal, reveal);
}

ConditionPanel tenRows() {
  ConditionPanel panel;
  setRow(panel, Group::ChartElements, 1, "不指定", "不固定", ">=2", "通根");
  setRow(panel, Group::ChartElements, 2, "木", "不固定", "<=5");
  setRow(panel, Group::HiddenElements, 1, "不指定", "日柱", ">=1");
  setRow(panel, Group::Stems, 1, "不指定", "日干", "非0");
  setRow(panel, Group::Branches, 1, "不指定", "日支", "非0");
  setRow(panel, Group::HiddenStems, 1, "不指定", "不固定", "<=2");
  setRow(panel, Group::ChartTenGods, 1, "不指定", "不固定", "<=7", "无限制");
  setRow(panel, Group::ChartTenGods, 2, "不指定", "年干", "非0");
  setRow(panel, Group::HiddenTenGods, 1, "不指定", "不固定", ">=0");
  setRow(panel, Group::HiddenTenGods, 2, "比肩", "不固定", ">=0");
  return panel;
}

ConditionPanel fourShenshaRows() {
  ConditionPanel panel;
  setRow(panel, Group::Shensha, 1, "天乙贵人", "不固定", "非0");
  setRow(panel, Group::Shensha, 2, "月德贵人", "不固定", "<=2");
  setRow(panel, Group::Shensha, 3, "驿马", "不固定", ">=0");
  setRow(panel, Group::Shensha, 4, "元辰", "不固定", "<=1");
  return panel;
}

ConditionPanel fourMixedShenshaRows() {
  ConditionPanel panel;
  setRow(panel, Group::Shensha, 1, "天乙贵人", "不固定", "非0");
  setRow(panel, Group::Shensha, 2, "禄神", "不固定", "<=2");
  setRow(panel, Group::Shensha, 3, "驿马", "不固定", ">=0");
  setRow(panel, Group::Shensha, 4, "魁罡", "不固定", "<=1");
  return panel;
}

ConditionPanel sevenRelationRows() {
  ConditionPanel panel;
  setRow(panel, Group::Relations, 1, "天干五合", "不固定", "<=2");
  setRow(panel, Group::Relations, 2, "地支六冲", "不固定", "<=2");
  setRow(panel, Group::Relations, 3, "半合", "不固定", ">=0");
  // setRow covers only subject, position, count and reveal, so the element choice of row 3 is set
  // separately, after it.
  setRowChoice(panel, Group::Relations, 3, RowField::Element, "水");
  setRow(panel, Group::Relations, 4, "相刑", "不固定", "<=3");
  setRow(panel, Group::Stages, 1, "帝旺", "不固定", "<=2");
  setRow(panel, Group::Stages, 2, "长生", "不固定", "<=3");
  // The reference choice of stages row 2 is added in the same way.
  setRowChoice(panel, Group::Stages, 2, RowField::Reference, "本柱");
  setRow(panel, Group::NaYin, 1, "纳音金", "不固定", "<=3");
  return panel;
}

std::string sexagenaryPillar(size_t n) {
  // Each character of these GBK literals takes two bytes, so the offsets and lengths below are
  // twice the character index and count.
  static const std::string stems = "甲乙丙丁戊己庚辛壬癸";
  static const std::string branches = "子丑寅卯辰巳午未申酉戌亥";
  // Stem and branch advance together, so only the 60 matching pairs ever arise, and n and n + 60
  // give the same pillar. For example, n = 13 takes stem bytes 6–7 (index 3) and branch bytes 2–3
  // (index 1).
  return stems.substr(2 * (n % 10), 2) + branches.substr(2 * (n % 12), 2);
}

std::string randomChart(std::mt19937& random) {
  std::string chart;
  for (int p = 0; p < 4; ++p) {
    chart += sexagenaryPillar(random() % 60);
    // Single spaces separate the pillars: three spaces in all, none after the last.
    if (p < 3) chart += ' ';
  }
  return chart;
}

}  // namespace bazi::bench
