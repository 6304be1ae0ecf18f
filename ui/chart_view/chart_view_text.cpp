/*
 * Builds the plain-text form of a chart's view, the text that 复制 copies, along with the small
 * helpers that the window uses for the same words. chartViewText builds its lines from top to
 * bottom. First comes the birth details line. Then comes either the pillar table with its counts
 * and relations, or the note for an unreadable chart. The luck sections follow when the sheet has
 * luck, and last come all the record's fields. Each table row is a title and its cells with tabs
 * between them, and pillarRow fills a row by calling one cell function per pillar.
 */
#include "chart_view/chart_view_text.h"

#include "chart_view/chart_relations_section.h"
#include "chart_view/chart_view_luck.h"
#include "ports/qt_text.h"
#include "text/blanks.h"

namespace bazi::ui {
namespace {

// An empty title still leaves the leading tab, so the cells stay under the same columns as the
// rows that have titles.
QString tabbed(const QString& title, const QStringList& cells) {
  return title + QLatin1Char('\t') + cells.join(QLatin1Char('\t'));
}

// Always asks for pillars 0 to 3, so every row has four cells even on a chart of three pillars.
QStringList pillarRow(const ChartReading& reading, QString (*cell)(const ChartReading&, int)) {
  QStringList cells;
  for (int p = 0; p < 4; ++p) cells.append(cell(reading, p));
  return cells;
}

QString stemCell(const ChartReading& r, int p) { return characterText(r.pillars[p].stem, false); }
// Each hidden stem carries its ten god, and the stems are joined with a full-width comma; a pillar
// with no hidden stems gives an empty cell.
QString hiddenCell(const ChartReading& r, int p) {
  QStringList stems;
  for (const ReadCharacter& stem : r.pillars[p].hiddenStems)
    stems.append(characterText(stem, true));
  return stems.join(QStringLiteral("，"));
}

QString naYinCell(const ChartReading& r, int p) { return naYinText(r, p); }

// shenshaText puts one name on each line, and a newline inside a cell would split the row, so the
// newlines become full-width commas here.
QString shenshaCell(const ChartReading& r, int p) {
  return shenshaText(r, p).replace(QLatin1Char('\n'), QStringLiteral("，"));
}

// The title heads two columns, 八字 and 藏干, and each subject gets its own line with its count on the
// chart and among the hidden stems, in the reading's order.
void appendCounts(QStringList& lines, const QString& title, const std::vector<ReadCount>& counts) {
  lines.append(tabbed(title, {QStringLiteral("八字"), QStringLiteral("藏干")}));
  for (const ReadCount& c : counts) {
    lines.append(
        tabbed(toQString(c.subject), {QString::number(c.onChart), QString::number(c.amongHidden)}));
  }
}

}  // namespace

// Pillar 2 shows 日主 whatever tenGod the reading holds for that stem.
QString stemTenGodShown(const ChartReading& reading, int pillar) {
  return pillar == kDayPillar ? QStringLiteral("日主")
                              : toQString(reading.pillars[pillar].stem.tenGod);
}

// Hidden stems ask for the ten god; the top stems and branches do not, because their ten gods are
// shown in rows or cells of their own.
QString characterText(const ReadCharacter& character, bool withTenGod) {
  QString text = toQString(character.character) + QLatin1Char(' ') + toQString(character.element);
  if (withTenGod) text += QLatin1Char(' ') + toQString(character.tenGod);
  return text;
}

QString naYinText(const ChartReading& reading, int pillar) {
  return toQString(reading.pillars[pillar].naYin);
}

QString shenshaText(const ChartReading& reading, int pillar) {
  QStringList names;
  for (const std::string& name : reading.pillars[pillar].shensha) names.append(toQString(name));
  return names.join(QLatin1Char('\n'));
}

QString hourUnknownText() { return QStringLiteral("时柱不详"); }

QString unreadableChartNote() { return QStringLiteral("八字文本无法识别，无法排出命盘。"); }

namespace {

// "东经 114.17°", "西经 74.01°"; empty for a text that is no degrees.
QString degreesText(const std::string& text, double limit, const QString& positive,
                    const QString& negative) {
  // readDegrees, given the field's limit, decides whether the text counts as degrees at all; any
  // other text shows nothing.
  const std::optional<double> degrees = readDegrees(text, limit);
  if (!degrees) return {};
  // The digits are shown as typed, trimmed and with '+' removed, rather than as the parsed number.
  // For a negative value, mid(1) drops the leading sign and the hemisphere word carries it
  // instead: "-74.01" becomes "西经 74.01°".
  const QString shown = toQString(gbk::trimBlanks(text)).remove(QLatin1Char('+'));
  return (*degrees < 0 ? negative + QLatin1Char(' ') + shown.mid(1)
                       : positive + QLatin1Char(' ') + shown) +
         QStringLiteral("°");
}

}  // namespace

// Each part is added only when known, always in the order place, coordinates, zone, precision and
// grade.
QString birthDetailsLine(const BirthDetails& details) {
  QStringList parts;
  if (!details[kPlaceDetail].empty()) {
    parts.append(QStringLiteral("出生地：") + toQString(details[kPlaceDetail]));
  }
  QStringList where;
  // Longitude and latitude are kept or dropped one by one; when only one reads as degrees, it
  // stands alone after 经纬度.
  for (const QString& degrees : {degreesText(details[kLongitudeDetail], kLongitudeLimit,
                                             QStringLiteral("东经"), QStringLiteral("西经")),
                                 degreesText(details[kLatitudeDetail], kLatitudeLimit,
                                             QStringLiteral("北纬"), QStringLiteral("南纬"))}) {
    if (!degrees.isEmpty()) where.append(degrees);
  }
  if (!where.isEmpty()) parts.append(QStringLiteral("经纬度：") + where.join(QStringLiteral("，")));
  if (!details[kZoneDetail].empty()) {
    parts.append(QStringLiteral("时区：") + toQString(details[kZoneDetail]));
  }
  if (!details[kPrecisionDetail].empty()) {
    parts.append(QStringLiteral("时间精度：") + toQString(details[kPrecisionDetail]));
  }
  // The grade appears only when gradeNamed recognises the stored text; an unrecognised grade is
  // left out rather than shown raw.
  if (const std::optional<int> grade = gradeNamed(details[kGradeDetail])) {
    parts.append(QStringLiteral("资料来源：") + toQString(gradeShown(*grade)));
  }
  return parts.join(QStringLiteral("；"));
}

QString chartViewText(const ChartSheet& sheet) {
  const ChartRecord& record = sheet.record;
  const ChartReading& reading = sheet.reading;
  QStringList lines{QStringLiteral("命盘")};
  if (const QString details = birthDetailsLine(sheet.details); !details.isEmpty()) {
    lines.append(details);
  }
  // An unreadable chart gets only the note in place of the table, counts and relations; the luck
  // sections and the record's fields still follow it.
  if (reading.readable) {
    QStringList branches;
    // The branch cells are built here and not with pillarRow, because their ten god comes from
    // branchTenGodShown on the whole sheet.
    for (int p = 0; p < 4; ++p) {
      branches.append(characterText(reading.pillars[p].branch, false) + QLatin1Char(' ') +
                      branchTenGodShown(sheet, p));
    }
    // The heading row starts with a tab, so the pillar titles sit over the four cell columns.
    lines.append(tabbed(QString(), pillarTitles()));
    lines.append(tabbed(QStringLiteral("十神"), pillarRow(reading, stemTenGodShown)));
    lines.append(tabbed(QStringLiteral("天干"), pillarRow(reading, stemCell)));
    lines.append(tabbed(QStringLiteral("地支"), branches));
    lines.append(tabbed(QStringLiteral("藏干"), pillarRow(reading, hiddenCell)));
    lines.append(tabbed(QStringLiteral("纳音"), pillarRow(reading, naYinCell)));
    lines.append(tabbed(QStringLiteral("神煞"), pillarRow(reading, shenshaCell)));
    // The row still has four cells; this line says that the hour pillar is not known.
    if (reading.pillarCount < 4) lines.append(hourUnknownText());
    lines.append(branchPolarityNote(sheet));
    // Blank lines keep the pillar table, the two count tables and the relations apart when they
    // are pasted.
    lines.append(QString());
    appendCounts(lines, QStringLiteral("五行"), reading.elements);
    lines.append(QString());
    appendCounts(lines, QStringLiteral("十神"), reading.tenGods);
    lines.append(QString());
    lines.append(chartRelationsLines(reading));
  } else {
    lines.append(unreadableChartNote());
  }
  if (sheet.luck) {
    lines.append(QString());
    lines.append(luckSectionsText(*sheet.luck));
  }
  lines.append(QString());
  // Every field, each titled from ColumnTitles, even those already shown in the table above.
  for (int k = 0; k < kFieldCount; ++k) {
    lines.append(toQString(ColumnTitles[k]) + QStringLiteral("：") + toQString(record[k]));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace bazi::ui
