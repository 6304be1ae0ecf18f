/*
 * Builds the Chinese notes shown beside a cast chart. clockNote describes the wall clock from the
 * cast's offset and wraps it in a true-solar-time note when the chart was cast that way with a
 * longitude. It then adds what the other reading of a repeated or skipped clock time would cast.
 * candidatesNote calls candidateCharts; for two or more candidates it writes a reason, chosen from
 * the precision and from whether any candidate begins at a 节, then one line per candidate with its
 * span.
 */
#include "calendar/birth_notes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bazi::calendar {
namespace {

using Turn = CandidateChart::Turn;

// "HKST UTC+9", "UTC+9" where the database names the offset by its number.
std::string offsetShown(const ZoneOffset& offset) {
  const std::string& name = offset.abbreviation;
  // An abbreviation starting with a sign is only the offset's number, so it is left out rather
  // than shown twice.
  const bool named = !name.empty() && name.front() != '+' && name.front() != '-';
  return (named ? name + " " : std::string()) + utcOffsetText(offset.utcOffset);
}

std::string zoneName(const ClockOptions& clock) {
  // The trailing blank separates a zone name from 标准时间, while 北京 is joined to it directly.
  return clock.zone.empty() ? std::string("北京") : clock.zone + " ";
}

// The clock as it was: its standard time, and the summer time it showed.
std::string wallClockNote(const ClockOptions& clock, const ZoneOffset& offset) {
  if (offset.summerTime == 0) {
    if (clock.zone.empty()) return "北京时间 " + utcOffsetText(offset.utcOffset);
    return clock.zone + " 时间 " + offsetShown(offset);
  }
  // The standard offset is the shown offset less the summer time: UTC+9 with 3600 seconds of
  // summer time gives 标准时间 UTC+8.
  return zoneName(clock) + "标准时间 " + utcOffsetText(offset.utcOffset - offset.summerTime) +
         "（当时钟表为夏令时 " +
         (clock.zone.empty() ? utcOffsetText(offset.utcOffset) : offsetShown(offset)) + "）";
}

std::string longitudeText(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %.2f°", degrees < 0 ? "西经" : "东经", std::fabs(degrees));
  return text;
}

std::string otherReadingNote(const CastChart& chart, ChartCaster& caster) {
  const ClockReading& clock = chart.clock;
  // A clock time that occurred once needs no note.
  if (clock.kind == LocalClockOffsets::Kind::Unique) return {};
  // Both instants show the same written clock, so instant + offset = otherInstant + otherOffset.
  // For example, a first reading at UTC+9 with the second one hour later gives -3600 + 32400 =
  // 28800, which is UTC+8.
  const auto otherOffset =
      static_cast<int32_t>(clock.instant - clock.otherInstant + clock.offset.utcOffset);
  const std::string other = chartText(caster.pillarsAt(clock, clock.otherInstant), chart.hourKnown);
  // Ambiguous means the time was shown twice; any other kind that is not Unique is described as a
  // skipped time.
  if (clock.kind == LocalClockOffsets::Kind::Ambiguous) {
    return "；钟表拨回时此钟点出现两次，按第一次（" + utcOffsetText(clock.offset.utcOffset) +
           "）排，按第二次（" + utcOffsetText(otherOffset) + "）则为 " + other;
  }
  return "；钟表拨快时跳过了此钟点，按拨快前（" + utcOffsetText(clock.offset.utcOffset) +
         "）排，按拨快后（" + utcOffsetText(otherOffset) + "）则为 " + other;
}

std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// "10:14", "10:14:37"; with the date when it is not the birth's.
std::string clockTimeText(const CivilDateTime& t, const CivilDateTime& birth) {
  std::string text;
  // The date is added only for span ends on another day than the birth, as a window near midnight
  // can produce.
  if (t.year != birth.year || t.month != birth.month || t.day != birth.day) {
    text = std::to_string(t.month) + "月" + std::to_string(t.day) + "日 ";
  }
  text += twoDigits(t.hour) + ":" + twoDigits(t.minute);
  if (t.second != 0) text += ":" + twoDigits(t.second);
  return text;
}

bool crossesMonthTerm(const std::vector<CandidateChart>& candidates) {
  for (const CandidateChart& c : candidates) {
    if (c.turn == Turn::MonthTerm) return true;
  }
  return false;
}

std::string reasonOf(ChartCaster& caster, const BirthReading& birth, TimePrecision precision,
                     bool acrossTerm) {
  const bool hourKnown = birth.hasTime() && precision != TimePrecision::Unknown;
  CivilDateTime at = birth.moment;
  // A date alone is measured from its noon, halfway through the day.
  if (!birth.hasTime()) at.hour = 12;
  const NearestMonthTerm term = caster.nearestMonthTermOf(at);
  const std::string termName = std::string("节气“") + calendar::termName(term.index) + "”";
  // Without an hour, boundaries come only from 节 within the day, so the note names the term.
  if (!hourKnown) return "时间不详，当天交" + termName + "，月柱随时刻而定";
  std::string reason;
  switch (precision) {
    case TimePrecision::Minute:
      if (acrossTerm) {
        // The seconds to the term are rounded to whole minutes, with halves going up: 450 seconds
        // gives 8.
        const auto minutes = static_cast<long>(std::lround(static_cast<double>(term.seconds) / 60));
        return "出生时刻距" + termName + std::to_string(minutes) +
               " 分钟，时间稍有出入，月柱就会不同";
      }
      // At Minute precision with no candidate beginning at a 节, the candidates differ only at an
      // hour or day turn.
      return "出生时刻距时辰交界不到 15 分钟，时间稍有出入，时柱就会不同";
    case TimePrecision::Quarter:
      reason = "出生时间只准到刻（前后 30 分钟）";
      break;
    case TimePrecision::Shichen:
      reason = "出生时间只知时辰（前后 1 小时）";
      break;
    case TimePrecision::Unknown:
      break;
  }
  // Quarter and Shichen name the width and add the 节 only when a candidate begins at one.
  return acrossTerm ? reason + "，其间交" + termName : reason;
}

}  // namespace

