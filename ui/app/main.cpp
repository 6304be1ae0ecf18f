// bazi-query: the window of the chart query tool (command_line.h says what it
// takes).

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "app/calculator_stop.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/window_commands.h"
#include "edb_editor.h"
#include "edb_engine.h"
#include "install_layout.h"
#include "ports/qt_ports.h"
#include "ports/qt_text.h"
#include "tarnel_calculator.h"

int main(int argc, char** argv) {
  // Answered before the toolkit starts, so that no display is needed.
  const bazi::ui::CommandLine line = bazi::ui::readCommandLine(argc, argv);
  if (const int status = bazi::ui::answerCommandLine(line); status >= 0) return status;
  std::vector<char*> toolkitArgs;
  for (const std::string& arg : line.toolkit) toolkitArgs.push_back(const_cast<char*>(arg.c_str()));
  int toolkitCount = static_cast<int>(toolkitArgs.size());
  toolkitArgs.push_back(nullptr);
  QApplication application(toolkitCount, toolkitArgs.data());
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
  bazi::ui::DialogFileChooser dialog;
  // The files of the command line make the first load; the dialog the next ones.
  const std::unique_ptr<bazi::FileChooser> firstLoad = bazi::ui::firstLoadOf(line.files, dialog);
  bazi::FileChooser& chooser = line.files.empty() ? dialog : *firstLoad;
  bazi::EdbReader reader;
  // A change of the window's that a crash cut short is rolled back when the
  // file is loaded again.
  reader.setRollBackUnfinished(true);
  bazi::EdbEditor editor;
  bazi::ui::DesktopBrowser browser;
  bazi::ui::MainWindow window(*analysis, calculator,
                              {folder, chooser, reader, editor, messages, browser});
  messages.setMainWindow(&window);
  dialog.setOwner(&window);
  window.show();
  if (!line.files.empty()) {
    QTimer::singleShot(0, &window, [&window] { window.commands().load(); });
  } else {
    QTimer::singleShot(0, &window, [&window] { window.commands().reopenLastFiles(); });
  }
  return application.exec();
}
