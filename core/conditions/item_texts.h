#pragma once
// The items of the groups' subject lists as std::string, made once, for the
// calculator's arguments, which are std::string. Safe for concurrent access.

#include <string>

#include "conditions/condition_panel.h"

namespace bazi {

// Item `index` of `list`, a subject list of some group. Throws
// std::out_of_range for any other list or an index outside it.
const std::string& subjectItemText(const ChoiceList& list, int index);

}  // namespace bazi
