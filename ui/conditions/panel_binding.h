#pragma once
// Keeps the ConditionPanel model and its controls in step. Every control
// writes its selection or checked state into the model as it changes, so the
// query reads the model alone. The rules applySubjectChoice and
// applyPositionChoice run when the user picks an item in a row's subject or
// position combo, in every group (QComboBox::activated, which
// a change made by the program never emits), applyRevealChoice when the user
// clicks a reveal button; the row is then shown again from the model. A set
// row counting its subject "0" times finds the charts without it, which its
// count combo shows in red with a tooltip saying so; any other count ("非0"
// included) is shown plain.

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "conditions/condition_panel.h"
#include "conditions/panel_controls.h"

namespace bazi::ui {

// What a set row whose count is "0" finds, in a few words; empty for any
// other row. "数量为 0：只列出不含“甲”的命例".
QString zeroCountTip(const ConditionPanel& panel, Group group, int k);

class PanelBinding : public QObject {
  Q_OBJECT

 public:
  PanelBinding(ConditionPanel& panel, PanelControls controls, QObject* parent = nullptr);

  // Shows every row, the swap box and the information fields as the model holds them.
  void showModel();
  // The items of an information combo: its list, then `found` (GBK), the
  // texts the loaded records hold. What the combo shows stays.
  void offerValues(InfoField field, const std::vector<std::string>& found);
  // The items of the event combos of group L: EventList, then `found` (GBK).
  void offerEventWords(const std::vector<std::string>& found);

 private:
  void bindRow(Group group, int k);
  void bindInfoFields();
  void showRow(Group group, int k);
  // Group L: the subject combo offers the list of the row's item.
  void showSubjectList(Group group, int k);
  void markZeroCount(Group group, int k);

  ConditionPanel& panel_;
  PanelControls controls_;
};

}  // namespace bazi::ui
