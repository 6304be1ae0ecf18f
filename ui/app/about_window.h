#pragma once
// The window of the button 软件说明: what the tool does, its version, and
// links to the pages of the programs around it, shown in the program's page
// window (page_window.h).

#include <QWidget>

namespace bazi::ui {

class PageWindows;

class AboutWindow : public QWidget {
  Q_OBJECT

 public:
  explicit AboutWindow(PageWindows& pages);

 private:
  void placeLink(const char* name, const QString& caption, QRect geometry, const char* page);

  PageWindows& pages_;
};

}  // namespace bazi::ui
