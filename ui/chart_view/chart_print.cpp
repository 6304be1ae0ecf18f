/*
 * Renders one chart as a single HTML page with Qt's rich text, then paints it on a printer or into
 * an A4 PDF. chartPageHtml builds the page from a ChartSheet: a heading from record fields, the
 * pillars table, the polarity note, element and ten-god counts, relations, optional luck sections
 * and the record's fields. The readable-chart parts appear only when the reading is readable.
 * chartPageDocument lays the HTML out at a fixed width, and printChart scales that layout to fit
 * the printable area on one page. All text goes through escaped() before it is inserted, and
 * newlines become <br/> only after escaping.
 */
#include "chart_view/chart_print.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include "chart_view/chart_relations_section.h"
#include "chart_view/chart_view_luck.h"
#include "chart_view/chart_view_text.h"
#include "chart_view/element_colours.h"
#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

// The page is laid out this wide, in the document's pixels, then scaled to
// the paper.
constexpr int kLayoutWidth = 680;

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// Three lines go into one cell: the character at pixelSize in its element's colour, the element's
// name in the same colour, and the ten god if one is given.
QString colouredCharacter(const ReadCharacter& c, int pixelSize, const QString& tenGod = {}) {
  const QString element = toQString(c.element);
  QString html = QStringLiteral("<span style=\"color:%1; font-size:%2px\">%3</span>")
                     .arg(elementColour(element).name())
                     .arg(pixelSize)
                     .arg(escaped(toQString(c.character)));
  html += QStringLiteral("<br/><span style=\"color:%1\">%2</span>")
              .arg(elementColour(element).name(), escaped(element));
  if (!tenGod.isEmpty()) html += QStringLiteral("<br/>") + escaped(tenGod);
  return html;
}

// `extra` is inserted unescaped as raw attributes of the td element.
QString cell(const QString& html, const char* extra = "") {
  return QStringLiteral("<td align=\"center\" %1>%2</td>").arg(QString::fromUtf8(extra), html);
}

