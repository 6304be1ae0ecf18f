#pragma once
// The sections 大运 and 流年事件 of the chart's view: the luck pillars of the
// record in a grid (the one of the current year marked) with direction, 起运
// and 交运 above it, and each event with its year, 流年, ten gods, the 大运
// then and how both branches act on the day branch; what is unknown said in
// words. Also the same as text, for 复制.
//
// Used from the window's thread only.

#include <QString>

#include "reading/luck_reading.h"

class QWidget;

namespace bazi::ui {

QWidget* buildLuckSection(const LuckReading& luck);
// The 流年 of each year of the current 大运: its pillar, ten gods and
// relations with the day branch; shown only when there are such years.
QWidget* buildYearsSection(const LuckReading& luck);
QWidget* buildEventsSection(const LuckReading& luck);
QString luckSectionsText(const LuckReading& luck);
// The sections for the printed page, as HTML.
QString luckSectionsHtml(const LuckReading& luck);

}  // namespace bazi::ui
