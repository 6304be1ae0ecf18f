// bazi-query: the window of the chart query tool.

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <iostream>
#include <memory>
#include <string_view>

#include "analysis/chart_analysis.h"
#include "app/calculator_stop.h"
#include "app/main_window.h"
#include "edb_editor.h"
#include "edb_engine.h"
#include "install_layout.h"
#include "ports/qt_ports.h"
#include "ports/qt_text.h"
#include "tarnel_calculator.h"

int main(int argc, char** argv) {
  // Answered before the toolkit starts, so that no display is needed.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "bazi-query " << bazi::install::kVersion << '\n';
    return std::cout.flush() ? 0 : 1;
  }
  QApplication application(argc, argv);
  // Ties the window to the menu entry and its icon (the icon is found only
  // when the program is installed).
  const QString applicationId = QString::fromUtf8(bazi::install::kApplicationId);
  QGuiApplication::setDesktopFileName(applicationId);
  QApplication::setWindowIcon(QIcon::fromTheme(applicationId));
  // Every text of the program is Chinese; Qt's own dialogs and buttons follow.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_zh_CN"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  // The one analysis state, made before the window and freed after it.
  const auto analysis = std::make_unique<bazi::ChartAnalysis>();

  bazi::ui::MessageBoxes messages;
  bazi::TarnelCalculator calculator;
  calculator.setStopHandler(bazi::ui::stopWithMessage(messages));
  // Opens the library now: without it no query can run, and the user should
  // learn that before loading anything.
  calculator.取干支序数(bazi::ui::toGbk(QStringLiteral("甲")));

  bazi::ui::ApplicationFolder folder;
  // Without the folder the open dialog starts elsewhere; the program still works.
  if (const std::string problem = folder.prepareRecordsFolder(); !problem.empty()) {
    std::cerr << "bazi-query: " << problem << '\n';
  }
  bazi::ui::DialogFileChooser chooser;
  bazi::EdbReader reader;
  // A change of the window's that a crash cut short is rolled back when the
  // file is loaded again.
  reader.setRollBackUnfinished(true);
  bazi::EdbEditor editor;
  bazi::ui::DesktopBrowser browser;
  bazi::ui::MainWindow window(*analysis, calculator,
                              {folder, chooser, reader, editor, messages, browser});
  messages.setMainWindow(&window);
  chooser.setOwner(&window);
  window.show();
  return application.exec();
}
