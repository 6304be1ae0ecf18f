#pragma once
// Which pillars of a chart carry a shensha, as the calculator says. Asked of a
// decomposed chart (the query) or of a chart text alone (one calculator call,
// no decomposition), with the record's 性别, which 元辰 depends on.

#include <bitset>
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

}  // namespace bazi
