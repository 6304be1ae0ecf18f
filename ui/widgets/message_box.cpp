#include "widgets/message_box.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace bazi::ui {
namespace {

// The text's share of the screen's width: a wider line is hard to read.
constexpr int kMaxTextWidth = 560;

QPixmap iconPixmap(QMessageBox::Icon icon, const QWidget& box) {
  QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxCritical;
  switch (icon) {
    case QMessageBox::Information:
      pixmap = QStyle::SP_MessageBoxInformation;
      break;
    case QMessageBox::Warning:
      pixmap = QStyle::SP_MessageBoxWarning;
      break;
    case QMessageBox::Question:
      pixmap = QStyle::SP_MessageBoxQuestion;
      break;
    case QMessageBox::NoIcon:
    case QMessageBox::Critical:
      break;
  }
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  return box.style()->standardIcon(pixmap, nullptr, &box).pixmap(size, size);
}

}  // namespace

MessageBox::MessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                       QWidget* parent, QDialogButtonBox::StandardButtons buttonKinds)
    : QDialog(parent), icon_(icon), label_(new QLabel(text)), area_(new QScrollArea) {
  setWindowTitle(title);
  setObjectName(QStringLiteral("messageBox"));
  label_->setObjectName(QStringLiteral("messageText"));
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  area_->setWidget(label_);
  area_->setWidgetResizable(true);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* iconLabel = new QLabel;
  iconLabel->setPixmap(iconPixmap(icon, *this));
  iconLabel->setAlignment(Qt::AlignTop);
  auto* buttons = new QDialogButtonBox(buttonKinds);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A question's default is 否: Enter alone does not answer it yes.
  const QDialogButtonBox::StandardButton chosen =
      buttonKinds.testFlag(QDialogButtonBox::No) ? QDialogButtonBox::No : QDialogButtonBox::Ok;
  if (QPushButton* button = buttons->button(chosen)) {
    button->setDefault(true);
    button->setFocus();
  }

  auto* row = new QHBoxLayout;
  row->addWidget(iconLabel, 0, Qt::AlignTop);
  row->addWidget(area_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row, 1);
  layout->addWidget(buttons);
  const QMargins margins = layout->contentsMargins();
  fitToScreen({margins.left() + margins.right() + iconLabel->sizeHint().width() +
                   std::max(row->spacing(), 0),
               margins.top() + margins.bottom() + buttons->sizeHint().height() +
                   std::max(layout->spacing(), 0)});
}

QString MessageBox::text() const { return label_->text(); }

// As wide as the text's longest line wants, within the screen, and as tall
// as the broken text, or as the screen allows with the rest scrolling.
// `chrome` is what the icon, the button and the margins take.
void MessageBox::fitToScreen(QSize chrome) {
  const QScreen* screen =
      parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  const int widest = std::max(kMinTextWidth, room.width() - chrome.width() - 40);
  int width = kMinTextWidth;
  for (const QString& line : label_->text().split(QLatin1Char('\n'))) {
    width = std::max(width, label_->fontMetrics().horizontalAdvance(line) + 2);
  }
  width = std::min({width, kMaxTextWidth, widest});
  const int textHeight = label_->heightForWidth(width);
  const int tallest =
      std::max(label_->fontMetrics().height(), room.height() - chrome.height() - 60);
  const bool scrolls = textHeight > tallest;
  const int scrollBar = scrolls ? area_->verticalScrollBar()->sizeHint().width() : 0;
  area_->setFixedSize(width + scrollBar, std::min(textHeight, tallest));
  if (scrolls) label_->setFixedWidth(width);
  setMaximumSize(room.size());
  adjustSize();
}

}  // namespace bazi::ui
