/*
 * Turns a luck reading into three forms: the widget sections 大运, 流年 and 流年事件 for the view, a plain
 * text for copying, and HTML for printing. All three share the same formatters for start years,
 * ages, ten-god pairs, the direction headline and event lines, so they say the same things in the
 * same words. The widget builders are independent of each other; the view decides which to show.
 */
#include "chart_view/chart_view_luck.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

// Every named label here can be selected with the mouse, so its text can be copied.
QLabel* named(const QString& name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// An empty list reads "无", so an event with no relation to the day branch still says so; otherwise
// the items are joined with "、".
QString joined(const std::vector<std::string>& texts) {
  QStringList shown;
  for (const std::string& text : texts) shown << toQString(text);
  return shown.isEmpty() ? QStringLiteral("无") : shown.join(QStringLiteral("、"));
}

// A start year of 0 means unknown and shows "?". When the latest possible start differs, both are
// shown, e.g. "1990/1991".
QString startYearText(const LuckPillarReading& pillar) {
  if (pillar.startYear == 0) return QStringLiteral("?");
  if (pillar.lastStartYear != pillar.startYear) {
    return QStringLiteral("%1/%2").arg(pillar.startYear).arg(pillar.lastStartYear);
  }
  return QString::number(pillar.startYear);
}

// The line above the grid: direction, 起运, 交运, or what is unknown.
QString headline(const LuckReading& luck) {
  // The direction is given only when there are pillars. Parts are joined by two spaces; with
  // nothing known the line is empty, which the widget skips and the text still prints after "大运：".
  QStringList parts;
  if (!luck.pillars.empty())
    parts << (luck.forward ? QStringLiteral("顺行") : QStringLiteral("逆行"));
  if (!luck.span.empty()) parts << toQString(luck.span);
  if (!luck.handover.empty()) parts << QStringLiteral("交运 ") + toQString(luck.handover);
  return parts.join(QStringLiteral("  "));
}

// An age of 0 or less is unknown and shows "?".
QString startAgeText(const LuckPillarReading& pillar) {
  return pillar.startAge > 0 ? QString::number(pillar.startAge) : QStringLiteral("?");
}

// An empty stem ten god gives an empty string even when the branch's is known; otherwise the two
// read "stem/branch".
QString tenGods(const std::string& stem, const std::string& branch) {
  if (stem.empty()) return {};
  return toQString(stem) + QStringLiteral("/") + toQString(branch);
}

QString eventLine(const EventReading& event) {
  // An event with year 0 gets no 流年 or 大运 reading, only its text and a note that it is not
  // counted.
  if (event.year == 0) return toQString(event.text) + QStringLiteral("：未写年份，不计流年");
  QString line = toQString(event.text) + QStringLiteral("：") + QString::number(event.year) +
                 QStringLiteral(" 流年 ") + toQString(event.yearPillar);
  // The ten gods and day-branch relations are added only when the year's stem ten god was read.
  if (!event.yearStemTenGod.empty()) {
    line += QStringLiteral("（") + tenGods(event.yearStemTenGod, event.yearBranchTenGod) +
            QStringLiteral("，与日支：") + joined(event.yearWithDayBranch) + QStringLiteral("）");
  }
  // Without a luck pillar the reading's luck note stands in its place.
  if (event.luckPillar.empty()) {
    line += QStringLiteral("；大运：") + toQString(event.luckNote);
  } else {
    line += QStringLiteral("；大运 ") + toQString(event.luckPillar) + QStringLiteral("（与日支：") +
            joined(event.luckWithDayBranch) + QStringLiteral("）");
  }
  return line;
}

}  // namespace