QString pillarsTable(const ChartSheet& sheet) {
  const ChartReading& reading = sheet.reading;
  const QStringList titles = pillarTitles();
  QString html = QStringLiteral(
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr><th></th>");
  for (const QString& title : titles) html += QStringLiteral("<th>%1</th>").arg(title);
  html += QStringLiteral("</tr>");
  // Each call adds one titled row. It has four cells, one per pillar, whose HTML `of` builds from
  // the pillar index 0..3.
  const auto row = [&html](const QString& title, const std::function<QString(int)>& of) {
    html += QStringLiteral("<tr><th>%1</th>").arg(title);
    for (int p = 0; p < 4; ++p) html += cell(of(p));
    html += QStringLiteral("</tr>");
  };
  row(QStringLiteral("十神"), [&](int p) { return escaped(stemTenGodShown(reading, p)); });
  row(QStringLiteral("天干"),
      [&](int p) { return colouredCharacter(reading.pillars[p].stem, 26); });
  row(QStringLiteral("地支"), [&](int p) {
    // The branch row takes its ten god from branchTenGodShown, so a branch whose ten god differs
    // under the other polarity carries the swap mark.
    return colouredCharacter(reading.pillars[p].branch, 26, branchTenGodShown(sheet, p));
  });
  row(QStringLiteral("藏干"), [&](int p) {
    QStringList stems;
    for (const ReadCharacter& stem : reading.pillars[p].hiddenStems) {
      stems.append(QStringLiteral("<span style=\"color:%1\">%2</span>")
                       .arg(elementColour(toQString(stem.element)).name(),
                            escaped(characterText(stem, true))));
    }
    // Hidden stems are stacked one per line, each in its own element's colour.
    return stems.join(QStringLiteral("<br/>"));
  });
  row(QStringLiteral("纳音"), [&](int p) { return escaped(naYinText(reading, p)); });
  row(QStringLiteral("神煞"), [&](int p) {
    // Escaping comes first so the <br/> inserted afterwards stays markup. If the order were
    // reversed, the tags would be escaped into visible text.
    return escaped(shenshaText(reading, p)).replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
  });
  return html + QStringLiteral("</table>");
}

QString countsTable(const QString& title, const std::vector<ReadCount>& counts) {
  QString html = QStringLiteral(
                     "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>%1</th>"
                     "<th>八字</th><th>藏干</th></tr>")
                     .arg(title);
  for (const ReadCount& c : counts) {
    html +=
        QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td></tr>")
            .arg(escaped(toQString(c.subject)))
            .arg(c.onChart)
            .arg(c.amongHidden);
  }
  return html + QStringLiteral("</table>");
}

QString fieldsTable(const ChartRecord& record) {
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">");
  // Two fields a row keeps the 26 fields on the page.
  for (int k = 0; k < kFieldCount; k += 2) {
    html += QStringLiteral("<tr>");
    // The j < kFieldCount test leaves the last row with one pair when the field count is odd. The
    // two 14% and two 36% columns add up to the full width.
    for (int j = k; j < k + 2 && j < kFieldCount; ++j) {
      html += QStringLiteral("<td width=\"14%\"><b>%1：</b></td><td width=\"36%\">%2</td>")
                  .arg(escaped(toQString(ColumnTitles[j])),
                       escaped(toQString(record[j]))
                           .replace(QLatin1Char('\n'), QStringLiteral("<br/>")));
    }
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

}  // namespace

// Qt's rich text lays the block after a table over the table's lower edge,
// whatever its margin; a blank line in between keeps a heading off it.
QString section(const QString& html) { return QStringLiteral("<p>&nbsp;</p>") + html; }

QString chartPageHtml(const ChartSheet& sheet) {
  const ChartRecord& record = sheet.record;
  const ChartReading& reading = sheet.reading;
  QString html = QStringLiteral("<html><body>");
  // The heading shows fields 0, the gender field and 2 of the record.
  html += QStringLiteral("<h2>命盘　%1　%2　%3</h2>")
              .arg(escaped(toQString(record[0])), escaped(toQString(record[kGenderField])),
                   escaped(toQString(record[2])));
  // The details paragraph is added only when birthDetailsLine returns non-empty text.
  if (const QString details = birthDetailsLine(sheet.details); !details.isEmpty()) {
    html += QStringLiteral("<p>%1</p>").arg(escaped(details));
  }
  // An unreadable chart gets only a note in place of the pillars, counts and relations. The luck
  // sections and the record's fields are still printed.
  if (reading.readable) {
    html += pillarsTable(sheet);
    html += QStringLiteral("<p>%1</p>").arg(escaped(branchPolarityNote(sheet)));
    html += QStringLiteral(
                "<h3>五行与十神（日主不计入十神）</h3><table><tr><td>%1</td><td "
                "width=\"24\"></td><td>%2</td></tr></table>")
                .arg(countsTable(QStringLiteral("五行"), reading.elements),
                     countsTable(QStringLiteral("十神"), reading.tenGods));
    // Each section after a table goes through section() so its heading gets a blank line of space
    // above it.
    html += section(chartRelationsHtml(reading));
  } else {
    html += QStringLiteral("<p>%1</p>").arg(escaped(unreadableChartNote()));
  }
  // Luck sections are added only when the sheet carries a luck reading.
  if (sheet.luck) html += section(luckSectionsHtml(*sheet.luck));
  html += section(QStringLiteral("<h3>命例资料</h3>")) + fieldsTable(record);
  return html + QStringLiteral("</body></html>");
}

std::unique_ptr<QTextDocument> chartPageDocument(const ChartSheet& sheet) {
  auto document = std::make_unique<QTextDocument>();
  QFont font(QStringLiteral("WenQuanYi Zen Hei"));
  font.setPixelSize(12);
  document->setDefaultFont(font);
  document->setHtml(chartPageHtml(sheet));
  // The width is fixed after setHtml, so the document's size() reflects the layout that printChart
  // scales.
  document->setTextWidth(kLayoutWidth);
  return document;
}

bool printChart(QPrinter& printer, const ChartSheet& sheet) {
  const std::unique_ptr<QTextDocument> laidOut = chartPageDocument(sheet);
  QTextDocument& document = *laidOut;

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The printable area is taken in device pixels at the printer's resolution, the same units the
  // painter draws in before scaling.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  qreal scale = page.width() / kLayoutWidth;
  const qreal height = document.size().height();
  // The first scale fits the layout's width to the paper. If the page would then run too tall, the
  // height is fitted instead. For example, with page 4760×6800 the width scale is 7; a document
  // 1200 tall would need 8400, so the scale drops to 6800/1200 ≈ 5.67 and the page stays on one
  // sheet, narrower than the paper.
  if (height * scale > page.height()) scale = page.height() / height;
  painter.scale(scale, scale);
  document.drawContents(&painter);
  // end() reports whether the painting finished, so the result covers more than just a successful
  // start.
  return painter.end();
}

bool exportChartPdf(const QString& path, const ChartSheet& sheet) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(QStringLiteral("命盘 — ") + toQString(sheet.record[0]));
  printer.setCreator(QStringLiteral("八字库查询"));
  // A PDF counts as written only when painting succeeded and a non-empty file exists at the path.
  return printChart(printer, sheet) && QFileInfo(path).size() > 0;
}

}  // namespace bazi::ui
