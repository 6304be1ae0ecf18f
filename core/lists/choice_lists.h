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
// RelationList names one kind of relation with each item after "-", StageList
// one growth stage; NaYinList names the thirty 纳音 after "-", then the five
// elements of 纳音 ("纳音金" …).
inline constexpr int kRelationItems = 14;
inline constexpr int kStageItems = 12;
inline constexpr int kNaYinNames = 30;
inline constexpr int kNaYinElements = 5;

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
// The field 时辰 of the page "条件5—信息", in HourChoice order.
extern const ChoiceList HourList;
// The fields 时间精度 and 资料来源 of the same page: 全部, then the precisions
// and the grades of the birth details (records/birth_details.h), in their order.
extern const ChoiceList PrecisionList, GradeList;
// The lists of the page "条件6—关系": the kinds of relation, their positions
// (pairs, triples, "含…" a pillar) and elements; the growth stages and the
// stems they are taken of; the 纳音.
extern const ChoiceList RelationList, RelationPositionList, RelationElementList, StageList,
    StageReferenceList, NaYinList;

// The lists of the page "条件7—运程": what a row looks at in the 流年 or 大运
// of a dated event (TimingItemList), and the subjects each of those items
// takes: ten gods, stems, branches, relations with the day branch or the
// day stem, growth stages (timingSubjectsOf).
extern const ChoiceList TimingItemList, TimingTenGodList, TimingStemList, TimingBranchList,
    TimingBranchRelationList, TimingStemRelationList;
inline constexpr int kTimingItems = 14;
// The subject list of TimingItemList item `item` (StageList for 日主于…);
// TimingTenGodList for an index outside the list.
const ChoiceList& timingSubjectsOf(int item);

// Of a RelationList item: whether its instances are three pillars (三合, 三会,
// 三刑) rather than two, and whether it forms an element (天干五合, 地支六合,
// 三合, 半合, 拱合, 三会). False for "-" and any index outside the list.
bool relationOfThree(int relationItem);
bool relationFormsElement(int relationItem);
// The captions of the reveal radio buttons, in `RevealOption` order (None excluded).
extern const ChoiceList RevealList;

// Index of the item equal to `gbkText`, or -1 when the list has no such item.
int findItem(const ChoiceList& list, std::string_view gbkText);

}  // namespace bazi
