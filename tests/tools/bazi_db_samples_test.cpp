// The bundled sample charts: pillars and lunar dates cast from the birth
// dates, enough variety, and the same bytes on every build.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "bazi_db_program.h"
#include "calendar/chart_caster.h"
#include "calendar/date_time_text.h"
#include "edb_engine.h"
#include "program_output.h"

namespace bazi {
namespace {

using testing::TempFolder;
using testing::utf8;

// The 记录 folder the build fills beside the programs.
const std::string kSampleFolder = utf8(BAZI_SAMPLE_FOLDER_U8);

std::vector<std::string> sampleFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".edb") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SampleFiles, HoldAFewHundredVariedAndConsistentCharts) {
  const auto files = sampleFiles(kSampleFolder);
  ASSERT_GE(files.size(), 2u);
  size_t charts = 0;
  std::set<std::string> sexes;
  int firstYear = 9999, lastYear = 0;
  int leapMonths = 0;
  calendar::ChartCaster caster;
  for (const std::string& file : files) {
    EdbReader reader;
    ASSERT_TRUE(reader.open(file, kAccessPassword)) << file << ": " << reader.lastError();
    for (size_t n = 1; n <= reader.recordCount(); ++n, ++charts) {
      reader.goToRecord(n);
      EXPECT_FALSE(reader.readField(1).empty());
      sexes.insert(std::string(reader.readField(2)));
      const calendar::DateTimeReading birthText = calendar::readDateTime(reader.readField(3));
      ASSERT_TRUE(birthText.ok) << reader.readField(3);
      const calendar::CivilDateTime& birth = birthText.value;
      const calendar::CastChart cast = caster.cast(birth);
      firstYear = std::min(firstYear, birth.year);
      lastYear = std::max(lastYear, birth.year);
      const std::string chart(reader.readField(kChartField + 1));
      EXPECT_EQ(chart, calendar::chartText(cast.pillars)) << reader.readField(3);
      EXPECT_EQ(reader.readField(4), calendar::lunarDateText(cast.lunarDate))
          << reader.readField(3);
      EXPECT_EQ(reader.readField(5), calendar::leapMarkText(cast.lunarDate)) << reader.readField(3);
      leapMonths += cast.lunarDate.leap ? 1 : 0;
    }
  }
  EXPECT_GE(charts, 200u);
  EXPECT_EQ(sexes, (std::set<std::string>{"男", "女"}));
  EXPECT_GE(lastYear - firstYear, 90);
  EXPECT_GT(leapMonths, 0);
}

TEST(SampleFiles, AreTheSameOnEveryRun) {
  TempFolder first, second;
  ASSERT_EQ(testing::runProgram(BAZI_MAKE_SAMPLES_PROGRAM, {first.path().string()}).exitCode, 0);
  ASSERT_EQ(testing::runProgram(BAZI_MAKE_SAMPLES_PROGRAM, {second.path().string()}).exitCode, 0);
  const auto made = sampleFiles(first.path().string());
  const auto bundled = sampleFiles(kSampleFolder);
  ASSERT_EQ(made.size(), bundled.size());
  for (size_t i = 0; i < made.size(); ++i) {
    const std::string name = std::filesystem::path(made[i]).filename().string();
    EXPECT_EQ(testing::readBytes(made[i]), testing::readBytes(second.file(name))) << name;
    EXPECT_EQ(testing::readBytes(made[i]), testing::readBytes(bundled[i])) << name;
  }
}

}  // namespace
}  // namespace bazi
