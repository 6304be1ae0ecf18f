#pragma once
// Builds the condition groups, 选择框1 and the information fields on the
// pages that hold them, with their rows at the places the layout draws.

#include "conditions/panel_controls.h"

class QString;
class QWidget;

namespace bazi::ui {

struct ConditionPages {
  QWidget& elements;          // "条件1—五行": groups A, B
  QWidget& stemsAndBranches;  // "条件2—干支": groups C, D, E
  QWidget& tenGods;           // "条件3—十神": groups F, G and 选择框1
  QWidget& shensha;           // "条件4—神煞": group H
  QWidget& info;              // "条件5—信息"
};

PanelControls buildConditionPanel(const ConditionPages& pages);

// The caption of row k of every group, e.g. "条件二：".
QString rowCaption(int k);

}  // namespace bazi::ui