QWidget* buildLuckSection(const LuckReading& luck) {
  auto* box = new QGroupBox(QStringLiteral("大运"));
  box->setObjectName(QStringLiteral("分组框_大运"));
  auto* column = new QVBoxLayout(box);
  if (const QString line = headline(luck); !line.isEmpty()) {
    column->addWidget(named(QStringLiteral("标签_起运"), line));
  }
  if (!luck.note.empty()) {
    auto* note = named(QStringLiteral("标签_大运说明"), toQString(luck.note));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #a01010;"));
    column->addWidget(note);
  }
  if (luck.pillars.empty()) return box;
  auto* grid = new QGridLayout;
  const QStringList titles = {QStringLiteral("起始年"), QStringLiteral("虚岁"),
                              QStringLiteral("大运"), QStringLiteral("十神")};
  for (int r = 0; r < titles.size(); ++r) grid->addWidget(new QLabel(titles[r]), r, 0);
  for (const LuckPillarReading& pillar : luck.pillars) {
    // Each pillar goes in the column its step names; column 0 holds the row titles.
    const int c = pillar.step;
    grid->addWidget(new QLabel(startYearText(pillar)), 0, c, Qt::AlignCenter);
    grid->addWidget(new QLabel(startAgeText(pillar)), 1, c, Qt::AlignCenter);
    auto* shown = named(QStringLiteral("大运_") + QString::number(c), toQString(pillar.pillar));
    // The pillar running this year is bolded on a pale background with a tooltip.
    if (pillar.current) {
      shown->setStyleSheet(QStringLiteral("font-weight: bold; background: #fde9a8;"));
      shown->setToolTip(QStringLiteral("今年所行大运"));
    }
    grid->addWidget(shown, 2, c, Qt::AlignCenter);
    grid->addWidget(new QLabel(tenGods(pillar.stemTenGod, pillar.branchTenGod)), 3, c,
                    Qt::AlignCenter);
  }
  column->addLayout(grid);
  return box;
}

QWidget* buildYearsSection(const LuckReading& luck) {
  auto* box = new QGroupBox(QStringLiteral("流年（本步大运）"));
  box->setObjectName(QStringLiteral("分组框_流年"));
  auto* grid = new QGridLayout(box);
  const QStringList titles = {QStringLiteral("年份"), QStringLiteral("流年"),
                              QStringLiteral("十神"), QStringLiteral("与日支")};
  for (int r = 0; r < titles.size(); ++r) grid->addWidget(new QLabel(titles[r]), r, 0);
  // Years fill columns 1 onward in the reading's order, after the titles in column 0.
  int c = 0;
  for (const EventReading& year : luck.years) {
    ++c;
    grid->addWidget(new QLabel(QString::number(year.year)), 0, c, Qt::AlignCenter);
    grid->addWidget(
        named(QStringLiteral("流年_") + QString::number(year.year), toQString(year.yearPillar)), 1,
        c, Qt::AlignCenter);
    grid->addWidget(new QLabel(tenGods(year.yearStemTenGod, year.yearBranchTenGod)), 2, c,
                    Qt::AlignCenter);
    QStringList kinds;
    for (const std::string& kind : year.yearWithDayBranch) kinds << toQString(kind);
    // Relations to the day branch are stacked one per line, top-aligned, so cells of different
    // lengths line up at the top.
    grid->addWidget(new QLabel(kinds.join(QLatin1Char('\n'))), 3, c,
                    Qt::AlignHCenter | Qt::AlignTop);
  }
  return box;
}

QWidget* buildEventsSection(const LuckReading& luck) {
  auto* box = new QGroupBox(QStringLiteral("流年事件"));
  box->setObjectName(QStringLiteral("分组框_流年事件"));
  auto* column = new QVBoxLayout(box);
  // With no events the section shows a placeholder; otherwise events are numbered from 1 in their
  // names.
  if (luck.events.empty()) column->addWidget(new QLabel(QStringLiteral("没有记下事件")));
  int k = 0;
  for (const EventReading& event : luck.events) {
    auto* line = named(QStringLiteral("事件_") + QString::number(++k), eventLine(event));
    line->setWordWrap(true);
    column->addWidget(line);
  }
  return box;
}

