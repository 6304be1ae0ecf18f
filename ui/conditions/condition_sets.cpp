/*
 * Saves the whole condition panel to a JSON conditions file, opens one back into the panel, and
 * turns a ConditionFileError into a sentence that names the row and field the way the pages show
 * them. Saving asks the dialog for a path, serializes the panel with writeConditions and writes
 * the text through QSaveFile. Opening reads the chosen file and assigns the panel only when
 * readConditions returns. Both commands report any failure as one error message and then return an
 * empty path or false.
 */
#include "conditions/condition_sets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/dialog_places.h"
#include "conditions/condition_file.h"
#include "ports/qt_text.h"
#include "records/load.h"

namespace bazi::ui {
namespace {

// A conditions file is a few kilobytes; anything far larger is no such file.
constexpr qint64 kLargestFile = 1 << 20;

QString filter() { return QStringLiteral("条件文件 (*.json)"); }

void showError(MessagePort& messages, const QString& text) {
  messages.showMessage(toGbk(text), MessageKind::Error, true);
}

// A name typed without a suffix gets ".json", so "条件" becomes "条件.json", while "a.txt" keeps its
// own suffix.
QString withJsonSuffix(const QString& path) {
  return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".json") : path;
}

QString quotedItems(const ChoiceList& list) {
  QStringList items;
  // Each item gets Chinese quotes and the items are joined with 、, so the items 甲 and 乙 give
  // “甲”、“乙”.
  for (std::string_view item : list.items) items << QStringLiteral("“%1”").arg(toQString(item));
  return items.join(QStringLiteral("、"));
}

bool writeFile(const QString& path, const std::string& text) {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an earlier file at that path as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.data(), static_cast<qint64>(text.size()));
  // commit also fails if any write before it failed, so its result covers the whole write.
  return file.commit();
}

}  // namespace

QString conditionsFolder(ProgramFolder& folder) {
  // Beside 记录, wherever it lives: an installed program keeps it in the user's data folder.
  QDir records(fromNativePath(recordsFolder(folder.recordsHome())));
  // The relative "../条件" is resolved against the records folder and then cleaned, so a records
  // folder D/记录 gives D/条件.
  return QDir::cleanPath(records.absoluteFilePath(QStringLiteral("../条件")));
}

QString conditionFileMistake(const ConditionFileError& e, const ConditionNames& names) {
  // A mistake outside any group has no place. A row number above 0 names the row, for example
  // "条件2—干支 天干 条件一". Row 0 names only the group.
  const QString where = !e.inGroup  ? QString()
                        : e.row > 0 ? names.rowName(e.group, e.row)
                                    : names.groupName(e.group);
  // The file's field name is given in the panel's words inside 「」, so "count" reads 「数量」.
  const QString field = QStringLiteral("「%1」").arg(panelFieldName(e.field));
  const QString value = QString::fromUtf8(e.value);
  switch (e.mistake) {
    case ConditionMistake::NotJson:
      return QStringLiteral("文件不是有效的 JSON。");
    case ConditionMistake::WrongShape:
      // With no field named, the whole file has the wrong shape. Otherwise the place and the field
      // lead the sentence.
      return e.field.empty() ? QStringLiteral("文件的结构不对。")
                             : where + field + QStringLiteral("的写法不对。");
    case ConditionMistake::UnknownField:
      return where + QStringLiteral("有不认识的项「%1」。").arg(QString::fromUtf8(e.field));
    case ConditionMistake::NoSuchGroup:
      // The valid range is given by the letters of the first and last groups in kAllGroups.
      return QStringLiteral("没有分组“%1”（分组为 %2 到 %3）。")
          .arg(value, QChar::fromLatin1(groupInfo(kAllGroups.front()).letter),
               QChar::fromLatin1(groupInfo(kAllGroups.back()).letter));
    case ConditionMistake::NoSuchRow:
      return where + QStringLiteral("没有第 %1 行。").arg(value);
    case ConditionMistake::MissingSubject:
      return where + QStringLiteral("缺少「条件」。");
    case ConditionMistake::NotAnItem:
      // The valid choices are listed only when the error carries the list the value was checked
      // against.
      return where + field + QStringLiteral("不能是“%1”").arg(value) +
             (e.list != nullptr ? QStringLiteral("，可选的有：") + quotedItems(*e.list)
                                : QString()) +
             QStringLiteral("。");
    case ConditionMistake::ChoicesWithoutSubject:
      return where + QStringLiteral("的条件是“-”，不能再设其他选项。");
    case ConditionMistake::GivenTwice:
      return where + QStringLiteral("出现了两次。");
    case ConditionMistake::TooManyKeywords:
      // `most` is the limit and `value` is the number of keywords the file holds.
      return field + QStringLiteral("最多 %1 个关键字，文件里有 %2 个。").arg(e.most).arg(value);
    case ConditionMistake::NotAGender:
      return QStringLiteral("「性别」只能是“男”或“女”，不能是“%1”。").arg(value);
    case ConditionMistake::PositionDoesNotFit:
      return where + field + QStringLiteral("“%1”与所选的关系不相配。").arg(value);
    case ConditionMistake::ElementWithoutOne:
      return where + QStringLiteral("所选的关系不成五行，「五行」不能是“%1”。").arg(value);
    // NotWritable leaves the switch and gets the general message below it.
    case ConditionMistake::NotWritable:
      break;
  }
  return where + QStringLiteral("的选择超出了可选的范围。");
}

