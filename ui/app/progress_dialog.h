#pragma once
// The progress a long load, query or import shows: a window-modal dialog
// that appears only once the command has run for a while, then keeps the
// window painted and its controls out of reach until the command ends. It
// has no cancel button: the commands run to their end. A query and an import
// run as jobs of the workbench; the window waits for them (waitForJob), and
// the dialog closes before the command's outcome is told.

#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <memory>

#include "query/query_ports.h"
#include "records/load_ports.h"

class QProgressDialog;
class QWidget;

namespace bazi::ui {

class QtDelivery;

inline constexpr std::chrono::milliseconds kProgressDelay{500};

// One command's dialog, made at its first report and gone with this object.
class ProgressDialog {
 public:
  ProgressDialog(QWidget& window, QString title, std::chrono::milliseconds delay);
  ~ProgressDialog();
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  // Shows `text` and `permille` of the work done. Once the dialog is up, this
  // also lets the window handle its pending events. Reports closer together
  // than the update interval are passed over: painting the dialog for every
  // step of a query would slow the query down.
  void report(int permille, const QString& text);
  // The dialog is on the screen.
  bool shown() const;

 private:
  QProgressDialog& dialog();
  bool tooSoon();

  QWidget& window_;
  QString title_;
  std::chrono::milliseconds delay_;
  std::chrono::milliseconds updateInterval_;
  QElapsedTimer sinceUpdate_;
  std::unique_ptr<QProgressDialog> dialog_;
};

class LoadProgressDialog : public LoadProgress {
 public:
  LoadProgressDialog(QWidget& window, std::chrono::milliseconds delay);
  void progress(const LoadCount& count) override;

 private:
  ProgressDialog dialog_;
};

class QueryProgressDialog {
 public:
  QueryProgressDialog(QWidget& window, std::chrono::milliseconds delay);
  void progress(size_t done, size_t total);
  const ProgressDialog& dialog() const { return dialog_; }

 private:
  ProgressDialog dialog_;
};

// How far an import has come: the rows written against the lines of the file.
class ImportProgressDialog {
 public:
  ImportProgressDialog(QWidget& window, std::chrono::milliseconds delay, size_t lines);
  void progress(size_t rows);
  const ProgressDialog& dialog() const { return dialog_; }

 private:
  ProgressDialog dialog_;
  size_t lines_;
};

// Runs the job's deliveries on the window's thread until `finished` is true
// (its answer sets it). Until `dialog` is up nothing else runs, as when a
// command runs on the window's thread; once it is, the window's events are
// handled too: it is painted, and the dialog keeps the user's input from it.
void waitForJob(const bool& finished, QtDelivery& delivery, const ProgressDialog& dialog);

// The texts, also for tests: "正在载入… 123 条", "正在查询… 12 / 345",
// "正在导入… 123 条".
QString loadProgressText(size_t recordsRead);
QString queryProgressText(size_t done, size_t total);
QString importProgressText(size_t rows);

}  // namespace bazi::ui
