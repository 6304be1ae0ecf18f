#pragma once
// The ports as the running program fills them, with Qt.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "ports/shell_ports.h"
#include "records/records_home.h"
#include "widgets/message_box.h"

namespace bazi::ui {

// What decides where 记录 lives for a program running from `programFolder`:
// whether the user may write there, the installed samples when the folder is
// the bin folder of an installed tree, and the user's application-data folder.
RecordsHomeFacts recordsHomeFacts(const QString& programFolder);

class ApplicationFolder : public ProgramFolder {
 public:
  std::string programFolder() override;
  // Decided once, at the first call.
  std::string recordsHome() override;
  // Makes 记录 in the user's data folder on an installed program's first
  // start, with the samples copied in. An empty text, or a one-line message.
  std::string prepareRecordsFolder();

 private:
  const RecordsHome& home();

  std::optional<RecordsHome> home_;
};

// Translates the "(description)|pattern" filter into Qt's form.
QString qtFileFilter(std::string_view filter);

class DialogFileChooser : public FileChooser {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  std::vector<std::string> chooseFiles(std::string_view filter,
                                       const std::string& initialFolder) override;

 private:
  QPointer<QWidget> owner_;
};

// The icon and title of every message of one kind.
struct MessageStyle {
  QMessageBox::Icon icon;
  QString title;
};
MessageStyle messageStyle(MessageKind kind);
// The text of a box is at least this wide, so its title is never cut.
inline constexpr int kMessageTextMinWidth = MessageBox::kMinTextWidth;

class MessageBoxes : public MessagePort {
 public:
  void setMainWindow(QWidget* window) { mainWindow_ = window; }
  void showMessage(std::string_view text, MessageKind kind, bool ownedByMainWindow) override;
  // The box showMessage runs, built but not shown: one icon and title per
  // kind ("信息：", "警告：", "错误："), wide enough for its title, and
  // showing its whole text within the screen.
  std::unique_ptr<MessageBox> makeBox(std::string_view text, MessageKind kind,
                                      bool ownedByMainWindow) const;

 private:
  QPointer<QWidget> mainWindow_;
};

class DesktopBrowser : public Browser {
 public:
  void open(const std::string& address) override;
};

}  // namespace bazi::ui
