#include "widgets/whole_text_label.h"

#include <QRegularExpression>

namespace bazi::ui {

WholeTextLabel::WholeTextLabel(QWidget& parent, int room)
    : QLabel(&parent), room_(room), lineHeight_(0) {}

void WholeTextLabel::showWholeText(const QString& text) {
  whole_ = text;
  refit();
}

int WholeTextLabel::roomBelowTop() const {
  if (room_ > 0) return room_;
  return parentWidget() != nullptr ? parentWidget()->height() - y() : height();
}

void WholeTextLabel::refit() {
  if (lineHeight_ == 0) lineHeight_ = height();
  const QFontMetrics metrics = fontMetrics();
  const int width = contentsRect().width();
  setToolTip(QString());
  if (metrics.horizontalAdvance(whole_) <= width) {
    setWordWrap(false);
    setText(whole_);
    resize(this->width(), lineHeight_);
    return;
  }
  // A run of two blanks parts the text's items ("条件数：4  符合数：12").
  QString broken = whole_;
  broken.replace(QRegularExpression(QStringLiteral("\\s{2,}")), QStringLiteral("\n"));
  const int needed =
      metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, broken).height() +
      (height() - contentsRect().height());
  if (needed <= std::max(roomBelowTop(), lineHeight_)) {
    setWordWrap(true);
    setText(broken);
    resize(this->width(), std::max(lineHeight_, needed));
    return;
  }
  setWordWrap(false);
  setText(metrics.elidedText(whole_, Qt::ElideMiddle, width));
  setToolTip(whole_);
  resize(this->width(), lineHeight_);
}

}  // namespace bazi::ui
