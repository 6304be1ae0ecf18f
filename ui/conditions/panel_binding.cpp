/*
 * Keeps the ConditionPanel model and the condition controls in step in both directions. The
 * constructor connects every row's controls, the yin-yang swap, the information fields, and the
 * hour, precision and grade combos so that each change writes straight into the panel. A user's
 * pick or click also runs the panel rules and then redraws the row from the model. showRow and
 * showModel go the other way: they set the controls from the model with signals blocked, so
 * redrawing neither writes back nor reruns the rules. The lambdas hold references into the panel's
 * rows, and these references stay good only while those rows stay where they are.
 */
#include "conditions/panel_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "conditions/panel_rules.h"
#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

// A longer list scrolls.
constexpr int kMostVisibleSuggestions = 24;

void showSelection(QComboBox& combo, int index) {
  // With signals blocked, showing a model value does not write it back through the bindings, and
  // the live count does not take it for a change.
  const QSignalBlocker quiet(combo);
  combo.setCurrentIndex(index);
}

void showChecked(QCheckBox& box, bool checked) {
  const QSignalBlocker quiet(box);
  box.setChecked(checked);
}

// The button at index i stands for RevealOption value i. Option 2 checks the third button and
// clears the other four.
void showReveal(const std::array<QRadioButton*, 5>& radios, RevealOption option) {
  for (size_t i = 0; i < radios.size(); ++i) {
    QRadioButton& radio = *radios[i];
    const QSignalBlocker quiet(radio);
    // Exclusive buttons cannot all be cleared, and None clears them all.
    radio.setAutoExclusive(false);
    radio.setChecked(static_cast<size_t>(option) == i);
    radio.setAutoExclusive(true);
  }
}

// A row's one check box means noHiddenStem in the Stems group and notRevealed in every other
// group.
bool& flagOf(ConditionRow& row, Group group) {
  return group == Group::Stems ? row.noHiddenStem : row.notRevealed;
}

// The extra combo stores into element or item according to the group's RowExtra. Any other kind
// stores into reference.
int& extraOf(ConditionRow& row, Group group) {
  switch (groupInfo(group).extra) {
    case RowExtra::Element:
      return row.element;
    case RowExtra::Item:
      return row.item;
    default:
      break;
  }
  return row.reference;
}

// The items of a typed combo: `list`, then `found`; what it shows stays.
void offerItems(QComboBox& combo, const ChoiceList& list, const std::vector<std::string>& found) {
  const QSignalBlocker quiet(combo);
  const QString shown = combo.currentText();
  combo.clear();
  combo.addItems(toQStringList(list));
  for (const std::string& text : found) combo.addItem(toQString(text));
  // The popup is never taller than its items. A list of 30 shows 24 and scrolls, while a list of 5
  // shows 5.
  combo.setMaxVisibleItems(std::min(combo.count(), kMostVisibleSuggestions));
  // The text shown before is selected again if it is among the new items. An editable combo shows
  // that text either way, so a typed word stays.
  const int index = combo.findText(shown);
  if (index >= 0) combo.setCurrentIndex(index);
  if (combo.isEditable()) combo.setEditText(shown);
}

// Items of the position combo that do not fit the row's subject are shown
// disabled, so that they cannot be picked.
void enableFittingPositions(QComboBox& combo, Group group, int subject) {
  // Only a QStandardItemModel offers per-item flags. A combo with any other model keeps all its
  // positions enabled.
  auto* items = qobject_cast<QStandardItemModel*>(combo.model());
  if (items == nullptr) return;
  for (int i = 0; i < items->rowCount(); ++i) {
    // Subject 0, no subject, enables every position.
    items->item(i)->setEnabled(subject == 0 || positionFits(group, subject, i));
  }
}

}  // namespace

// The controls are held by copy, moved in from the argument.
PanelBinding::PanelBinding(ConditionPanel& panel, PanelControls controls, QObject* parent)
    : QObject(parent), panel_(panel), controls_(std::move(controls)) {
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) bindRow(group, k);
  }
  connect(controls_.yinYangSwap, &QCheckBox::toggled, this,
          [this](bool checked) { panel_.yinYangSwap = checked; });
  bindInfoFields();
}

