#include "widgets/whole_text_label.h"

#include <QRegularExpression>

namespace bazi::ui {

WholeTextLabel::WholeTextLabel(QWidget& parent, int room)
    : QLabel(&parent), room_(room), lineHeight_(0) {}

void WholeTextLabel::showWholeText(const QString& text, const QString& shorter) {
  whole_ = text;
  shorter_ = shorter;
  refit();
}

int WholeTextLabel::roomBelowTop() const {
  if (room_ > 0) return room_;
  return parentWidget() != nullptr ? parentWidget()->height() - y() : height();
}

void WholeTextLabel::refit() {
  if (lineHeight_ == 0) lineHeight_ = height();
  setToolTip(QString());
  showsWhole_ = fit(whole_);
  if (showsWhole_) return;
  if (shorter_.isEmpty() || !fit(shorter_)) {
    setWordWrap(false);
    setText(fontMetrics().elidedText(whole_, Qt::ElideMiddle, contentsRect().width()));
    resize(width(), lineHeight_);
  }
  setToolTip(whole_);
}

// Shows `text` on one line or broken into lines, when it fits either way.
bool WholeTextLabel::fit(const QString& text) {
  const QFontMetrics metrics = fontMetrics();
  const int width = contentsRect().width();
  if (metrics.horizontalAdvance(text) <= width) {
    setWordWrap(false);
    setText(text);
    resize(this->width(), lineHeight_);
    return true;
  }
  // A run of two blanks parts the text's items ("条件数：4  符合数：12").
  QString broken = text;
  broken.replace(QRegularExpression(QStringLiteral("\\s{2,}")), QStringLiteral("\n"));
  const int needed =
      metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, broken).height() +
      (height() - contentsRect().height());
  if (needed > std::max(roomBelowTop(), lineHeight_)) return false;
  setWordWrap(true);
  setText(broken);
  resize(this->width(), std::max(lineHeight_, needed));
  return true;
}

}  // namespace bazi::ui
