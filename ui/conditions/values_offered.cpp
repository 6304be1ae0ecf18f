/*
 * Fills the information and timing combos with texts found in the loaded records, once per load
 * and only when one of those two pages is showing. loadEnded clears offered_ and tries, and a tab
 * change tries again. The first try made while either page is current offers the texts, and the
 * flag then blocks further offers until the next load.
 */
#include "conditions/values_offered.h"

#include <QTabWidget>

#include "conditions/info_suggestions.h"
#include "conditions/panel_binding.h"

namespace bazi::ui {
namespace {

// The most texts of the records a combo offers.
constexpr size_t kMostValuesOffered = 60;
// Tab indexes compared with currentIndex; they must match where these pages sit in the tab widget.
constexpr int kInfoPage = 5;    // "条件5—信息"
constexpr int kTimingPage = 7;  // "条件7—运程"

}  // namespace

ValuesOffered::ValuesOffered(Workbench& bench, PanelBinding& binding, QTabWidget& tabs)
    : QObject(&tabs), bench_(bench), binding_(binding), tabs_(tabs), observation_(bench, *this) {
  connect(&tabs, &QTabWidget::currentChanged, this, &ValuesOffered::offerWhenSeen);
}

void ValuesOffered::loadEnded() {
  offered_ = false;
  offerWhenSeen();
}

void ValuesOffered::offerWhenSeen() {
  const int page = tabs_.currentIndex();
  if (offered_ || (page != kInfoPage && page != kTimingPage)) return;
  offered_ = true;
  offer();
}

void ValuesOffered::offer() {
  const RecordTable& records = bench_.workspace().records;
  const auto found = [&records](InfoField field) {
    return valuesFound(records, field, kMostValuesOffered);
  };
  binding_.offerValues(InfoField::Education, found(InfoField::Education));
  // The occupation texts are found once, from Occupation1, and offered to all three occupation
  // combos. The events below work the same way from Event1.
  const std::vector<std::string> occupations = found(InfoField::Occupation1);
  for (InfoField field : {InfoField::Occupation1, InfoField::Occupation2, InfoField::Occupation3}) {
    binding_.offerValues(field, occupations);
  }
  const std::vector<std::string> events = found(InfoField::Event1);
  for (InfoField field : {InfoField::Event1, InfoField::Event2, InfoField::Event3,
                          InfoField::Event4, InfoField::Event5}) {
    binding_.offerValues(field, events);
  }
  // Group L's event combos get the words found in the records, also capped at kMostValuesOffered.
  binding_.offerEventWords(eventWordsFound(records, kMostValuesOffered));
}

}  // namespace bazi::ui
