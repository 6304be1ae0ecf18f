#include "widgets/compact_tabs.h"

#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

namespace bazi::ui {
namespace {

// The platform's style with less room beside a tab's title.
class CompactTabStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return kCompactTabSpace;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

// The style goes with the tab bar, after it is no longer drawn.
void makeTabsCompact(QTabWidget& tabs) {
  auto* style = new CompactTabStyle;
  style->setParent(tabs.tabBar());
  tabs.tabBar()->setStyle(style);
}

}  // namespace bazi::ui
