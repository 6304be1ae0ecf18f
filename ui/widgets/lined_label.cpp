/*
 * Paints the label's text one line at a time, split at LF or CRLF, each line in a band one step
 * tall, left-aligned and vertically centred in its band, without clipping.
 */
#include "widgets/lined_label.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace bazi::ui {

void LinedLabel::paintEvent(QPaintEvent*) {
  static const QRegularExpression kLineBreak(QStringLiteral("\r?\n"));
  const QStringList lines = text().split(kLineBreak);
  const QRectF area = contentsRect();
  qreal step = fixedStep_;
  qreal top = area.top();
  // With no fixed step, the step is the font's line spacing, or less so that all lines fit, and
  // the block is centred. For example, 3 lines in 60 px with a spacing of 18 give a step of 18 and
  // a top offset of 3.
  if (step <= 0) {
    step = std::min<qreal>(fontMetrics().lineSpacing(), area.height() / lines.size());
    top += (area.height() - step * lines.size()) / 2;
  }
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QRectF line(area.left(), top + i * step, area.width(), step);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, lines[i]);
  }
}

}  // namespace bazi::ui
