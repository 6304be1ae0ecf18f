// The charts a birth may have near a 节, near the turn of a 时辰 or of the
// day, or when its time is known only roughly.

#include "calendar/birth_candidates.h"

#include <gtest/gtest.h>

#include "calendar/date_time_text.h"

namespace bazi::calendar {
namespace {

using Turn = CandidateChart::Turn;

struct CandidateCase {
  const char* name;
  const char* birth;
  TimePrecision precision;
  ZiHourDay rule;
  // The candidates as "chart from–to", the clock to the second.
  std::vector<std::string> candidates;
};

std::string shown(const CandidateChart& c) {
  return c.text() + " " + dateTimeText(c.from) + "–" + dateTimeText(c.to);
}

const CandidateCase kCases[] = {
    {"clear of every turn",
     "2001-06-29 02:30",
     TimePrecision::Minute,
     ZiHourDay::NextDayFrom23,
     {"辛巳 甲午 癸亥 癸丑 2001-06-29 02:15–2001-06-29 02:45"}},
    {"ten minutes before 寅",
     "2001-06-29 02:50",
     TimePrecision::Minute,
     ZiHourDay::NextDayFrom23,
     {"辛巳 甲午 癸亥 癸丑 2001-06-29 02:35–2001-06-29 02:59:59",
      "辛巳 甲午 癸亥 甲寅 2001-06-29 03:00–2001-06-29 03:05"}},
    {"to the 刻, half an hour from the turn",
     "2001-06-29 02:30",
     TimePrecision::Quarter,
     ZiHourDay::NextDayFrom23,
     {"辛巳 甲午 癸亥 癸丑 2001-06-29 02:00–2001-06-29 03:00"}},
    {"to the 刻, twenty minutes from it",
     "2001-06-29 02:40",
     TimePrecision::Quarter,
     ZiHourDay::NextDayFrom23,
     {"辛巳 甲午 癸亥 癸丑 2001-06-29 02:10–2001-06-29 02:59:59",
      "辛巳 甲午 癸亥 甲寅 2001-06-29 03:00–2001-06-29 03:10"}},
    {"to the 时辰, at its middle",
     "2001-06-29 12:00",
     TimePrecision::Shichen,
     ZiHourDay::NextDayFrom23,
     {"辛巳 甲午 癸亥 戊午 2001-06-29 11:00–2001-06-29 13:00"}},
    {"to the 时辰, late in it",
     "2001-06-29 12:40",
     TimePrecision::Shichen,
     ZiHourDay::NextDayFrom23,
     {"辛巳 甲午 癸亥 戊午 2001-06-29 11:40–2001-06-29 12:59:59",
      "辛巳 甲午 癸亥 己未 2001-06-29 13:00–2001-06-29 13:40"}},
    {"midnight turns nothing by the 23:00 rule",
     "2000-01-01 23:50",
     TimePrecision::Minute,
     ZiHourDay::NextDayFrom23,
     {"己卯 丙子 己未 甲子 2000-01-01 23:35–2000-01-02 00:05"}},
    {"midnight turns the day by the midnight rule",
     "2000-01-01 23:50",
     TimePrecision::Minute,
     ZiHourDay::NextDayFromMidnight,
     {"己卯 丙子 戊午 甲子 2000-01-01 23:35–2000-01-01 23:59:59",
      "己卯 丙子 己未 甲子 2000-01-02 00:00–2000-01-02 00:05"}},
    {"a date alone, no 节 that day",
     "2001-06-29",
     TimePrecision::Minute,
     ZiHourDay::NextDayFrom23,
     {"辛巳 甲午 癸亥 2001-06-29 00:00–2001-06-29 23:59:59"}},
    // 立春 2000 came at 20:40:29 Beijing time.
    {"a date alone on 立春",
     "2000-02-04",
     TimePrecision::Minute,
     ZiHourDay::NextDayFrom23,
     {"己卯 丁丑 壬辰 2000-02-04 00:00–2000-02-04 20:40:28",
      "庚辰 戊寅 壬辰 2000-02-04 20:40:29–2000-02-04 23:59:59"}},
    {"a time not known counts the date alone",
     "2000-02-04 10:00",
     TimePrecision::Unknown,
     ZiHourDay::NextDayFrom23,
     {"己卯 丁丑 壬辰 2000-02-04 00:00–2000-02-04 20:40:28",
      "庚辰 戊寅 壬辰 2000-02-04 20:40:29–2000-02-04 23:59:59"}},
};

TEST(BirthCandidates, Windows) {
  for (const CandidateCase& c : kCases) {
    ChartCaster caster({c.rule, {}});
    std::vector<std::string> found;
    for (const CandidateChart& candidate :
         candidateCharts(caster, readBirthText(c.birth), c.precision)) {
      found.push_back(shown(candidate));
    }
    EXPECT_EQ(found, c.candidates) << c.name;
  }
}

// Minutes before a 节: the other candidate begins at its instant.
TEST(BirthCandidates, EitherSideOfATerm) {
  ChartCaster caster;
  const int64_t springBegins = caster.terms().year(2000)[kSpringBegins];
  const BirthReading birth{BirthForm::DateTime, civilFromSeconds(springBegins - 5 * 60),
                           BirthProblem::None};
  const std::vector<CandidateChart> candidates =
      candidateCharts(caster, birth, TimePrecision::Minute);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].turn, Turn::None);
  EXPECT_EQ(candidates[0].text().substr(0, 9), "己卯 丁丑");
  EXPECT_EQ(candidates[1].turn, Turn::MonthTerm);
  EXPECT_EQ(candidates[1].text().substr(0, 9), "庚辰 戊寅");
  EXPECT_EQ(secondsFromCivil(candidates[1].from), springBegins);
  EXPECT_EQ(candidates[0].pillars.hour, candidates[1].pillars.hour);
}

TEST(BirthCandidates, NoneForWhatDoesNotRead) {
  ChartCaster caster;
  EXPECT_TRUE(candidateCharts(caster, readBirthText("2001-02-30"), TimePrecision::Minute).empty());
}

}  // namespace
}  // namespace bazi::calendar
