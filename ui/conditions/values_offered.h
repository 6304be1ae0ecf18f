#pragma once
// The 学历, 职业 and 事件 the loaded records hold, offered after each combo's
// list on the pages "条件5—信息" and "条件7—运程". Counting them takes a third
// of a second over a million charts, so after a load it waits until one of
// those pages is shown.
//
// Used from the window's thread only.

#include <QObject>

#include "workbench/workbench.h"

class QTabWidget;

namespace bazi::ui {

class PanelBinding;

class ValuesOffered : public QObject, private WorkbenchObserver {
  Q_OBJECT

 public:
  ValuesOffered(Workbench& bench, PanelBinding& binding, QTabWidget& tabs);

 private:
  void loadEnded() override;
  void offerWhenSeen();
  void offer();

  const Workbench& bench_;
  PanelBinding& binding_;
  QTabWidget& tabs_;
  bool offered_ = true;  // the combos offer the loaded records' texts
  Observation observation_;
};

}  // namespace bazi::ui
