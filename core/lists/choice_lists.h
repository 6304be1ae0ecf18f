#pragma once
// The fixed lists of the condition panel, item for item: subjects (elements,
// stems, branches, ten gods, shensha), positions, counts, the information
// fields' suggestions and the reveal captions. They are the program's only
// names for these things; what relates one to another is the calculator's.
// Constant, safe for concurrent access.
//
// This header holds no Chinese literal, so it can be included by targets that
// do not compile with GBK literals; the items live in choice_lists.cpp.

#include <span>
#include <string_view>

namespace bazi {

// ShenshaList names one shensha with each item after "-".
inline constexpr int kShenshaItems = 33;

// A fixed list of GBK items; a selection is a 0-based index into `items`.
struct ChoiceList {
  std::string_view name;  // the list's name in the code, e.g. "ElementList" (ASCII)
  std::span<const std::string_view> items;

  int size() const { return static_cast<int>(items.size()); }
  bool contains(int index) const { return index >= 0 && index < size(); }
};

extern const ChoiceList ElementList, StemList, BranchList, TenGodList, ShenshaList,
    ChartPositionList, TenGodPositionList, PillarPositionList, StemPositionList, BranchPositionList,
    CountList4, CountList6, CountList7, CountList8, GenderList, EducationList, OccupationList,
    EventList;
// The captions of the reveal radio buttons, in `RevealOption` order (None excluded).
extern const ChoiceList RevealList;

// Index of the item equal to `gbkText`, or -1 when the list has no such item.
int findItem(const ChoiceList& list, std::string_view gbkText);

}  // namespace bazi
