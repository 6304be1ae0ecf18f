#pragma once
// The pages shipped with the program (bundled_pages.h), shown in a window of
// the program's own: the user guide (F1, 帮助→用户指南) and the pages the
// buttons of 软件说明 name. A link to another shipped page opens in the same
// window (后退 and 前进 walk back and forth, as Alt+← and Alt+→ do); a link
// to anywhere else goes to the desktop's browser, the only time one is asked.
// So a page shows whether or not the desktop has a browser. Esc and Ctrl+W
// close the window.
//
// Usage:
//   PageWindows pages(programFolder, browser);
//   pages.open(pages::kUserGuide);   // shows the window, or brings it forward
//
// Used from the window's thread only.

#include <QPointer>
#include <QWidget>

#include "app/bundled_pages.h"
#include "ports/shell_ports.h"

class QTextBrowser;
class QPushButton;

namespace bazi::ui {

class PageWindow : public QWidget {
  Q_OBJECT

 public:
  PageWindow(const QString& pagesFolder, Browser& browser);

  // Shows `page`, a file of the pages folder, or says that it is missing.
  void showPage(const QUrl& page);
  // The page shown.
  QUrl page() const;

 private:
  void follow(const QUrl& link);

  Browser& browser_;
  QTextBrowser* text_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
};

// The one page window of a main window: made at the first page, reused after.
class PageWindows {
 public:
  PageWindows(const std::string& programFolder, Browser& browser);
  ~PageWindows();
  PageWindows(const PageWindows&) = delete;
  PageWindows& operator=(const PageWindows&) = delete;

  // Shows the shipped page `fileName` (pages::kUserGuide …) in the window,
  // brought to the front.
  void open(const char* fileName);
  // The window, when it is open.
  PageWindow* window() const { return window_.data(); }
  void close();

 private:
  BundledPages pages_;
  Browser& browser_;
  QPointer<PageWindow> window_;
};

}  // namespace bazi::ui
