// collection_bench BAZI_DB FOLDER [--rows N] [--big FILE.edb]: the real
// window keeping its collection, offscreen, in one run beside bazi-db.
//
// The import: a spreadsheet of N (default 100,000) births without charts,
// imported with casting into a new collection by the window's 导入表格… (from
// reading the file to the records shown, indexed and counted) and by
// `bazi-db import --cast` on the same file, taking turns three times; the
// medians and their ratio (goal: the window no slower).
//
// With --big, adding one record to that loaded collection (a copy of it is
// made in FOLDER, so the file itself is never changed): from the command to
// the live count of the ten-row condition set shown, ten times; the median
// and the worst (goal: within 100 ms).

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "app/main_window.h"
#include "collection/collection_commands.h"
#include "conditions/live_count.h"
#include "edb_editor.h"
#include "edb_engine.h"
#include "ports/file_dialogs.h"
#include "ports/qt_ports.h"
#include "ports/qt_text.h"
#include "ports/user_questions.h"
#include "records/load.h"
#include "tarnel_calculator.h"
#include "window_driver.h"

namespace {

using namespace bazi;
using bench::secondsOf;

// Answers every file choice with the preset paths, whatever the prompt. timeAdding fills them
// before pressing the load button.
class GivenFiles : public FileChooser {
 public:
  std::vector<std::string> paths;
  std::vector<std::string> chooseFiles(std::string_view, const std::string&) override {
    return paths;
  }
};

// Shows nothing. Only error messages are printed, so a failed step appears in the benchmark output
// and no message waits for a click.
class QuietMessages : public MessagePort {
 public:
  void showMessage(std::string_view text, MessageKind kind, bool) override {
    if (kind == MessageKind::Error) {
      std::printf("  message: %s\n", ui::toQString(text).toUtf8().constData());
    }
  }
};

// The spreadsheet to import, then the new collection's name.
class GivenNames : public ui::FileDialogs {
 public:
  QStringList next;
  // Each dialog consumes the next queued name, so `next` must list them in the order the window
  // asks: the open dialog first, then the save dialog.
  QString openFileName(const QString&, const QString&, const QString&) override {
    return next.takeFirst();
  }
  QString saveFileName(const QString&, const QString&, const QString&, const QString&) override {
    return next.takeFirst();
  }
};

// "新建命例库…", the last item.
class NewCollectionAnswers : public ui::UserQuestions {
 public:
  // Every confirmation is accepted.
  bool confirm(const QString&, const QString&) override { return true; }
  // Always picks the last listed item, whatever the list holds.
  int choose(const QString&, const QString&, const QStringList& items) override {
    return static_cast<int>(items.size()) - 1;
  }
  // Printing is always declined.
  bool setUpPrinter(QPrinter&) override { return false; }
};

// Sorts a copy of the values. With an even count this returns the upper of the two middle values;
// with the three rounds used here it returns the second smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Processor time of this program's threads, or of the programs it ran.
double processorSeconds(int who) {
  struct rusage usage {};
  getrusage(who, &usage);
  // User and system time are added together. The microsecond parts are summed before scaling, so a
  // sum above one million still comes out right.
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Births of 1920–2019 at any minute, names that differ, everything else empty.
void writeSheet(const QString& path, int rows) {
  QByteArray text;
  for (int k = 0; k < kFieldCount; ++k) {
    // The header row holds the column titles in field order, converted to UTF-8 like the rows.
    text += (k ? "," : "") + ui::toQString(ColumnTitles[k]).toUtf8();
  }
  text += "\n";
  // A fixed seed gives the same sheet on every run, so every round and run imports identical data.
  std::mt19937 random(20240601);
  char line[160];
  for (int i = 0; i < rows; ++i) {
    // Days run from 1 to 28, so every generated date exists in any month. The names 某0, 某1 and so
    // on all differ, odd rows are 男 and even rows 女, and snprintf bounds each row to the 160-byte
    // buffer.
    std::snprintf(line, sizeof line, "%s%d,%s,%04d-%02d-%02d %02d:%02d,,,,,,,,,,,,,,,,,,,,,,,\n",
                  "某", i, i % 2 ? "男" : "女", 1920 + static_cast<int>(random() % 100),
                  1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28),
                  static_cast<int>(random() % 24), static_cast<int>(random() % 60));
    text += line;
  }
  QFile file(path);
  // A short write is treated like a failed open.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

size_t recordsIn(const QString& path) {
  EdbReader reader;
  // A file that cannot be opened counts as holding no records, which then fails the row check in
  // timeImport.
  return reader.open(ui::toNativePath(path), kAccessPassword) ? reader.recordCount() : 0;
}

struct Window {
  // The window is declared last, so every port handed to it is constructed before it and destroyed
  // after it.
  Window() : window(analysis, calculator, {folder, chooser, reader, editor, messages, browser}) {
    window.setFileDialogs(names);
    window.setQuestions(answers);
    window.show();
  }
  ChartAnalysis analysis;
  TarnelCalculator calculator;
  ui::ApplicationFolder folder;
  GivenFiles chooser;
  EdbReader reader;
  EdbEditor editor;
  QuietMessages messages;
  ui::DesktopBrowser browser;
  GivenNames names;
  NewCollectionAnswers answers;
  ui::MainWindow window;
};

void timeImport(const QString& bazidb, const QDir& folder, int rows) {
  const QString sheet = folder.filePath(QStringLiteral("births.csv"));
  writeSheet(sheet, rows);
  std::vector<double> cli;
  std::vector<double> window;
  std::vector<double> cliProcessor;
  std::vector<double> windowProcessor;
  // Each round runs bazi-db first and then a newly built window. Both write to files named by the
  // round, so no round finds a collection left by another.
  for (int round = 1; round <= 3; ++round) {
    const QString byCli = folder.filePath(QStringLiteral("cli-%1.edb").arg(round));
    // RUSAGE_CHILDREN counts only children that have ended and been waited for. QProcess::execute
    // waits for its child, so the difference is this round's import alone.
    const double childrenBefore = processorSeconds(RUSAGE_CHILDREN);
    cli.push_back(secondsOf([&] {
      QProcess::execute(bazidb, {QStringLiteral("import"), QStringLiteral("--cast"), sheet, byCli});
    }));
    cliProcessor.push_back(processorSeconds(RUSAGE_CHILDREN) - childrenBefore);
    // The window is built anew in each round and destroyed at the round's end.
    Window shown;
    const QString byWindow = folder.filePath(QStringLiteral("window-%1.edb").arg(round));
    // The open dialog receives the sheet and the save dialog the new collection's path, in that
    // order.
    shown.names.next = {sheet, byWindow};
    const double selfBefore = processorSeconds(RUSAGE_SELF);
    window.push_back(secondsOf([&] {
      shown.window.collectionCommands().importSpreadsheet();
      // Pending events are handled inside the timed span, so any queued work the import left is
      // counted too.
      QCoreApplication::processEvents();
    }));
    // RUSAGE_SELF covers every thread of this process, so any worker threads of the window are
    // included.
    windowProcessor.push_back(processorSeconds(RUSAGE_SELF) - selfBefore);
    // Both files and the window's table must hold every row; otherwise the two timings would
    // measure different amounts of work.
    if (recordsIn(byCli) != static_cast<size_t>(rows) ||
        recordsIn(byWindow) != static_cast<size_t>(rows) ||
        shown.window.workspace().records.recordCount() != static_cast<size_t>(rows)) {
      throw std::runtime_error("an import did not give every row");
    }
    std::printf(
        "  round %d: bazi-db import --cast %.3f s (processor %.3f s), the window %.3f s "
        "(processor %.3f s)\n",
        round, cli.back(), cliProcessor.back(), window.back(), windowProcessor.back());
  }
  // A ratio of 1 or less means the window was no slower than the command line.
  const double ratio = median(window) / median(cli);
  std::printf(
      "import of %d rows with casting: the window %.3f s, bazi-db import --cast %.3f s "
      "(medians of 3), %.2f x   goal <= 1 x   %s\n",
      rows, median(window), median(cli), ratio, ratio <= 1.0 ? "met" : "MISSED");
}

void timeAdding(const QString& big, const QDir& folder) {
  const QString copy = folder.filePath(QStringLiteral("big-copy.edb"));
  // QFile::copy does not overwrite an existing file, so a copy left from an earlier run is removed
  // first.
  QFile::remove(copy);
  if (!QFile::copy(big, copy)) throw std::runtime_error("cannot copy " + big.toStdString());
  Window shown;
  shown.chooser.paths = {ui::toNativePath(copy)};
  // The load button asks the chooser, which returns the copy, so only the copy is loaded and
  // changed.
  bench::press(shown.window, "按钮_载入数据库");
  const size_t loaded = shown.window.workspace().records.recordCount();
  auto& count = *shown.window.findChild<ui::LiveCountLabels*>();
  bench::setRows(shown.window, bench::tenRows());
  // The live count of the ten rows is awaited before any timing starts, so the first add does not
  // pay for the initial count.
  count.waitForCount();
  std::printf("loaded %zu charts; live count of the ten rows: %s\n", loaded,
              count.text().toUtf8().constData());

  ChartRecord record;
  record[0] = ui::toGbk(QStringLiteral("新客户"));
  record[kGenderField] = ui::toGbk(QStringLiteral("女"));
  // Fields 0 and 2 are set by index and the gender and chart through their named constants; every
  // other field stays empty.
  record[2] = "2001-06-29 02:30";
  record[kChartField] = ui::toGbk(QStringLiteral("辛巳 甲午 癸亥 癸丑"));
  std::vector<double> whole;
  std::vector<double> written;
  // The same record is added ten times, so the collection grows by ten records over the loop.
  for (int i = 0; i < 10; ++i) {
    double write = 0;
    whole.push_back(secondsOf([&] {
      // The inner span times only the add. The outer span also waits until the live count's total
      // takes the new record in.
      write = secondsOf([&] { shown.window.workbench().add(0, record); });
      count.waitForTotal();
    }));
    written.push_back(write);
    // Outside both timings, the full count is allowed to finish, so the next add starts from a
    // settled label.
    count.waitForCount();
  }
  // The goal is judged on the worst of the ten adds, not the median.
  const double worst = *std::max_element(whole.begin(), whole.end());
  std::printf(
      "adding one record to %zu loaded charts, until the live count shows it: median %.1f ms, "
      "worst %.1f ms (the file's transaction and the table, index and grid: median %.1f ms)   "
      "goal <= 100 ms   %s\n",
      loaded, median(whole) * 1e3, worst * 1e3, median(written) * 1e3,
      worst <= 0.1 ? "met" : "MISSED");
  std::printf("live count after the adds: %s\n", count.text().toUtf8().constData());
  QFile::remove(copy);
}

}  // namespace

int main(int argc, char** argv) {
  // Runs offscreen unless the caller already chose a platform, so the benchmark needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir noSettings;
  // Settings are pointed at a temporary folder, so saved user settings neither shape the window
  // nor get overwritten.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, noSettings.path());
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: collection_bench BAZI_DB FOLDER [--rows N] [--big FILE.edb]\n");
    return 2;
  }
  int rows = 100000;
  QString big;
  // Options are read in pairs after the two fixed arguments. A pair with an unknown name is
  // skipped, and a final word without a value is ignored.
  for (qsizetype i = 2; i + 1 < arguments.size(); i += 2) {
    if (arguments[i] == QStringLiteral("--rows")) rows = arguments[i + 1].toInt();
    if (arguments[i] == QStringLiteral("--big")) big = arguments[i + 1];
  }
  // An exception from either timing ends the run with status 1, which is distinct from the usage
  // status 2.
  try {
    const QDir folder(arguments[1]);
    timeImport(arguments[0], folder, rows);
    if (!big.isEmpty()) timeAdding(big, folder);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "collection_bench: %s\n", e.what());
    return 1;
  }
}
