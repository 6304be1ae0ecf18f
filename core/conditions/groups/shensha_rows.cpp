// Group H: a shensha on a pillar and the number of pillars that carry it.

#include "conditions/shensha_rows.h"

#include <array>

namespace bazi {
namespace {

// ShenshaList has no "不指定": items 1 to kShenshaCount name one each.
constexpr int kShenshaCount = ChartShensha::kCount;

bool namesAShensha(int subject) { return subject >= 1 && subject <= kShenshaCount; }

// The subject texts as the calculator takes them, made once.
const std::string& subjectText(int subject) {
  static const auto texts = [] {
    std::array<std::string, kShenshaCount + 1> all;
    for (int i = 0; i < ShenshaList.size(); ++i) all[i] = std::string(ShenshaList.items[i]);
    return all;
  }();
  return texts[static_cast<size_t>(subject)];
}

// CountList6 decoded once; the query reads it for every chart.
const DecodedCount& countChoice(int index) {
  static const auto decoded = [] {
    std::array<DecodedCount, 26> all{};
    for (int i = 0; i < CountList6.size(); ++i) all[i] = decodeCountChoice(CountList6, i);
    return all;
  }();
  return decoded[static_cast<size_t>(index)];
}

}  // namespace

namespace shensha_rows {

// "不固定" asks nothing; 年柱 … 时柱 want the shensha on that pillar.
bool positionMatches(const ConditionRow& row, PillarSet carriers) {
  if (!namesAShensha(row.subject) || !PillarPositionList.contains(row.position)) return false;
  return row.position == 0 || carriers.test(static_cast<size_t>(row.position - 1));
}

bool countMatches(const ConditionRow& row, PillarSet carriers) {
  if (!namesAShensha(row.subject) || !CountList6.contains(row.count)) return false;
  const DecodedCount& choice = countChoice(row.count);
  return countHolds(choice.form, choice.n, static_cast<int>(carriers.count()));
}

}  // namespace shensha_rows

bool shenshaRowSatisfied(const ConditionRow& row, const ChartAnalysis& analysis,
                         const std::string& gender, PillarCalculator& calculator) {
  if (!namesAShensha(row.subject)) return false;
  const PillarSet carriers = shenshaPillars(calculator, analysis, gender, subjectText(row.subject));
  return shensha_rows::positionMatches(row, carriers) && shensha_rows::countMatches(row, carriers);
}

}  // namespace bazi
