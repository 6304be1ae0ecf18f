#pragma once
// The names the window gives its conditions, as a user finds them on the
// pages: a row by its page, its group box and its caption ("条件2—干支 天干
// 条件一"), an information field by its page and caption ("条件5—信息
// 职业1"), and the fields of a conditions file in the panel's own words.
//
// Used from the window's thread only.

#include <QString>

#include "conditions/condition_panel.h"
#include "conditions/panel_controls.h"

class QTabWidget;
class QWidget;

namespace bazi::ui {

class ConditionNames {
 public:
  // `controls` stand on the pages of `tabs`; both outlive the names.
  ConditionNames(const QTabWidget& tabs, const PanelControls& controls)
      : tabs_(tabs), controls_(controls) {}

  QString groupName(Group group) const;       // "条件2—干支 天干"
  QString rowName(Group group, int k) const;  // "条件2—干支 天干 条件一"
  QString infoFieldName(InfoField field) const;

 private:
  QString pageTitleOf(const QWidget& control) const;

  const QTabWidget& tabs_;
  const PanelControls& controls_;
};

// A field of a conditions file as the panel calls it: "subject" is "条件",
// "count" "数量", "notRevealed" "不透", …; a name it does not know stays.
QString panelFieldName(const std::string& fileField);

}  // namespace bazi::ui
