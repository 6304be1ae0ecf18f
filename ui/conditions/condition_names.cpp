#include "conditions/condition_names.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>

#include "conditions/panel_layout.h"

namespace bazi::ui {
namespace {

// The information fields as their captions name them, in InfoField order.
const char* const kFieldCaptions[] = {"性别",      "学历",      "职业1",     "职业2",
                                      "职业3",     "流年事件1", "流年事件2", "流年事件3",
                                      "流年事件4", "流年事件5"};

QString withoutColon(QString caption) {
  if (caption.endsWith(QStringLiteral("："))) caption.chop(1);
  return caption;
}

}  // namespace

QString ConditionNames::pageTitleOf(const QWidget& control) const {
  for (int i = 0; i < tabs_.count(); ++i) {
    if (tabs_.widget(i)->isAncestorOf(&control)) return tabs_.tabText(i);
  }
  return {};
}

QString ConditionNames::groupName(Group group) const {
  const QComboBox& subject = *controls_.groups[static_cast<size_t>(group)].at(0).subject;
  const auto* box = qobject_cast<const QGroupBox*>(subject.parentWidget());
  const QString page = pageTitleOf(subject);
  return box != nullptr ? page + QLatin1Char(' ') + box->title() : page;
}

QString ConditionNames::rowName(Group group, int k) const {
  return groupName(group) + QLatin1Char(' ') + withoutColon(rowCaption(k));
}

QString ConditionNames::infoFieldName(InfoField field) const {
  const auto index = static_cast<size_t>(field);
  return pageTitleOf(*controls_.info[index]) + QLatin1Char(' ') +
         QString::fromUtf8(kFieldCaptions[index]);
}

QString panelFieldName(const std::string& fileField) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"subject", "条件"},    {"position", "位置"},    {"count", "数量"},
      {"reveal", "透干选项"}, {"notRevealed", "不透"}, {"noHiddenStem", "藏干无"},
      {"element", "五行"},    {"reference", "参照"},   {"item", "项目"},
      {"event", "事件"},      {"row", "行号"},         {"group", "分组"},
      {"rows", "条件行"},     {"info", "信息"},        {"yinYangSwap", "亥子巳午阴阳置换"},
  };
  for (const auto& [file, panel] : kNames) {
    if (fileField == file) return QString::fromUtf8(panel);
  }
  return QString::fromStdString(fileField);
}

}  // namespace bazi::ui
