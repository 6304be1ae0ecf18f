#include "panel_snapshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QWidget>

namespace bazi::ui::test {

QMap<QString, QString> panelSnapshot(QWidget& window) {
  QMap<QString, QString> shown;
  for (QComboBox* combo : window.findChildren<QComboBox*>()) {
    shown[combo->objectName()] = QStringLiteral("%1 %2 %3")
                                     .arg(combo->currentIndex())
                                     .arg(combo->currentText())
                                     .arg(combo->isEnabled());
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (qobject_cast<QCheckBox*>(button) == nullptr &&
        qobject_cast<QRadioButton*>(button) == nullptr)
      continue;
    shown[button->objectName()] =
        QStringLiteral("%1 %2").arg(button->isChecked()).arg(button->isEnabled());
  }
  return shown;
}

}  // namespace bazi::ui::test
