#include "ports/command_ports.h"

#include <QDir>
#include <QStringList>

#include "ports/qt_text.h"

namespace bazi::ui {

void TreeFileList::removeAllItems() { tree_.clear(); }

void TreeFileList::addTopLevelItem(std::string_view gbkText) {
  tree_.addTopLevelItem(new QTreeWidgetItem(QStringList{toQString(gbkText)}));
}

void HeldMessages::showMessage(std::string_view text, MessageKind kind, bool ownedByMainWindow) {
  held_.push_back({std::string(text), kind, ownedByMainWindow});
}

void HeldMessages::passOn(MessagePort& port) {
  const std::vector<Message> messages = std::move(held_);
  held_.clear();
  for (const Message& m : messages) port.showMessage(m.text, m.kind, m.ownedByMainWindow);
}

QString unreadReasonText(UnreadReason reason) {
  switch (reason) {
    case UnreadReason::Missing:
      return QStringLiteral("文件不存在");
    case UnreadReason::NotAFile:
      return QStringLiteral("不是文件（是文件夹或设备）");
    case UnreadReason::Empty:
      return QStringLiteral("是空文件");
    case UnreadReason::NotADatabase:
      return QStringLiteral("不是八字库文件");
    case UnreadReason::Damaged:
      return QStringLiteral("文件已损坏或不完整");
    case UnreadReason::InUse:
      return QStringLiteral("正被其他程序使用");
    case UnreadReason::Unfinished:
      return QStringLiteral("有程序中途停止时留下了未完成的改动，无法恢复");
    case UnreadReason::NotAChartDatabase:
      return QStringLiteral("是数据库，但不是八字库");
    case UnreadReason::UnknownVersion:
      return QStringLiteral("是更新版本的八字库，本程序无法读取");
    case UnreadReason::WrongPassword:
      return QStringLiteral("密码不符");
    case UnreadReason::StoppedEarly:
      return QStringLiteral("读到中途发现文件已损坏，只载入了前面的命例");
    case UnreadReason::Unreadable:
      break;
  }
  return QStringLiteral("无法读取");
}

void UnreadFilesWarning::filesNotRead(const std::vector<UnreadFile>& files) {
  QStringList lines{QStringLiteral("以下文件没有载入或没有全部载入：")};
  for (const UnreadFile& file : files) {
    lines.append(QDir::toNativeSeparators(fromNativePath(file.path)) + QStringLiteral("：") +
                 unreadReasonText(file.reason));
  }
  messages_.showMessage(toGbk(lines.join(QLatin1Char('\n'))), MessageKind::Warning, true);
}

void UnreadFilesWarning::filesRecovered(const std::vector<RecoveredFile>& files) {
  QStringList lines{QStringLiteral("以下文件上次有程序写到中途就停止了，载入前已把它们恢复完整：")};
  for (const RecoveredFile& file : files) {
    lines.append(QDir::toNativeSeparators(fromNativePath(file.path)) + QStringLiteral("：") +
                 (file.rolledBack ? QStringLiteral("撤回了那次没有完成的改动")
                                  : QStringLiteral("写入了那个程序已提交、留在预写日志里的改动")));
  }
  messages_.showMessage(toGbk(lines.join(QLatin1Char('\n'))), MessageKind::Notice, true);
}

}  // namespace bazi::ui
