/*
 * Builds the relations and twelve-stages section of a chart in three forms from the same strings:
 * a group box of labels, tab-separated lines for copying, and HTML for printing. Each form first
 * checks ofTheCycle and falls back to a single note when the chart is not of the cycle. Otherwise,
 * each form has a stages table (a header row of pillar titles, then a day-stem row and an own-stem
 * row), followed by a relations table with kind, pillars and element per relation, or a 无 row when
 * there are none. The small title and cell helpers are shared so the three forms always use the
 * same words.
 */
#include "chart_view/chart_relations_section.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "chart_view/pillar_titles.h"
#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

QString title() { return QStringLiteral("关系与十二长生"); }
QString stagesTitle() { return QStringLiteral("十二长生"); }
QString dayStemRowTitle() { return QStringLiteral("日主"); }
QString ownStemRowTitle() { return QStringLiteral("自坐"); }
QStringList relationTitles() {
  return {QStringLiteral("关系"), QStringLiteral("柱位"), QStringLiteral("五行")};
}
QString noRelation() { return QStringLiteral("无"); }
// A chart some pillar of which is no pillar of the sixty has no stage and no
// relation.
QString notOfTheCycle() { return QStringLiteral("八字不是六十甲子的四柱，无十二长生与关系。"); }

// An empty day-stem stage on the first pillar is taken as the sign that the chart has no stages
// and no relations.
bool ofTheCycle(const ChartReading& reading) { return !reading.pillars[0].dayStemStage.empty(); }

// A pointer to a member lets one helper collect either stage field across all four pillars.
QStringList stageCells(const ChartReading& reading, std::string ReadPillar::*stage) {
  QStringList cells;
  for (const ReadPillar& pillar : reading.pillars) cells.append(toQString(pillar.*stage));
  return cells;
}

QStringList relationCells(const ReadRelation& relation) {
  return {toQString(relation.kind), relationPillarsText(relation), toQString(relation.element)};
}

QLabel* namedLabel(const QString& name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  return label;
}

QLabel* heading(const QString& text) {
  auto* label = new QLabel(text);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

QString tabbed(const QStringList& cells) { return cells.join(QLatin1Char('\t')); }

}  // namespace

QString relationPillarsText(const ReadRelation& relation) {
  static const QString kPillarNames = QStringLiteral("年月日时");
  QString text;
  // Each pillar index 0..3 picks one character from 年月日时. For example, pillars {0, 3} give "年时".
  for (int p : relation.pillars) text += kPillarNames.at(p);
  return text;
}

