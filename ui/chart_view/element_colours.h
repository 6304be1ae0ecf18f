#pragma once
// The colours charts are usually printed in, one per element text as the
// calculator gives it: 木 green, 火 red, 土 ochre, 金 gold, 水 blue. The
// element is always written beside the character too, so nothing depends on
// telling the colours apart.

#include <QColor>
#include <QString>

namespace bazi::ui {

// Black for a text that is no element.
QColor elementColour(const QString& element);

}  // namespace bazi::ui
