#pragma once
// The rule of the fields 时间精度 and 资料来源: whether a record is kept by how
// exact its birth time and how sure its source are, as its birth details
// say. 全部 keeps every record; any other choice only the records whose
// details give it, so a record without details is kept by 全部 alone.
//
//   if (!detailsHold(panel, collection.detailsOf(r))) continue;
//
// Functions of their arguments alone: safe for concurrent access.

#include "conditions/condition_panel.h"
#include "records/birth_details.h"

namespace bazi {

// True when the panel sets 时间精度 or 资料来源.
inline bool readsDetails(const ConditionPanel& panel) {
  return panel.precision != 0 || panel.grade != 0;
}

// `details`: the record's, null when it has none.
bool detailsHold(const ConditionPanel& panel, const BirthDetails* details);

}  // namespace bazi