QString saveConditionSet(const ConditionPanel& panel, FileDialogs& dialogs, MessagePort& messages,
                         const QString& defaultFolder, const ConditionNames& names) {
  QDir().mkpath(defaultFolder);  // so the dialog can start in it; failing is harmless
  const QString chosen = dialogs.saveFileName(
      QStringLiteral("保存条件"),
      dialogStart(FileKind::Conditions, QStringLiteral("条件.json"), defaultFolder), filter(),
      QStringLiteral("json"));
  // A cancelled dialog writes nothing and shows no message.
  if (chosen.isEmpty()) return {};
  // This gets the name as chosen, before the .json suffix is added and before anything is written.
  rememberDialogChoice(FileKind::Conditions, chosen);
  QString path = withJsonSuffix(chosen);
  std::string text;
  // The panel is serialized only after a path is chosen, so a panel that cannot be written is
  // reported after the dialog and leaves no file.
  try {
    text = writeConditions(panel);
  } catch (const ConditionFileError& e) {
    showError(messages, QStringLiteral("条件无法保存：") + conditionFileMistake(e, names));
    return {};
  }
  if (!writeFile(path, text)) {
    showError(messages, QStringLiteral("无法写入条件文件：") + QDir::toNativeSeparators(path));
    return {};
  }
  return path;
}

bool openConditionSet(ConditionPanel& panel, FileDialogs& dialogs, MessagePort& messages,
                      const QString& defaultFolder, const ConditionNames& names,
                      QString* openedPath) {
  const QString path = dialogs.openFileName(
      QStringLiteral("打开条件"), dialogFolder(FileKind::Conditions, defaultFolder), filter());
  if (path.isEmpty()) return false;
  rememberDialogChoice(FileKind::Conditions, path);
  QFile file(path);
  // A file larger than 1 << 20 = 1,048,576 bytes gets the same message as a file that cannot be
  // opened.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
    showError(messages, QStringLiteral("无法读取条件文件：") + QDir::toNativeSeparators(path));
    return false;
  }
  const QByteArray bytes = file.readAll();
  try {
    // readConditions builds a whole new panel, which replaces the current one only if it returns.
    // When it throws, the panel keeps its old settings.
    panel = readConditions(std::string_view(bytes.constData(), bytes.size()));
  } catch (const ConditionFileError& e) {
    showError(messages,
              QStringLiteral("条件文件有误，条件未改动：") + conditionFileMistake(e, names));
    return false;
  } catch (const std::exception& e) {
    showError(messages, QStringLiteral("条件文件有误，条件未改动：") + QString::fromUtf8(e.what()));
    return false;
  }
  if (openedPath != nullptr) *openedPath = path;
  return true;
}

}  // namespace bazi::ui
