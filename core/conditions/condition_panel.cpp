#include "conditions/condition_panel.h"

#include <algorithm>
#include <string>

#include "conditions/info_fields.h"

namespace bazi {
namespace {

// Index of row 1 of `group` among all rows, groups in panel order.
int firstRowOf(Group group) {
  int first = 0;
  for (Group g : kAllGroups) {
    if (g == group) return first;
    first += groupInfo(g).rowCount;
  }
  throw std::out_of_range("no such condition group");
}

int rowIndex(Group group, int k) {
  const GroupInfo& info = groupInfo(group);
  if (k < 1 || k > info.rowCount) {
    throw std::out_of_range("group " + std::string(1, info.letter) + " has rows 1 to " +
                            std::to_string(info.rowCount) + ", not " + std::to_string(k));
  }
  return firstRowOf(group) + k - 1;
}

}  // namespace

const ChoiceList& infoFieldList(InfoField field) {
  switch (field) {
    case InfoField::Gender:
      return GenderList;
    case InfoField::Education:
      return EducationList;
    case InfoField::Occupation1:
    case InfoField::Occupation2:
    case InfoField::Occupation3:
      return OccupationList;
    default:
      return EventList;
  }
}

ConditionRow& ConditionPanel::row(Group group, int k) { return rows_[rowIndex(group, k)]; }

const ConditionRow& ConditionPanel::row(Group group, int k) const {
  return rows_[rowIndex(group, k)];
}

// Each set information field counts as well: it is a condition the query
// tests like a row, so the count label tells how many conditions a chart met,
// and a query with information fields alone runs.
int ConditionPanel::conditionCount() const {
  const auto rows = std::count_if(rows_.begin(), rows_.end(),
                                  [](const ConditionRow& r) { return r.subject != 0; });
  return static_cast<int>(rows) + setInfoFieldCount(*this) + (hour != HourChoice::All ? 1 : 0) +
         (precision != 0 ? 1 : 0) + (grade != 0 ? 1 : 0);
}

}  // namespace bazi