std::string utcOffsetText(int32_t seconds) {
  const char sign = seconds < 0 ? '-' : '+';
  // Seconds below a whole minute are dropped: 19800 seconds is 330 minutes, printed as UTC+5:30,
  // and 28800 prints as UTC+8.
  const int32_t minutes = std::abs(seconds) / 60;
  char text[24];
  if (minutes % 60 == 0) {
    std::snprintf(text, sizeof text, "UTC%c%d", sign, minutes / 60);
  } else {
    std::snprintf(text, sizeof text, "UTC%c%d:%02d", sign, minutes / 60, minutes % 60);
  }
  return text;
}

std::string clockNote(const CastChart& chart, ChartCaster& caster) {
  const ClockOptions& options = caster.options().clock;
  std::string note = wallClockNote(options, chart.clock.offset);
  // Only a chart actually cast on true solar time, with a longitude set, gets this wrapper.
  if (chart.clock.trueSolarTime && options.longitude) {
    note = "真太阳时（" + longitudeText(*options.longitude) + "；钟表为" + note + "）";
  }
  return note + otherReadingNote(chart, caster);
}

std::string candidatesNote(ChartCaster& caster, const BirthReading& birth,
                           TimePrecision precision) {
  const std::vector<CandidateChart> candidates = candidateCharts(caster, birth, precision);
  // A single candidate is a sure chart and gets no note; an empty list means the birth did not
  // read or cast.
  if (candidates.size() < 2) return {};
  std::string note = reasonOf(caster, birth, precision, crossesMonthTerm(candidates)) +
                     "。八字有 " + std::to_string(candidates.size()) + " 种可能：";
  for (const CandidateChart& c : candidates) {
    note += "\n" + c.text() + "　" + clockTimeText(c.from, birth.moment) + "—" +
            clockTimeText(c.to, birth.moment);
  }
  return note;
}

}  // namespace bazi::calendar
