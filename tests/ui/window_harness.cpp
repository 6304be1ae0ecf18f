/*
 * Supplies what window tests drive the real window with. The fakes record what the window asks for
 * (messages, file choices, questions, printing) and answer from fields a test set beforehand.
 * FaultyEditor wraps each change from the real editor so that a chosen stored row throws a
 * disk-full EditError. WindowHarness members are built in declaration order: the settings sandbox
 * first, then every port, then the MainWindow wired to them. Its helpers find controls by object
 * name and act through QTest mouse and key events, so the window's own handlers run. A missing
 * control throws, which fails the test.
 */
#include "window_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QProgressDialog>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "ports/qt_text.h"
#include "widgets/whole_text_label.h"

namespace bazi::ui::test {

// Takes a snapshot of the screen as the message arrives. It scans every widget for a visible
// QProgressDialog and notes whether any modal widget is active, so a test can tell that a message
// came over a progress dialog or under a modal dialog.
void FakeMessages::showMessage(std::string_view text, MessageKind kind, bool ownedByMainWindow) {
  bool overProgress = false;
  for (QWidget* widget : QApplication::allWidgets()) {
    if (qobject_cast<QProgressDialog*>(widget) != nullptr && widget->isVisible()) {
      overProgress = true;
    }
  }
  // The field order follows ShownMessage: text, kind, owner, over progress, then under a modal
  // dialog.
  shown.push_back({toQString(text), kind, ownedByMainWindow, overProgress,
                   QApplication::activeModalWidget() != nullptr});
}

namespace {

// A change that runs out of room at a given stored row.
class FaultyChange : public FileChange {
 public:
  // Owns the real change and passes every call to it. The only exception is the failAt-th call of
  // insertStored, counted from 1.
  FaultyChange(std::unique_ptr<FileChange> real, size_t failAt)
      : real_(std::move(real)), failAt_(failAt) {}
  // Row inserts made one at a time are not counted; only rows stored by an import are.
  int64_t insert(const RecordFields& fields, int64_t row) override {
    return real_->insert(fields, row);
  }
  int64_t insertStored(const RecordFields& utf8Fields) override {
    // Pre-increment makes the count 1-based. With failAt 2, the first stored row reaches the real
    // change and the second throws before reaching it. The third call and later ones pass again,
    // because stored_ is then past failAt.
    if (++stored_ == failAt_) throw EditError(EditProblem::DiskFull, "database or disk is full");
    return real_->insertStored(utf8Fields);
  }
  void update(int64_t row, const RecordFields& expected, const RecordFields& fields) override {
    real_->update(row, expected, fields);
  }
  void remove(int64_t row, const RecordFields& expected) override { real_->remove(row, expected); }
  void setDetails(int64_t row, const BirthDetails& details) override {
    real_->setDetails(row, details);
  }
  // Rows stored before the throw stay in the real change; what becomes of them is up to the real
  // change and its caller.
  FileVersion commit() override { return real_->commit(); }

