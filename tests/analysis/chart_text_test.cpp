// How a chart text reads: by whole characters, blanks skipped, four pillars,
// three with the hour unknown, or no chart at all; and the characters the
// decomposition then hands the calculator.

#include "analysis/chart_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "analysis/chart_analysis.h"
#include "recording_calculator.h"

namespace bazi {
namespace {

// The shorter name keeps the rows of the table below readable: it marks a pillar the text does not
// give, both for the hour of a three-pillar chart and for all four when nothing is read.
constexpr uint8_t kUnknown = kUnknownPillar;

// One text together with the pillar count and the four shapes that readChartText must give for it.
struct ReadCase {
  const char* what;
  std::string chart;
  int pillarCount;
  // Shapes count every stem and branch pairing, not only the sixty of the cycle, e.g. 乙丑 is 1 * 12
  // + 1 = 13, 癸亥 is 9 * 12 + 11 = 119 and the mixed 丁寅 is 3 * 12 + 2 = 38.
  std::array<uint8_t, 4> shapes;  // stem * 12 + branch
};

// A count of 0 always comes with all four shapes unknown, and a count of 3 with only the hour
// unknown. Blanks here are the ASCII space, tab, line feed, carriage return, vertical tab, form
// feed and the full-width space, and they may also fall inside a pillar.
const ReadCase kReadCases[] = {
    {"four pairs", "甲子乙丑丙寅丁卯", 4, {0, 13, 26, 39}},
    {"with spaces", "甲子 乙丑 丙寅 丁卯", 4, {0, 13, 26, 39}},
    {"with full-width blanks", "　癸亥　壬戌　辛酉　庚申", 4, {119, 106, 93, 80}},
    {"blank inside a pillar", "甲 子乙丑丙寅丁卯", 4, {0, 13, 26, 39}},
    {"a tab, a line break and a carriage return", "甲子\t乙丑\r\n丙寅\v丁卯\f", 4, {0, 13, 26, 39}},
    {"stem and branch of unlike parity", "甲丑乙子丙卯丁寅", 4, {1, 12, 27, 38}},
    {"three pillars", "甲子乙丑丙寅", 3, {0, 13, 26, kUnknown}},
    {"three pillars with blanks", " 庚午　甲子 甲子 ", 3, {78, 0, 0, kUnknown}},
    {"empty", "", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"only blanks", " 　\t", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"two pillars", "甲子乙丑", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"seven characters", "甲子乙丑丙寅丁", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"five pillars", "庚午甲子甲子庚寅己卯", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"a trailing half pillar", "甲子乙丑丙寅丁卯戊", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"a lone lead byte at the end",
     "甲子乙丑丙寅丁卯\x81",
     0,
     {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"a digit", "1甲子乙丑丙寅丁卯", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
    // The 子 that the second byte of 甲 and the first of 酉 make is no character.
    {"a letter between characters",
     "甲寅乙丑X甲酉丙寅",
     0,
     {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"branch and stem swapped", "子甲乙丑丙寅丁卯", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"elements instead", "金木水火金木水火", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"a no-break space is no blank",
     "甲子\x81\x30\x84\x36乙丑丙寅丁卯",
     0,
     {kUnknown, kUnknown, kUnknown, kUnknown}},
    {"Latin letters", "ab cd ef gh", 0, {kUnknown, kUnknown, kUnknown, kUnknown}},
};

// chartOfShapes must give back the same count from the shapes alone, so the shapes carry the whole
// reading, including which pillars are unknown.
TEST(ChartText, ReadsWholeCharactersAsFourPillarsThreeOrNone) {
  for (const ReadCase& c : kReadCases) {
    const ChartText chart = readChartText(c.chart);
    EXPECT_EQ(chart.pillarCount, c.pillarCount) << c.what;
    EXPECT_EQ(chart.shapes, c.shapes) << c.what;
    EXPECT_EQ(chartOfShapes(chart.shapes).pillarCount, c.pillarCount) << c.what;
  }
}

// Both analysePillars and chartCharacters must agree with the reading: four pillars fill all eight
// slots, three leave the hour's two empty, and a text that is no chart leaves all eight empty.
TEST(ChartText, DecompositionHandsTheCalculatorTheCharactersReadAndEmptyTextsElsewhere) {
  const std::array<std::string, 8> fourPillars = {"甲", "子", "乙", "丑", "丙", "寅", "丁", "卯"};
  const std::array<std::string, 8> threePillars = {"甲", "子", "乙", "丑", "丙", "寅", "", ""};
  const std::array<std::string, 8> nothing{};
  struct Case {
    const char* what;
    std::string chart;
    int pillarCount;
    // A reference to one of the three arrays above, which outlive cases.
    const std::array<std::string, 8>& characters;
  };
  const Case cases[] = {
      {"four pillars with blanks of every kind", " 甲子\t乙丑　丙寅 丁卯\n", 4, fourPillars},
      {"three pillars", "甲子 乙丑 丙寅", 3, threePillars},
      {"five pillars", "甲子乙丑丙寅丁卯戊辰", 0, nothing},
      {"a letter between characters", "甲子乙丑X丙寅丁卯", 0, nothing},
      {"a branch on a stem's place", "子甲乙丑丙寅丁卯", 0, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh calculator and analysis for each case, so no slot or recorded call carries over from
    // the case before.
    fakes::RecordingCalculator calculator;
    ChartAnalysis analysis;
    analysePillars(analysis, calculator, c.chart, false);
    EXPECT_EQ(analysis.chart.pillarCount, c.pillarCount);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(analysis.pillars[i].character, c.characters[i]) << i;
    EXPECT_EQ(chartCharacters(c.chart), c.characters);
  }
}

}  // namespace
}  // namespace bazi
