#pragma once
// Every combo, check box and radio button of the condition pages as one map
// from control name to what it shows, so two panels compare in one step.

#include <QMap>
#include <QString>

class QWidget;

namespace bazi::ui::test {

// name -> "index text enabled" for combos, "checked enabled" for buttons.
QMap<QString, QString> panelSnapshot(QWidget& window);

}  // namespace bazi::ui::test