QString luckSectionsText(const LuckReading& luck) {
  // The text always opens with "大运：" and always ends with the "流年事件：" heading, even when there are
  // no events, unlike the widget and HTML.
  QStringList lines{QStringLiteral("大运：") + headline(luck)};
  if (!luck.note.empty()) lines << toQString(luck.note);
  QStringList pillars;
  for (const LuckPillarReading& pillar : luck.pillars) {
    pillars << startYearText(pillar) + QStringLiteral("（") + startAgeText(pillar) +
                   QStringLiteral("岁） ") + toQString(pillar.pillar) + QStringLiteral("（") +
                   tenGods(pillar.stemTenGod, pillar.branchTenGod) + QStringLiteral("）") +
                   (pillar.current ? QStringLiteral("←今年") : QString());
  }
  if (!pillars.isEmpty()) lines << pillars.join(QStringLiteral("  "));
  if (!luck.years.empty()) {
    QStringList years;
    for (const EventReading& year : luck.years) {
      years << QString::number(year.year) + QLatin1Char(' ') + toQString(year.yearPillar) +
                   QStringLiteral("（") + tenGods(year.yearStemTenGod, year.yearBranchTenGod) +
                   QStringLiteral("）");
    }
    lines << QStringLiteral("流年（本步大运）：") + years.join(QStringLiteral("  "));
  }
  lines << QStringLiteral("流年事件：");
  for (const EventReading& event : luck.events) lines << eventLine(event);
  return lines.join(QLatin1Char('\n'));
}

QString luckSectionsHtml(const LuckReading& luck) {
  // Every text from the reading is HTML-escaped before it goes into the markup.
  QString html = QStringLiteral("<h3>大运</h3><p>") + headline(luck).toHtmlEscaped();
  if (!luck.note.empty()) html += QStringLiteral("<br/>") + toQString(luck.note).toHtmlEscaped();
  html += QStringLiteral("</p>");
  if (!luck.pillars.empty()) {
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\"><tr><th>起始年</th>");
    for (const LuckPillarReading& p : luck.pillars) {
      html += QStringLiteral("<td align=\"center\">%1</td>").arg(startYearText(p));
    }
    html += QStringLiteral("</tr><tr><th>虚岁</th>");
    for (const LuckPillarReading& p : luck.pillars) {
      html += QStringLiteral("<td align=\"center\">%1</td>").arg(startAgeText(p));
    }
    html += QStringLiteral("</tr><tr><th>大运</th>");
    for (const LuckPillarReading& p : luck.pillars) {
      const QString shown = toQString(p.pillar).toHtmlEscaped();
      // The current pillar is bolded, matching the highlight in the widget grid.
      html += QStringLiteral("<td align=\"center\">%1</td>")
                  .arg(p.current ? QStringLiteral("<b>%1</b>").arg(shown) : shown);
    }
    html += QStringLiteral("</tr><tr><th>十神</th>");
    for (const LuckPillarReading& p : luck.pillars) {
      html += QStringLiteral("<td align=\"center\">%1</td>")
                  .arg(tenGods(p.stemTenGod, p.branchTenGod).toHtmlEscaped());
    }
    html += QStringLiteral("</tr></table>");
  }
  if (!luck.years.empty()) {
    html += QStringLiteral(
        "<p>&nbsp;</p><h3>流年（本步大运）</h3>"
        "<table cellspacing=\"0\" cellpadding=\"2\"><tr><th>年份</th>");
    for (const EventReading& y : luck.years) {
      html += QStringLiteral("<td align=\"center\">%1</td>").arg(y.year);
    }
    html += QStringLiteral("</tr><tr><th>流年</th>");
    for (const EventReading& y : luck.years) {
      html += QStringLiteral("<td align=\"center\">%1</td>")
                  .arg(toQString(y.yearPillar).toHtmlEscaped());
    }
    html += QStringLiteral("</tr><tr><th>十神</th>");
    for (const EventReading& y : luck.years) {
      html += QStringLiteral("<td align=\"center\">%1</td>")
                  .arg(tenGods(y.yearStemTenGod, y.yearBranchTenGod).toHtmlEscaped());
    }
    html += QStringLiteral("</tr></table>");
  }
  // A blank line keeps the heading off the table (chart_print.cpp).
  html += QStringLiteral("<p>&nbsp;</p><h3>流年事件</h3><p>");
  QStringList lines;
  for (const EventReading& event : luck.events) lines << eventLine(event).toHtmlEscaped();
  // The same placeholder as the widget when no events are recorded.
  if (lines.isEmpty()) lines << QStringLiteral("没有记下事件");
  return html + lines.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
}

}  // namespace bazi::ui
