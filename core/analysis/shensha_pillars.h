#pragma once
// Which pillars of a chart carry a shensha, as the calculator says. Asked of a
// decomposed chart (the query) or of a chart text alone (one calculator call,
// no decomposition), with the record's 性别, which 元辰 depends on; one
// shensha at a time, or all thirteen in one call.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/chart_analysis.h"

namespace bazi {

// Bit 0 the year pillar, 1 the month, 2 the day, 3 the hour pillar.
using PillarSet = std::bitset<4>;

// `shensha` is an item of ShenshaList ("天乙贵人" … "空亡"), `gender` the
// record's 性别 field; both GBK. A chart that is not four sexagenary pillars
// carries no shensha.
PillarSet shenshaPillars(PillarCalculator& calculator, const ChartAnalysis& analysis,
                         const std::string& gender, const std::string& shensha);
PillarSet shenshaPillars(PillarCalculator& calculator, std::string_view chartText,
                         std::string_view gender, std::string_view shensha);

// The pillars of every shensha of one chart, from one calculator answer.
class ChartShensha {
 public:
  static constexpr int kCount = 13;  // ShenshaList items 1 to 13 each name one

  ChartShensha() = default;
  // `packed` as 取全部神煞柱位 answers.
  explicit ChartShensha(uint64_t packed) : packed_(packed) {}

  // The pillars of ShenshaList item `item` (1 天乙贵人 … 13 空亡); none for
  // any other item.
  PillarSet of(int item) const {
    if (item < 1 || item > kCount) return {};
    return PillarSet(static_cast<unsigned>(packed_ >> (4 * (item - 1))) & 0xFu);
  }

 private:
  uint64_t packed_ = 0;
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
