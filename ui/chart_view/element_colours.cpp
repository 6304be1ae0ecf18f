/*
 * Finds an element's colour by scanning a table of five entries, comparing each UTF-8 literal as a
 * QString; any other text, empty included, gets black.
 */
#include "chart_view/element_colours.h"

#include <iterator>

namespace bazi::ui {
namespace {

struct ElementColour {
  const char* element;  // UTF-8
  QRgb colour;
};

// Dark enough to read on white.
constexpr ElementColour kColours[] = {
    {"木", qRgb(0x2e, 0x7d, 0x32)}, {"火", qRgb(0xc6, 0x28, 0x28)}, {"土", qRgb(0x9c, 0x6b, 0x1e)},
    {"金", qRgb(0xb8, 0x86, 0x0b)}, {"水", qRgb(0x15, 0x65, 0xc0)},
};

}  // namespace

QColor elementColour(const QString& element) {
  for (const ElementColour& entry : kColours) {
    if (element == QString::fromUtf8(entry.element)) return QColor(entry.colour);
  }
  return QColor(Qt::black);
}

}  // namespace bazi::ui
