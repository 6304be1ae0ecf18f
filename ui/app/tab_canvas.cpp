#include "app/tab_canvas.h"

#include <QEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bazi::ui {
namespace {

// Room kept right of and below the lowest control of a scrolled page.
constexpr int kScrolledMargin = 2;

}  // namespace

TabCanvas* TabCanvas::addPage(QTabWidget& tabs, const QString& title) {
  auto* page = new QWidget;
  tabs.addTab(page, title);
  return new TabCanvas(*page, tabs, nullptr);
}

TabCanvas* TabCanvas::addScrollingPage(QTabWidget& tabs, const QString& title) {
  auto* page = new QWidget;
  tabs.addTab(page, title);
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(false);
  auto* content = new QWidget;
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  return new TabCanvas(*page, tabs, content);
}

// The page's offset changes when the tab control lays out its page stack, and
// the page itself only learns of that when it is resized or shown; so the
// stack and the tab control are watched too.
TabCanvas::TabCanvas(QWidget& page, QTabWidget& tabs, QWidget* content)
    : QWidget(content != nullptr ? content : &page), page_(page), tabs_(tabs), content_(content) {
  page_.installEventFilter(this);
  page_.parentWidget()->installEventFilter(this);
  tabs_.installEventFilter(this);
  if (content_ != nullptr) content_->parentWidget()->installEventFilter(this);
  followTabControl();
}

bool TabCanvas::follows(QObject* watched) const {
  return watched == &page_ || watched == &tabs_ || watched == page_.parentWidget() ||
         (content_ != nullptr && watched == content_->parentWidget());
}

bool TabCanvas::eventFilter(QObject* watched, QEvent* event) {
  if (follows(watched)) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) {
      followTabControl();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TabCanvas::followTabControl() {
  // Inside a scroll area the scrolled content starts at the viewport.
  const QWidget& origin = content_ != nullptr ? *content_->parentWidget() : page_;
  const QPoint pageOffset = origin.mapTo(&tabs_, QPoint(0, 0));
  if (content_ == nullptr) {
    setGeometry(QRect(-pageOffset, tabs_.size()));
    return;
  }
  // The scrolled part: what the controls take, less the strip above and left of the page.
  const QRect used = childrenRect();
  const QSize room(used.right() + 1 + kScrolledMargin, used.bottom() + 1 + kScrolledMargin);
  content_->setFixedSize(room - QSize(pageOffset.x(), pageOffset.y()));
  setGeometry(QRect(-pageOffset, room));
}

}  // namespace bazi::ui