void PanelBinding::bindRow(Group group, int k) {
  RowControls& c = controls_.row(group, k);
  ConditionRow& row = panel_.row(group, k);

  connect(c.subject, &QComboBox::currentIndexChanged, this, [&row](int i) { row.subject = i; });
  if (c.position != nullptr) {
    connect(c.position, &QComboBox::currentIndexChanged, this, [&row](int i) { row.position = i; });
    // activated comes only from the user's choice, so the position rules never run on a
    // programmatic change. The rules may change other fields of the row, so the whole row is
    // redrawn.
    connect(c.position, &QComboBox::activated, this, [this, group, k] {
      applyPositionChoice(panel_, group, k);
      showRow(group, k);
    });
  }
  if (c.event != nullptr) {
    connect(c.event, &QComboBox::currentTextChanged, this,
            [&row](const QString& text) { row.event = toGbk(text); });
  }
  connect(c.count, &QComboBox::currentIndexChanged, this, [&row](int i) { row.count = i; });
  if (c.check != nullptr) {
    // The flag this check box writes is fixed once, at binding time, by the row's group.
    bool& flag = flagOf(row, group);
    connect(c.check, &QCheckBox::toggled, this, [&flag](bool checked) { flag = checked; });
  }
  if (c.extra != nullptr) {
    int& extra = extraOf(row, group);
    connect(c.extra, &QComboBox::currentIndexChanged, this, [&extra](int i) { extra = i; });
  }
  for (size_t option = 0; option < c.reveal.size(); ++option) {
    if (c.reveal[option] == nullptr) continue;
    // toggled fires for the button turning on and for the one turning off, and only the one
    // turning on writes its option.
    connect(c.reveal[option], &QRadioButton::toggled, this, [&row, option](bool checked) {
      if (checked) row.reveal = static_cast<RevealOption>(option);
    });
    // Clicked, unlike toggled, is the user's alone.
    connect(c.reveal[option], &QRadioButton::clicked, this, [this, group, k] {
      applyRevealChoice(panel_, group, k);
      showRow(group, k);
    });
  }

  // After the model took the change.
  for (QComboBox* combo : {c.subject, c.count}) {
    // Slots on the same signal run in the order they were connected. These come after the slots
    // that store subject and count, so markZeroCount reads the new values.
    connect(combo, &QComboBox::currentIndexChanged, this,
            [this, group, k] { markZeroCount(group, k); });
  }

  connect(c.subject, &QComboBox::activated, this, [this, group, k] {
    applySubjectChoice(panel_, group, k);
    showRow(group, k);
  });
  // Only an item combo reruns the rules. Other extras are just stored.
  if (groupInfo(group).extra == RowExtra::Item) {
    connect(c.extra, &QComboBox::activated, this, [this, group, k] {
      applyItemChoice(panel_, group, k);
      showRow(group, k);
    });
  }
}

void PanelBinding::bindInfoFields() {
  for (size_t field = 0; field < controls_.info.size(); ++field) {
    // The text, chosen or typed, reaches the model at every change, so a
    // typed keyword counts without Enter.
    connect(controls_.info[field], &QComboBox::currentTextChanged, this,
            [this, field](const QString& text) { panel_.infoTexts[field] = toGbk(text); });
  }
  connect(controls_.hour, &QComboBox::currentIndexChanged, this, [this](int i) {
    // An index outside HourList gives All. For example, -1 from an emptied combo gives All.
    panel_.hour = i >= 0 && i < HourList.size() ? static_cast<HourChoice>(i) : HourChoice::All;
  });
  connect(controls_.precision, &QComboBox::currentIndexChanged, this,
          [this](int i) { panel_.precision = PrecisionList.contains(i) ? i : 0; });
  connect(controls_.grade, &QComboBox::currentIndexChanged, this,
          [this](int i) { panel_.grade = GradeList.contains(i) ? i : 0; });
}

void PanelBinding::showRow(Group group, int k) {
  RowControls& c = controls_.row(group, k);
  const ConditionRow& row = panel_.row(group, k);
  // This one flag enables or disables the count, the check box, the reveal buttons and the
  // position together.
  const bool enabled = rowDetailsEnabled(panel_, group, k);

  // The subject list is rebuilt first, so that the subject index below is chosen from the right
  // items.
  showSubjectList(group, k);
  showSelection(*c.subject, row.subject);
  showSelection(*c.count, row.count);
  c.count->setEnabled(enabled);
  if (c.event != nullptr) {
    // Chosen first, before the item and the subject, as the row reads.
    const QSignalBlocker quiet(*c.event);
    c.event->setEditText(toQString(row.event));
  }
  if (c.check != nullptr) {
    showChecked(*c.check, group == Group::Stems ? row.noHiddenStem : row.notRevealed);
    c.check->setEnabled(enabled);
  }
  if (c.reveal[0] != nullptr) {
    showReveal(c.reveal, row.reveal);
    for (QRadioButton* radio : c.reveal) radio->setEnabled(enabled);
  }
  // An item combo stays enabled on a disabled row, because the item picks the subject list. Other
  // extras follow the row and, in Relations, elementEnabled as well.
  if (c.extra != nullptr) {
    ConditionRow& held = panel_.row(group, k);
    // extraOf needs a row it can change, hence this non-const lookup of the same row.
    showSelection(*c.extra, extraOf(held, group));
    // The item is chosen before the subject, whose list it picks.
    c.extra->setEnabled(
        groupInfo(group).extra == RowExtra::Item ||
        (enabled && (group != Group::Relations || elementEnabled(panel_, group, k))));
  }
  if (c.position != nullptr) {
    showSelection(*c.position, row.position);
    c.position->setEnabled(enabled);
    // The position's items are re-enabled for the subject just shown.
    enableFittingPositions(*c.position, group, row.subject);
  }
  // The rules may have changed the count with the combo's signals held.
  markZeroCount(group, k);
}

