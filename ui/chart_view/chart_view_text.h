#pragma once
// The words of a chart's view, shared by the window and by the text its
// button 复制 copies: row titles (the pillars' are pillar_titles.h), the day stem's mark, the note
// for a chart text that cannot be read, and the whole view as lines of text with tabs between the
// columns (they paste into a spreadsheet as a table).

#include <QString>
#include <QStringList>

#include "chart_view/chart_sheet.h"
#include "chart_view/pillar_titles.h"
#include "reading/chart_reading.h"
#include "records/chart_record.h"

namespace bazi::ui {

inline constexpr int kDayPillar = 2;

// The ten god shown over a stem: the day stem is the reference, 日主.
QString stemTenGodShown(const ChartReading& reading, int pillar);
// "甲 木", or "甲 木 偏印" with the ten god.
QString characterText(const ReadCharacter& character, bool withTenGod);
// The pillar's 纳音, such as "海中金".
QString naYinText(const ChartReading& reading, int pillar);
// The shensha the pillar carries, one a line.
QString shenshaText(const ChartReading& reading, int pillar);
// What stands in the hour pillar's place on a chart of three pillars.
QString hourUnknownText();
QString unreadableChartNote();

// The whole view: pillars (the branches' ten gods marked as the sheet marks
// them, the line on their polarity under them), counts, relations, 大运 and
// events when read, and the record's fields.
QString chartViewText(const ChartSheet& sheet);
// The birth details in one line, those known only ("出生地：香港；经纬度：东经
// 114.17°，北纬 22.30°；时区：Asia/Hong_Kong；时间精度：刻；资料来源：AA
// 出生证明或医院记录"); empty when none is known.
QString birthDetailsLine(const BirthDetails& details);

}  // namespace bazi::ui