 private:
  std::unique_ptr<FileChange> real_;
  size_t failAt_;
  size_t stored_ = 0;
};

}  // namespace

std::unique_ptr<FileChange> FaultyEditor::faulty(std::unique_ptr<FileChange> change) {
  // Zero means never, so the real change comes back unwrapped. Each begin or create gets a new
  // wrapper whose count starts at 0, so the failing row is counted within one change, not over the
  // editor's life.
  if (diskFullAtRow == 0) return change;
  return std::make_unique<FaultyChange>(std::move(change), diskFullAtRow);
}

std::unique_ptr<FileChange> FaultyEditor::begin(const std::string& path,
                                                const FileVersion& loaded) {
  return faulty(real_.begin(path, loaded));
}

std::unique_ptr<FileChange> FaultyEditor::create(const std::string& path) {
  return faulty(real_.create(path));
}

// Counts the call and keeps the filter and folder the window asked with. It answers nextChoice as
// native paths; an empty list is a cancel. nextChoice is not cleared, so later dialogs get the
// same answer.
std::vector<std::string> FakeChooser::chooseFiles(std::string_view chosenFilter,
                                                  const std::string& folder) {
  ++calls;
  filter = chosenFilter;
  initialFolder = folder;
  std::vector<std::string> paths;
  for (const QString& path : nextChoice) paths.push_back(toNativePath(path));
  return paths;
}

QString FakeFileDialogs::openFileName(const QString&, const QString& startFolder, const QString&) {
  ++calls;
  folder = startFolder;
  // Queued paths are taken one per call, in order. Once the queue is empty, every call answers
  // nextPath, and an empty string reads as a cancel.
  return queuedPaths.isEmpty() ? nextPath : queuedPaths.takeFirst();
}

QString FakeFileDialogs::saveFileName(const QString&, const QString& startFolder, const QString&,
                                      const QString&) {
  ++calls;
  folder = startFolder;
  return queuedPaths.isEmpty() ? nextPath : queuedPaths.takeFirst();
}

// Every question's text is logged, and each gets the same nextAnswer until a test changes it.
bool FakeQuestions::confirm(const QString&, const QString& text) {
  asked.append(text);
  return nextAnswer;
}

int FakeQuestions::choose(const QString&, const QString& label, const QStringList& items) {
  asked.append(label);
  choiceItems = items;
  return nextChoice;
}

bool FakeQuestions::setUpPrinter(QPrinter& printer) {
  // An empty printerFile stands for a cancelled print dialog: false, with the printer left
  // untouched. Otherwise the print goes to that file as a PDF.
  if (printerFile.isEmpty()) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(printerFile);
  return true;
}

SettingsSandbox::SettingsSandbox(KeptSettings kept) {
  // Being static, the folder is shared by every sandbox in the program. That is how a
  // FromEarlierWindow harness reads what an earlier harness's window wrote.
  static QTemporaryDir folder;  // one per test program, gone when it ends
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
  if (kept == KeptSettings::Fresh)
    QSettings(QStringLiteral("Yalvik"), QStringLiteral("bazi-query")).clear();
}

// Declaration order builds settings before anything reads QSettings, and builds window_ last,
// after every member it is handed.
WindowHarness::WindowHarness(KeptSettings kept)
    : settings(kept),
      window_(std::make_unique<MainWindow>(
          analysis, calculator, ShellPorts{folder, chooser, reader, editor, messages, browser})) {
  reader.setRollBackUnfinished(true);
  window_->setFileDialogs(dialogs);
  window_->setQuestions(questions);
  // Shown so that clicks, focus and tab rectangles act as they do on a user's screen.
  window_->show();
}

WindowHarness::~WindowHarness() = default;

QString WindowHarness::programFolder() { return QCoreApplication::applicationDirPath(); }

// Logs before throwing so the missing name shows even where the exception text does not. It never
// returns, so find can dereference after the check.
void WindowHarness::missing(const QString& name) {
  const std::string what = "no control called " + name.toStdString();
  qWarning("%s", what.c_str());
  throw std::runtime_error(what);
}

void WindowHarness::load(const QStringList& paths) {
  // Set before the click, because the chooser is asked while the click is being handled.
  chooser.nextChoice = paths;
  click(find<QAbstractButton>(QStringLiteral("按钮_载入数据库")));
}

void WindowHarness::query() {
  // The 查询 button sits on page 3, so that tab is clicked first, as a user would.
  showPage(3);
  click(find<QAbstractButton>(QStringLiteral("按钮_查询")));
}

void WindowHarness::showPage(int index) {
  QTabBar& tabs = *find<QTabWidget>(QStringLiteral("高级选择夹1")).tabBar();
  // Clicks the centre of the tab's rectangle rather than setting the index, so the tab bar's own
  // mouse handling runs.
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
}

void WindowHarness::pressKeys(QKeyCombination keys) {
  // Window-wide shortcuts fire only in the active window. The key then goes to the focused widget,
  // or to the window when nothing has focus.
  QApplication::setActiveWindow(window_.get());
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
  QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
}

bool chooseItem(QComboBox& combo, const QString& text) {
  // findText gives -1 for an absent item. A disabled combo refuses too, and in both cases nothing
  // is pressed.
  const int target = combo.findText(text);
  if (target < 0 || !combo.isEnabled()) return false;
  // Arrow keys, as a user steps through a closed drop-down list.
  while (combo.currentIndex() < target) QTest::keyClick(&combo, Qt::Key_Down);
  while (combo.currentIndex() > target) QTest::keyClick(&combo, Qt::Key_Up);
  // True only if the arrow keys actually brought the combo to the item.
  return combo.currentIndex() == target;
}

bool click(QAbstractButton& button) {
  // A disabled button gets no click, so a false return means the control refused.
  if (!button.isEnabled()) return false;
  QTest::mouseClick(&button, Qt::LeftButton);
  return true;
}

QString wholeText(const QLabel& label) {
  // A WholeTextLabel keeps its unbroken text apart from what it shows; any other label just gives
  // text().
  const auto* whole = qobject_cast<const WholeTextLabel*>(&label);
  return whole != nullptr ? whole->wholeText() : label.text();
}

void typeText(QComboBox& combo, const QString& text) {
  // The combo must be editable: Qt gives no line edit otherwise.
  QLineEdit& edit = *combo.lineEdit();
  edit.setFocus();
  // Selecting everything first makes the committed string replace the text rather than insert into
  // it.
  edit.selectAll();
  // The text arrives as one input-method commit, with no key events and no Enter, as composed
  // Chinese input does.
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QApplication::sendEvent(&edit, &typed);
}

}  // namespace bazi::ui::test

namespace bazi::ui::test {

// A press, a release, then the double-click as the platform reports it (the
// offscreen platform does not turn QTest's double-click into one).
void doubleClickRow(QTableView& grid, int row) {
  // The centre of the row's first cell, in viewport coordinates.
  const QPoint at = grid.visualRect(grid.model()->index(row, 0)).center();
  // This first click gives the press and release that come before a double-click, and selects the
  // row.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
  const QPointF global = grid.viewport()->mapToGlobal(QPointF(at));
  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
  // Sent straight to the viewport, where the view handles mouse events.
  QApplication::sendEvent(grid.viewport(), &doubleClick);
}

}  // namespace bazi::ui::test
