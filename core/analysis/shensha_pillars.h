#pragma once
// Which pillars of a chart carry a shensha, as the calculator says. Asked of a
// decomposed chart (the query) or of a chart text alone (one calculator call,
// no decomposition), with the record's 性别, which 元辰 depends on; one
// shensha at a time, or all thirty-three in one call.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/chart_analysis.h"
#include "lists/choice_lists.h"

namespace bazi {

// Bit 0 the year pillar, 1 the month, 2 the day, 3 the hour pillar.
using PillarSet = std::bitset<4>;

// `shensha` is an item of ShenshaList ("天乙贵人" … "天赦"), `gender` the
// record's 性别 field; both GBK. A chart that is not four sexagenary pillars
// carries no shensha.
PillarSet shenshaPillars(PillarCalculator& calculator, const ChartAnalysis& analysis,
                         const std::string& gender, const std::string& shensha);
PillarSet shenshaPillars(PillarCalculator& calculator, std::string_view chartText,
                         std::string_view gender, std::string_view shensha);

// The pillars of every shensha of one chart, from one calculator answer.
class ChartShensha {
 public:
  static constexpr int kCount = kShenshaItems;  // ShenshaList items 1 to 33 each name one
  // What 取全部神煞柱位表 fills: item k + 1's pillars in entry k.
  using Answer = std::array<uint8_t, kCount>;

  ChartShensha() = default;
  explicit ChartShensha(const Answer& pillars) : pillars_(pillars) {}

  // The pillars of ShenshaList item `item` (1 天乙贵人 … 33 天赦); none for
  // any other item.
  PillarSet of(int item) const {
    if (item < 1 || item > kCount) return {};
    return PillarSet(pillars_[static_cast<size_t>(item - 1)] & 0xFu);  // only pillar bits answer
  }

 private:
  Answer pillars_{};
};

ChartShensha allShenshaPillars(PillarCalculator& calculator, const ChartAnalysis& analysis,
                               const std::string& gender);
ChartShensha allShenshaPillars(PillarCalculator& calculator, std::string_view chartText,
                               std::string_view gender);
// `characters`: the chart's eight in chart order.
ChartShensha allShenshaPillars(PillarCalculator& calculator,
                               const std::array<const std::string*, 8>& characters,
                               const std::string& gender);

}  // namespace bazi
