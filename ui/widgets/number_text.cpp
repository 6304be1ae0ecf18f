#include "widgets/number_text.h"

namespace bazi::ui {

QString groupedNumber(size_t n) {
  QString digits = QString::number(n);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  return digits;
}

}  // namespace bazi::ui