QWidget* chartRelationsSection(const ChartReading& reading) {
  auto* box = new QGroupBox(title());
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(18);
  if (!ofTheCycle(reading)) {
    auto* note = namedLabel(QStringLiteral("关系_无"), notOfTheCycle());
    note->setWordWrap(true);
    // The note alone fills the box; no stage or relation labels are created for such a chart.
    grid->addWidget(note, 0, 0);
    return box;
  }
  const QStringList pillars = pillarTitles();
  grid->addWidget(heading(stagesTitle()), 0, 0);
  const struct {
    QString title;
    QString prefix;
    std::string ReadPillar::*stage;
  } stageRows[] = {{dayStemRowTitle(), QStringLiteral("日主长生_"), &ReadPillar::dayStemStage},
                   {ownStemRowTitle(), QStringLiteral("自坐_"), &ReadPillar::ownStage}};
  // Row 0 holds the pillar titles in grid columns 1..4, and column 0 is kept for row titles.
  for (int p = 0; p < 4; ++p) {
    auto* pillar = new QLabel(pillars[p]);
    pillar->setAlignment(Qt::AlignCenter);
    grid->addWidget(pillar, 0, p + 1);
  }
  int row = 1;
  for (const auto& stageRow : stageRows) {
    grid->addWidget(new QLabel(stageRow.title), row, 0);
    const QStringList cells = stageCells(reading, stageRow.stage);
    for (int p = 0; p < 4; ++p) {
      // Object names join the row's prefix with the pillar title, so cells can be found by name,
      // as the header lists.
      auto* cell = namedLabel(stageRow.prefix + pillars[p], cells[p]);
      cell->setAlignment(Qt::AlignCenter);
      grid->addWidget(cell, row, p + 1);
    }
    ++row;
  }
  const QStringList titles = relationTitles();
  // The relation heading row has three columns starting at column 0, unlike the stage rows, which
  // start their cells at column 1.
  for (int c = 0; c < titles.size(); ++c) grid->addWidget(heading(titles[c]), row, c);
  ++row;
  if (reading.relations.empty()) {
    // The 关系_无 label takes the row the relation loop would use. With no relations, that loop adds
    // nothing.
    grid->addWidget(namedLabel(QStringLiteral("关系_无"), noRelation()), row, 0);
  }
  const QString prefixes[] = {QStringLiteral("关系_"), QStringLiteral("关系柱位_"),
                              QStringLiteral("关系五行_")};
  // Relation labels are numbered from 1, so the first relation's labels are 关系_1, 关系柱位_1 and
  // 关系五行_1.
  for (size_t n = 0; n < reading.relations.size(); ++n, ++row) {
    const QStringList cells = relationCells(reading.relations[n]);
    for (int c = 0; c < cells.size(); ++c) {
      grid->addWidget(namedLabel(prefixes[c] + QString::number(n + 1), cells[c]), row, c);
    }
  }
  // Stretching the column after the last pillar keeps the grid packed at the left of the box.
  grid->setColumnStretch(5, 1);
  return box;
}

QStringList chartRelationsLines(const ChartReading& reading) {
  if (!ofTheCycle(reading)) return {title(), notOfTheCycle()};
  QStringList lines{
      tabbed(QStringList{stagesTitle()} + pillarTitles()),
      tabbed(QStringList{dayStemRowTitle()} + stageCells(reading, &ReadPillar::dayStemStage)),
      tabbed(QStringList{ownStemRowTitle()} + stageCells(reading, &ReadPillar::ownStage)),
      QString(), tabbed(relationTitles())};
  if (reading.relations.empty()) lines.append(noRelation());
  for (const ReadRelation& relation : reading.relations) {
    lines.append(tabbed(relationCells(relation)));
  }
  return lines;
}

QString chartRelationsHtml(const ChartReading& reading) {
  QString html = QStringLiteral("<h3>%1</h3>").arg(title());
  if (!ofTheCycle(reading)) return html + QStringLiteral("<p>%1</p>").arg(notOfTheCycle());
  const auto row = [](const QStringList& cells, const char* tag) {
    QString tr = QStringLiteral("<tr>");
    for (const QString& cell : cells) {
      // Every cell is escaped here, so callers pass plain text.
      tr += QStringLiteral("<%1 align=\"center\">%2</%1>")
                .arg(QString::fromUtf8(tag), cell.toHtmlEscaped());
    }
    return tr + QStringLiteral("</tr>");
  };
  const QString table = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
  html +=
      table + row(QStringList{stagesTitle()} + pillarTitles(), "th") +
      row(QStringList{dayStemRowTitle()} + stageCells(reading, &ReadPillar::dayStemStage), "td") +
      row(QStringList{ownStemRowTitle()} + stageCells(reading, &ReadPillar::ownStage), "td") +
      QStringLiteral("</table><br/>");
  html += table + row(relationTitles(), "th");
  // The no-relation row is padded to three cells so it spans the same columns as the heading row.
  if (reading.relations.empty()) html += row({noRelation(), QString(), QString()}, "td");
  for (const ReadRelation& relation : reading.relations) html += row(relationCells(relation), "td");
  return html + QStringLiteral("</table>");
}

}  // namespace bazi::ui