void PanelBinding::showSubjectList(Group group, int k) {
  // Only a group whose extra is an item has a subject list that depends on the row.
  if (groupInfo(group).extra != RowExtra::Item) return;
  QComboBox& combo = *controls_.row(group, k).subject;
  const ChoiceList& list = subjectsOf(group, panel_.row(group, k));
  // The "list" property holds the name of the list the items came from. If that name is unchanged,
  // the items are not rebuilt, and the selection survives.
  if (combo.property("list").toString() ==
      QString::fromLatin1(list.name.data(), list.name.size())) {
    return;
  }
  const QSignalBlocker quiet(combo);
  // The rebuild is done with signals blocked, so the row's subject in the model is not
  // overwritten. showRow sets the index afterwards.
  combo.clear();
  combo.addItems(toQStringList(list));
  combo.setProperty("list", QString::fromLatin1(list.name.data(), list.name.size()));
}

void PanelBinding::offerEventWords(const std::vector<std::string>& found) {
  // Every event combo of the Timing rows is offered the same words.
  for (const RowControls& row : controls_.groups[static_cast<size_t>(Group::Timing)]) {
    if (row.event != nullptr) offerItems(*row.event, EventList, found);
  }
}

void PanelBinding::offerValues(InfoField field, const std::vector<std::string>& found) {
  offerItems(*controls_.info[static_cast<size_t>(field)], infoFieldList(field), found);
}

void PanelBinding::markZeroCount(Group group, int k) {
  QComboBox& count = *controls_.row(group, k).count;
  const QString tip = zeroCountTip(panel_, group, k);
  // Starting from the parent's palette restores the normal colours when a warning is cleared.
  QPalette palette = count.parentWidget()->palette();
  if (!tip.isEmpty()) {
    // Setting both ButtonText and Text shows the warning colour whether or not the combo is
    // editable.
    const QColor warning(0xb0, 0x10, 0x10);
    palette.setColor(QPalette::ButtonText, warning);
    palette.setColor(QPalette::Text, warning);
  }
  count.setPalette(palette);
  count.setToolTip(tip);
}

QString zeroCountTip(const ConditionPanel& panel, Group group, int k) {
  const ConditionRow& row = panel.row(group, k);
  const GroupInfo& info = groupInfo(group);
  const ChoiceList& subjects = subjectsOf(group, row);
  // There is no tip when no subject is set, when the subject is outside its list, or when the
  // count index is not one of the group's counts.
  if (row.subject == 0 || !subjects.contains(row.subject) || !info.counts.contains(row.count)) {
    return {};
  }
  const DecodedCount count = decodeCountChoice(info.counts, row.count);
  // Only a count of exactly 0 warns. Forms such as "at most 0" give no tip.
  if (count.form != CountForm::Exactly || count.n != 0) return {};
  if (group == Group::Timing) return QStringLiteral("数量为 0：只列出没有这样的事件的命例");
  // Subject 1, in a group that offers any subject, gets the tip about a missing item. Every other
  // subject is named in the tip.
  if (row.subject == 1 && offersAnySubject(group)) {
    return QStringLiteral("数量为 0：列出缺少其中某一项的命例");
  }
  return QStringLiteral("数量为 0：只列出不含“%1”的命例")
      .arg(toQString(subjects.items[static_cast<size_t>(row.subject)]));
}

void PanelBinding::showModel() {
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      showRow(group, k);
      markZeroCount(group, k);
    }
  }
  showChecked(*controls_.yinYangSwap, panel_.yinYangSwap);
  {
    const QSignalBlocker quiet(controls_.hour);
    // The hour combo's index is the HourChoice value.
    controls_.hour->setCurrentIndex(static_cast<int>(panel_.hour));
  }
  // Precision and grade store the index itself, so the index is shown unchanged.
  for (auto [combo, index] : {std::pair{controls_.precision, panel_.precision},
                              std::pair{controls_.grade, panel_.grade}}) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
  }
  for (size_t field = 0; field < controls_.info.size(); ++field) {
    QComboBox& combo = *controls_.info[field];
    const QSignalBlocker quiet(combo);
    const QString text = toQString(panel_.infoTexts[field]);
    const int index = combo.findText(text);
    // Text not among the items is shown by an editable combo. A non-editable combo keeps its
    // earlier selection.
    if (index >= 0) combo.setCurrentIndex(index);
    if (combo.isEditable()) combo.setEditText(text);
  }
}

}  // namespace bazi::ui
