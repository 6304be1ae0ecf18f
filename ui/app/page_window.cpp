/*
 * Shows the program's shipped pages in a window with 后退 and 前进 buttons. PageWindow shows a local
 * file, or a notice when the file is missing; it keeps links to local pages inside itself and
 * hands every other link to the browser port. PageWindows holds at most one such window through a
 * QPointer: it is made on the first open and reused while it lives. The window deletes itself on
 * close, so the pointer goes null and the next open makes a new window.
 */
#include "app/page_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace bazi::ui {
namespace {

// Wide enough for the guide's tables without a sideways scroll bar.
constexpr QSize kFirstSize(820, 640);

// A URL with no scheme is counted as a local page too.
bool isLocalPage(const QUrl& url) { return url.isLocalFile() || url.scheme().isEmpty(); }

QString missingPageHtml(const QString& path) {
  return QStringLiteral(
             "<p>找不到页面：%1</p><p>程序的页面应在程序旁的 pages 文件夹里"
             "（安装版在 share/bazi-query/pages）。</p>")
      .arg(QDir::toNativeSeparators(path).toHtmlEscaped());
}

}  // namespace

PageWindow::PageWindow(const QString& pagesFolder, Browser& browser) : browser_(browser) {
  setObjectName(QStringLiteral("页面窗口"));
  // With this, closing destroys the window, and window_ in PageWindows becomes null.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("用户指南"));

  back_ = new QPushButton(QStringLiteral("后退"));
  back_->setObjectName(QStringLiteral("按钮_后退"));
  forward_ = new QPushButton(QStringLiteral("前进"));
  forward_->setObjectName(QStringLiteral("按钮_前进"));
  text_ = new QTextBrowser;
  text_->setObjectName(QStringLiteral("页面"));
  text_->setSearchPaths({pagesFolder});
  // Clicks no longer navigate by themselves; each one reaches follow instead.
  text_->setOpenLinks(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch();
  auto* column = new QVBoxLayout(this);
  column->addLayout(buttons);
  column->addWidget(text_, 1);
  resize(kFirstSize);

  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(back_, &QPushButton::clicked, text_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, text_, &QTextBrowser::forward);
  // Each button is enabled only while the browser's history has a step that way.
  connect(text_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
  connect(text_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
  connect(text_, &QTextBrowser::anchorClicked, this, &PageWindow::follow);
  connect(text_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = text_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("用户指南") : title);
  });
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close),
                                   QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
  }
}

void PageWindow::showPage(const QUrl& page) {
  const QString path = page.toLocalFile();
  if (!QFileInfo(path).isFile()) {
    text_->setHtml(missingPageHtml(path));
    return;
  }
  text_->setSource(page);
}

QUrl PageWindow::page() const { return text_->source(); }

// A link within the page or to another shipped page stays here; the rest is
// the web's, for the desktop's browser.
void PageWindow::follow(const QUrl& link) {
  // A link that is only a fragment, such as "#top", scrolls within the current page.
  if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
    text_->scrollToAnchor(link.fragment());
    return;
  }
  const QUrl target = text_->source().resolved(link);
  if (isLocalPage(target)) {
    showPage(target);
    return;
  }
  browser_.open(target.toEncoded().toStdString());
}

PageWindows::PageWindows(const std::string& programFolder, Browser& browser)
    : pages_(programFolder), browser_(browser) {}

// A page window outliving its main window would call on a browser port that is gone.
PageWindows::~PageWindows() { delete window_.data(); }

void PageWindows::open(const char* fileName) {
  // The window is null on the first open and again after each close.
  if (window_.isNull()) window_ = new PageWindow(pages_.folder(), browser_);
  window_->showPage(pages_.page(fileName));
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void PageWindows::close() {
  if (window_) window_->close();
}

}  // namespace bazi::ui
