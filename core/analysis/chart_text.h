#pragma once
// How every part of the program reads a chart text (the 八字 field): by whole
// characters of the GBK walk (text/gbk_codec.h), blanks skipped wherever they
// stand (text/blanks.h). What is left must be stems and branches in turn:
//
//   eight of them, four pillars year to hour: a chart;
//   six of them, three pillars year, month and day: a chart whose hour is
//   unknown (三柱);
//   anything else: no chart. Five pillars, a letter or a digit between the
//   characters, a branch on a stem's place, a half of a character: nothing is
//   read of such a text, no pillar, no relation, no shensha.
//
// The decomposition, the chart index, the shensha and relation look-ups, the
// statistics and the chart view all read a chart through readChartText, so
// that they agree on every text.
//
//   const ChartText chart = readChartText("甲子 乙丑 丙寅");   // three pillars
//   chart.pillarCount == 3; chart.shapes[3] == kUnknownPillar
//
// Pure; may be used from several threads.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bazi {

inline constexpr int kChartStems = 10;
inline constexpr int kChartBranches = 12;
// A pillar shape is stem * kChartBranches + branch, stems 甲 0 … 癸 9 and
// branches 子 0 … 亥 11 in StemList and BranchList order. Stem and branch may
// differ in polarity: such a pillar is read, but is no pillar of the cycle.
inline constexpr int kPillarShapes = kChartStems * kChartBranches;
// The shape of a pillar the chart does not give: the hour of a three-pillar
// chart, every pillar of a text that is no chart.
inline constexpr uint8_t kUnknownPillar = kPillarShapes;

struct ChartText {
  int pillarCount = 0;  // 4, 3 (the hour unknown), or 0: no chart
  std::array<uint8_t, 4> shapes{kUnknownPillar, kUnknownPillar, kUnknownPillar,
                                kUnknownPillar};  // year, month, day, hour

  bool isChart() const { return pillarCount != 0; }
  // Pillar 0 (year) to 3 (hour) is given by the chart.
  bool knows(int pillar) const { return pillar < pillarCount; }
};

ChartText readChartText(std::string_view gbkChart);

// The chart whose shapes readChartText gave as `shapes`.
constexpr ChartText chartOfShapes(const std::array<uint8_t, 4>& shapes) {
  ChartText chart;
  chart.shapes = shapes;
  const bool three =
      shapes[0] < kUnknownPillar && shapes[1] < kUnknownPillar && shapes[2] < kUnknownPillar;
  chart.pillarCount = !three ? 0 : shapes[3] < kUnknownPillar ? 4 : 3;
  return chart;
}

// The stem and branch characters of a shape as a chart holds them (GBK); the
// empty text for kUnknownPillar.
const std::string& stemTextOf(int shape);
const std::string& branchTextOf(int shape);

}  // namespace bazi
