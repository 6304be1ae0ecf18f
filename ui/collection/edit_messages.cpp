#include "collection/edit_messages.h"

namespace bazi::ui {
namespace {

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
    case EditProblem::Failed:
      break;
  }
  return QStringLiteral("无法写入文件“%1”，改动没有写入，文件保持原样。");
}

// The engine's own words help only where ours say little.
bool withReason(EditProblem problem) {
  return problem == EditProblem::Failed || problem == EditProblem::NotChartDatabase;
}

}  // namespace

QString editFailureText(const EditError& error, const QString& fileName) {
  QString text = problemText(error.problem()).arg(fileName);
  if (withReason(error.problem()) && *error.what() != '\0') {
    text += QStringLiteral("\n原因：") + QString::fromUtf8(error.what());
  }
  return text;
}

bool asksToReload(EditProblem problem) {
  return problem == EditProblem::ChangedOnDisk || problem == EditProblem::RecordChanged;
}

QString reloadQuestion() { return QStringLiteral("是否现在重新载入这些数据库？"); }

}  // namespace bazi::ui
