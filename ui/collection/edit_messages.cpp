/*
 * Turns an EditError into the message the window shows. editFailureText gives a whole sentence of
 * its own to the two causes after which the file is not simply as it was, and otherwise takes the
 * problem's sentence with the file name put in for %1, adding a line of cause when causeText has
 * one. systemErrorText and engineErrorText put the numbers that come with System and Engine causes
 * into words, and asksToReload picks out the two problems where the file changed after it was
 * loaded.
 */
#include "collection/edit_messages.h"

#include <sqlite3.h>

#include <cerrno>

namespace bazi::ui {
namespace {

// Each sentence holds %1 for the file name; Failed, and any value without a case, falls to the
// general sentence after the switch.
QString problemText(EditProblem problem) {
  switch (problem) {
    case EditProblem::NotReadWhole:
      return QStringLiteral("“%1”没有完整载入（无法读取或未读完），为免丢失其中的命例，不写入它。");
    case EditProblem::LoadedTwice:
      return QStringLiteral(
          "“%1”被载入了不止一次，为免两份命例互相覆盖，不写入它。请只载入一次后再修改。");
    case EditProblem::Missing:
      return QStringLiteral("文件“%1”已不存在（被移动或删除），改动没有写入。");
    case EditProblem::AlreadyExists:
      return QStringLiteral("文件“%1”已经存在，不会覆盖它。请另取一个名字。");
    case EditProblem::ReadOnlyFile:
      return QStringLiteral("文件“%1”是只读的，改动没有写入，文件保持原样。");
    case EditProblem::ReadOnlyFolder:
      // Adjacent literals join into one string, so the placeholder still reads %1.
      return QStringLiteral(
          "文件“%"
          "1”所在的文件夹不能写入（改动要在文件旁建立日志文件），改动没有写入，文件保持原样。");
    case EditProblem::ReadOnlyMedia:
      return QStringLiteral("文件“%1”在只读的磁盘或介质上，改动没有写入，文件保持原样。");
    case EditProblem::NotChartDatabase:
      return QStringLiteral("“%1”不是本程序的命例库文件（或密码不符），不写入它。");
    case EditProblem::InUse:
      return QStringLiteral(
          "文件“%1”正被其他程序使用（已加锁），改动没有写入，文件保持原样。请关闭那个程序后再试。");
    case EditProblem::ChangedOnDisk:
      return QStringLiteral(
          "文件“%1”在载入之后被其他程序改动过。为免覆盖那些改动，这次改动没有写入。");
    case EditProblem::RecordChanged:
      return QStringLiteral("文件“%1”中的这条命例在载入之后已被改动或删除，这次改动没有写入。");
    case EditProblem::DiskFull:
      return QStringLiteral("磁盘已满，改动没有写入，文件“%1”保持原样。请腾出空间后再试。");
    case EditProblem::LeftoverFiles:
      return QStringLiteral(
          "“%1”旁留有另一个同名文件未完成改动的日志文件，新文件放在那里会被它损坏，"
          "所以没有写入。请移走那个日志文件，或另取一个名字。");
    case EditProblem::Failed:
      break;
  }
  return QStringLiteral("无法写入文件“%1”，改动没有写入，文件保持原样。");
}

// The number is an errno value; several values share one text, and any without a case is shown
// with its code, as in 系统错误（代码 N）.
QString systemErrorText(int64_t error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
      return QStringLiteral("没有权限");
    case EROFS:
      return QStringLiteral("磁盘是只读的");
    case EIO:
      return QStringLiteral("磁盘读写出错");
    case ENOENT:
      return QStringLiteral("文件或文件夹不存在");
    case ENAMETOOLONG:
      return QStringLiteral("文件名太长");
    default:
      return QStringLiteral("系统错误（代码 %1）").arg(error);
  }
}

QString engineErrorText(int64_t code) {
  // SQLite's extended result codes carry their primary code in the low byte, so masking with 0xFF
  // sends, say, SQLITE_IOERR_READ (266) to SQLITE_IOERR (10); the default text still shows the
  // full, unmasked code.
  switch (code & 0xFF) {
    case SQLITE_IOERR:
      return QStringLiteral("磁盘读写出错");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return QStringLiteral("文件已损坏");
    case SQLITE_NOMEM:
      return QStringLiteral("内存不足");
    case SQLITE_CANTOPEN:
      return QStringLiteral("无法打开文件");
    default:
      return QStringLiteral("数据库引擎出错（代码 %1）").arg(code);
  }
}

// What the engine found, in the user's words; empty where the problem says it all.
QString causeText(const EditError& error) {
  // FewColumns puts the count it found into its text. JournalLeft and Unsynced give nothing here
  // because editFailureText answers them with sentences of their own.
  switch (error.cause()) {
    case EditCause::NotAFile:
      return QStringLiteral("它不是文件（是文件夹或设备）");
    case EditCause::NotADatabase:
      return QStringLiteral("它不是数据库文件");
    case EditCause::Damaged:
      return QStringLiteral("文件已损坏或不完整");
    case EditCause::OtherDatabase:
      return QStringLiteral("它是数据库，但不是命例库");
    case EditCause::UnknownVersion:
      return QStringLiteral("它是更新版本的命例库");
    case EditCause::NoPassword:
      return QStringLiteral("它没有密码记录");
    case EditCause::WrongPassword:
      return QStringLiteral("密码不符");
    case EditCause::FewColumns:
      return QStringLiteral("它的命例表只有 %1 列，不是 26 列").arg(error.number());
    case EditCause::Journal:
      return QStringLiteral("留下的是回滚日志（文件名后加 -journal）");
    case EditCause::Log:
      return QStringLiteral("留下的是预写日志（文件名后加 -wal 或 -shm）");
    case EditCause::System:
      return systemErrorText(error.number());
    case EditCause::Engine:
      return engineErrorText(error.number());
    case EditCause::JournalLeft:
    case EditCause::Unsynced:
    case EditCause::None:
      break;
  }
  return {};
}

}  // namespace

QString editFailureText(const EditError& error, const QString& fileName) {
  // The file could not be rolled back yet: it is not as it was, and the
  // user is told what is true.
  if (error.cause() == EditCause::JournalLeft) {
    return QStringLiteral(
               "改动没有写入，但文件“%1”还没能恢复原样：它旁边留下了这次改动的日志文件，"
               "下次载入时会撤回这次改动。")
        .arg(fileName);
  }
  if (error.cause() == EditCause::Unsynced) {
    return QStringLiteral(
               "文件“%1”已经写好，但它所在的文件夹没能同步到磁盘：如果此刻断电，它可能会丢失。")
        .arg(fileName);
  }
  QString text = problemText(error.problem()).arg(fileName);
  // The line of cause is added only when causeText has words for it.
  if (const QString cause = causeText(error); !cause.isEmpty()) {
    text += QStringLiteral("\n原因：") + cause;
  }
  return text;
}

bool asksToReload(EditProblem problem) {
  // Only these two problems mean the file moved on under the window, so a reload can help.
  return problem == EditProblem::ChangedOnDisk || problem == EditProblem::RecordChanged;
}

QString reloadQuestion() { return QStringLiteral("是否现在重新载入这些数据库？"); }

}  // namespace bazi::ui
