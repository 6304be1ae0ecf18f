#pragma once
// A chart on paper: the view of one chart (its pillars with stems, branches,
// hidden stems, ten gods, 纳音 and shensha, the elements and ten gods
// counted, the 大运 and the 流年 of the events when the view read them, and
// the record's 26 fields) laid out as one page, for a printer
// or a PDF file. Characters keep their elements' colours, and the text stays
// text, so a PDF of it can be searched and copied.
//
// Used from the window's thread only.

#include <QString>

#include "reading/chart_reading.h"
#include "reading/luck_reading.h"
#include "records/chart_record.h"

class QPrinter;

namespace bazi::ui {

// The page as HTML, for Qt's rich text.
QString chartPageHtml(const ChartRecord& record, const ChartReading& reading,
                      const LuckReading* luck = nullptr);

// Draws the page on `printer`, shrunk where it would not fit one page. False
// when the printer (or the PDF file) could not be started.
bool printChart(QPrinter& printer, const ChartRecord& record, const ChartReading& reading,
                const LuckReading* luck = nullptr);

// Writes the page as a PDF file at `path`. False when it cannot be written.
bool exportChartPdf(const QString& path, const ChartRecord& record, const ChartReading& reading,
                    const LuckReading* luck = nullptr);

}  // namespace bazi::ui
