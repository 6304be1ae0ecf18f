/*
 * Tests a record's birth details against 时间精度 and 资料来源: choice 0 skips a test, and choice n
 * compares with entry n-1 of that field's table.
 */
#include "conditions/detail_choices.h"

namespace bazi {

bool detailsHold(const ConditionPanel& panel, const BirthDetails* details) {
  if (!readsDetails(panel)) return true;
  if (details == nullptr) return false;
  if (panel.precision != 0 &&
      (*details)[kPrecisionDetail] != PrecisionTexts[static_cast<size_t>(panel.precision - 1)]) {
    return false;
  }
  return panel.grade == 0 ||
         (*details)[kGradeDetail] == SourceGrades[static_cast<size_t>(panel.grade - 1)].code;
}

}  // namespace bazi
