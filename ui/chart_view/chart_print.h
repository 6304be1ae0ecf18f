#pragma once
// A chart on paper: the view of one chart (its pillars with stems, branches,
// hidden stems, ten gods, 纳音 and shensha, the line on the branches' ten
// gods and the box 亥子巳午阴阳置换 with the branches it changes marked, the
// elements and ten gods counted, the relations, the 大运 with start years and
// 虚岁 and the 流年 of the events when the view read them, and the record's
// 26 fields) laid out as one page, for a printer or a PDF file. Characters
// keep their elements' colours, and the text stays text, so a PDF of it can
// be searched and copied. Every section heading keeps a line's distance from
// the table above it.
//
// Used from the window's thread only.

#include <QString>
#include <memory>

#include "chart_view/chart_sheet.h"

class QPrinter;
class QTextDocument;

namespace bazi::ui {

// The page as HTML, for Qt's rich text.
QString chartPageHtml(const ChartSheet& sheet);

// The page laid out as it is printed, before it is scaled to the paper.
std::unique_ptr<QTextDocument> chartPageDocument(const ChartSheet& sheet);

// Draws the page on `printer`, shrunk where it would not fit one page. False
// when the printer (or the PDF file) could not be started.
bool printChart(QPrinter& printer, const ChartSheet& sheet);

// Writes the page as a PDF file at `path`. False when it cannot be written.
bool exportChartPdf(const QString& path, const ChartSheet& sheet);

}  // namespace bazi::ui
