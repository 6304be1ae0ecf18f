#pragma once
// The real MainWindow with the real calculator and database engine, and fakes
// for what a test must not leave to a person: the file dialog, message boxes
// and the browser. Plus the few things a user does with controls.

#include <QComboBox>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

#include "analysis/chart_analysis.h"
#include "app/main_window.h"
#include "edb_editor.h"
#include "edb_engine.h"
#include "ports/file_dialogs.h"
#include "ports/qt_ports.h"
#include "tarnel_calculator.h"

class QAbstractButton;
class QLabel;
class QTableView;

namespace bazi::ui::test {

struct ShownMessage {
  QString text;
  MessageKind kind;
  bool ownedByMainWindow;
  bool overProgress;  // a progress dialog was on the screen when it came
  // A modal dialog was up when the message came: the user could not have
  // answered a real box under it.
  bool underModalDialog = false;
};

class FakeMessages : public MessagePort {
 public:
  void showMessage(std::string_view text, MessageKind kind, bool ownedByMainWindow) override;
  std::vector<ShownMessage> shown;
};

class FakeChooser : public FileChooser {
 public:
  std::vector<std::string> chooseFiles(std::string_view filter,
                                       const std::string& initialFolder) override;
  QStringList nextChoice;  // what the user picks next time; empty: cancel
  std::string filter;
  std::string initialFolder;
  int calls = 0;
};

class FakeBrowser : public Browser {
 public:
  void open(const std::string& address) override {
    opened.append(QUrl::fromEncoded(QByteArray::fromStdString(address)));
  }
  QList<QUrl> opened;
};

// A one-file dialog that answers with the next path a test set; empty cancels.
class FakeFileDialogs : public FileDialogs {
 public:
  QString openFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                       const QString& suffix) override;
  QString nextPath;
  QStringList queuedPaths;  // answered first, one a dialog, before nextPath
  QString folder;           // where the last dialog started
  int calls = 0;
};

// Answers the collection commands' questions as a test set them: yes or no,
// the item to choose (-1 cancels), and a PDF file as the printer (empty
// cancels the print dialog).
class FakeQuestions : public UserQuestions {
 public:
  bool confirm(const QString& caption, const QString& text) override;
  int choose(const QString& caption, const QString& label, const QStringList& items) override;
  bool setUpPrinter(QPrinter& printer) override;
  bool nextAnswer = true;
  int nextChoice = 0;
  QString printerFile;
  QStringList asked;        // every question's text, in order
  QStringList choiceItems;  // the items of the last choice
};

// The real database engine's editor, which can be told to run out of room
// at the Nth row an import stores, as a full disk would.
class FaultyEditor : public ChartFileEditor {
 public:
  std::unique_ptr<FileChange> begin(const std::string& path, const FileVersion& loaded) override;
  std::unique_ptr<FileChange> create(const std::string& path) override;
  size_t diskFullAtRow = 0;  // 0: never

 private:
  std::unique_ptr<FileChange> faulty(std::unique_ptr<FileChange> change);
  EdbEditor real_;
};

// Settings the window keeps between runs, and the logs of statistics runs in
// the user's data folder, go to a folder of this test program alone, never to
// the user's; Fresh empties them first.
enum class KeptSettings { Fresh, FromEarlierWindow };
class SettingsSandbox {
 public:
  explicit SettingsSandbox(KeptSettings kept);
};

class WindowHarness {
 public:
  explicit WindowHarness(KeptSettings kept = KeptSettings::Fresh);
  ~WindowHarness();

  MainWindow& window() { return *window_; }
  const Workspace& workspace() const { return window_->workspace(); }
  const ConditionPanel& panel() const { return window_->panel(); }
  // The matches of the last query now shown; 0 before any.
  size_t resultCount() const {
    const Results* results = window_->workbench().results();
    return results != nullptr ? results->matches.size() : 0;
  }
  // The bin folder, as the program sees it.
  QString programFolder();

  // The control called `name`. Throws, which fails the test, when there is
  // none of that kind.
  template <typename Control>
  Control& find(const QString& name) {
    auto* control = window_->findChild<Control*>(name);
    if (control == nullptr) missing(name);
    return *control;
  }

  // The user chooses `paths` in the dialog of 载入数据库, or cancels.
  void load(const QStringList& paths);
  // Presses 查询 on its page "条件3—十神".
  void query();
  // Clicks the tab of page `index`.
  void showPage(int index);
  // Presses a key combination in the window, made the active window first
  // as a user's window is (window-wide shortcuts work only there).
  void pressKeys(QKeyCombination keys);

  SettingsSandbox settings;
  ApplicationFolder folder;
  FakeChooser chooser;
  EdbReader reader;
  FaultyEditor editor;
  FakeMessages messages;
  FakeQuestions questions;
  FakeBrowser browser;
  FakeFileDialogs dialogs;
  TarnelCalculator calculator;
  ChartAnalysis analysis;

 private:
  [[noreturn]] static void missing(const QString& name);

  std::unique_ptr<MainWindow> window_;
};

// What a user does. Each returns false when the control refuses (disabled,
// no such item), so tests can tell "could not" from "did not change".
bool chooseItem(QComboBox& combo, const QString& text);
bool click(QAbstractButton& button);
// Replaces the text of an editable combo as an input method commits it, the
// way Chinese is typed; no Enter follows.
void typeText(QComboBox& combo, const QString& text);
// What a label says: its whole text, where it shows a text that did not fit
// broken into lines or elided.
QString wholeText(const QLabel& label);
// Double-clicks row `row` (0-based, as the grid shows it) of a grid.
void doubleClickRow(QTableView& grid, int row);

}  // namespace bazi::ui::test
