#pragma once
// The condition panel as plain data: 69 rows in groups A to L, the check box
// 亥子巳午阴阳置换 and the ten information fields. The window binds its
// controls to this model; the headless query fills it from a file.
//
// This header holds no Chinese literal, so it can be included by targets that
// do not compile with GBK literals; the list items live in lists/.
//
// A panel requires external synchronization; the group table is constant, safe for concurrent
// access.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lists/choice_lists.h"

namespace bazi {

struct ChartAnalysis;
class PillarCalculator;

// The groups of rows, in panel order; the conditions file, the window and the
// command line name them by their letters A to L.
enum class Group {
  ChartElements,   // A: elements over the eight characters ("八字")
  HiddenElements,  // B: elements among the hidden stems ("藏干")
  Stems,           // C: stems ("天干")
  Branches,        // D: branches ("地支")
  HiddenStems,     // E: stems among the hidden stems ("藏干")
  ChartTenGods,    // F: ten gods over the chart ("八字")
  HiddenTenGods,   // G: ten gods among the hidden stems ("藏干")
  Shensha,         // H: shensha ("神煞")
  Relations,       // I: relations between pillars ("关系")
  Stages,          // J: the twelve growth stages ("十二长生")
  NaYin,           // K: 纳音 ("纳音")
  Timing,          // L: the 流年 and 大运 of the record's dated events ("运程")
};
inline constexpr std::array<Group, 12> kAllGroups = {
    Group::ChartElements, Group::HiddenElements, Group::Stems,         Group::Branches,
    Group::HiddenStems,   Group::ChartTenGods,   Group::HiddenTenGods, Group::Shensha,
    Group::Relations,     Group::Stages,         Group::NaYin,         Group::Timing};
// The groups the query evaluates, in evaluation order.
inline constexpr std::array<Group, 12> kEvaluatedGroups = kAllGroups;

// The reveal options of groups A and F, in caption order
// "无限制", "透干", "虚浮", "通根", "不透"; None when no button is selected.
enum class RevealOption { Unrestricted, Revealed, Floating, Rooted, NotRevealed, None };

struct ConditionRow {
  int subject = 0;   // index into the group's subject list; 0 = not set
  int position = 0;  // index into the group's position list; 0 = 不固定
  int count = 0;     // index into the group's count list
  RevealOption reveal = RevealOption::Unrestricted;  // groups A, F
  bool notRevealed = false;                          // "不透", groups B, E, G
  bool noHiddenStem = false;                         // "藏干无", group C
  int element = 0;          // group I: index into RelationElementList; 0 = "-", any
  int reference = 0;        // group J: index into StageReferenceList; 0 = "日主"
  int item = 0;             // group L: index into TimingItemList; picks the subject list
  std::string event = "-";  // group L: the event keyword (GBK); "-" or blank: every event

  bool operator==(const ConditionRow&) const = default;
};

// ---- Groups -------------------------------------------------------------

// The extra control of a row: reveal radios (A, F), a "不透" check box (B, E, G),
// a "藏干无" check box (C), an element combo (I), a reference combo (J), an
// item combo with the event keyword (L), or none (D, H, K).
enum class RowExtra { Reveal, NotRevealed, NoHiddenStem, Element, Reference, Item, None };

struct GroupInfo {
  Group group;
  char letter;  // 'A' … 'L'
  int rowCount;
  const ChoiceList& subjects;  // group L: the first item's (see subjectsOf)
  const ChoiceList& positions;
  const ChoiceList& counts;
  RowExtra extra;
  const ChoiceList* extraChoices = nullptr;  // the list of an element, reference or item combo
};
const GroupInfo& groupInfo(Group group);
// The subject list of a row: the group's, or in group L that of the row's item.
const ChoiceList& subjectsOf(Group group, const ConditionRow& row);

inline constexpr int kRowCount = 69;

// ---- Panel --------------------------------------------------------------

// The ten combos of the page "条件5—信息", in this order; conditions on the
// record's own fields (conditions/info_fields.h).
enum class InfoField {
  Gender,
  Education,
  Occupation1,
  Occupation2,
  Occupation3,
  Event1,
  Event2,
  Event3,
  Event4,
  Event5
};
inline constexpr int kInfoFieldCount = 10;
// The list an information combo offers: GenderList, EducationList,
// OccupationList or EventList.
const ChoiceList& infoFieldList(InfoField field);

// The field 时辰 of the page "条件5—信息": which charts a query keeps by
// whether their hour is known (conditions/hour_choice.h).
enum class HourChoice {
  All,      // 全部: every chart, no condition
  Known,    // 已知: the charts of four pillars
  Unknown,  // 不详: the charts of three pillars, the hour unknown
};

class ConditionPanel {  // initial state as the panel at window creation
 public:
  // k from 1 to the group's row count; throws std::out_of_range otherwise.
  ConditionRow& row(Group group, int k);
  const ConditionRow& row(Group group, int k) const;

  bool yinYangSwap = false;  // 选择框1 ticked
  // Shown texts of the ten info combos, indexed by InfoField; "-" initially (GBK).
  std::array<std::string, kInfoFieldCount> infoTexts = {"-", "-", "-", "-", "-",
                                                        "-", "-", "-", "-", "-"};
  HourChoice hour = HourChoice::All;  // 时辰; any other choice is one condition
  // 时间精度 and 资料来源, items of PrecisionList and GradeList; 0 (全部) is
  // no condition, any other keeps the records whose birth details give it
  // (conditions/detail_choices.h).
  int precision = 0;
  int grade = 0;

  // ConditionCount: the rows of groups A to L whose subject is set, the set
  // information fields and the fields 时辰, 时间精度 and 资料来源 when not 全部.
  int conditionCount() const;

  bool operator==(const ConditionPanel&) const = default;

 private:
  std::array<ConditionRow, kRowCount> rows_{};
};

// ---- Setting rows by item text --------------------------------------------

// For the conditions file and tests. Thrown when the row does not exist, the
// group has no such field, or the text is not in the row's list; what() is a
// UTF-8 message naming group letter, row number and field and listing the
// valid items.
enum class RowField { Subject, Position, Count, Reveal, Element, Reference, Item };
class ChoiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // When the text is not in the row's list: that list, and the text (GBK).
  const ChoiceList* list = nullptr;
  std::string text;
};

void setRowChoice(ConditionPanel& panel, Group group, int k, RowField field,
                  std::string_view gbkText);
// The event keyword of a row of group L (GBK, any text); throws ChoiceError
// for a row of another group.
void setRowEvent(ConditionPanel& panel, Group group, int k, std::string_view gbkText);
// flagName is "notRevealed" (groups B, E, G) or "noHiddenStem" (group C).
void setRowFlag(ConditionPanel& panel, Group group, int k, std::string_view flagName, bool on);

// ---- Count choices --------------------------------------------------------

enum class CountForm { Exactly, NotEqual, AtLeast, AtMost };
struct CountChoice {
  const ChoiceList* list;
  int index;
};
struct DecodedCount {
  CountForm form;
  int n;
};
// Throws std::out_of_range when `index` is not an index of `list` or the list
// is not a count list.
DecodedCount decodeCountChoice(const ChoiceList& list, int index);
inline DecodedCount decodeCountChoice(CountChoice choice) {
  return decodeCountChoice(*choice.list, choice.index);
}
// Tested for every candidate of every row of every chart: kept where the
// compiler sees it.
inline bool countHolds(CountForm form, int n, int count) {
  switch (form) {
    case CountForm::Exactly:
      return count == n;
    case CountForm::NotEqual:
      return count != n;
    case CountForm::AtLeast:
      return count >= n;
    case CountForm::AtMost:
      return count <= n;
  }
  return false;
}

// ---- Row evaluation -------------------------------------------------------

// One row against the decomposed chart: positionMatches, then countMatches,
// then revealMatches (none in groups D and H), stopping at the first false. A
// row whose subject is "-" or whose selections lie outside their lists is not
// satisfied. `gender` is the record's 性别, which the shensha 元辰 depends on;
// without it a row of group H is never satisfied.
// The row is planned anew for every call; a walk over many charts plans its
// rows once (query/chart_rows.h).
bool rowSatisfied(Group group, const ConditionRow& row, const ChartAnalysis& analysis,
                  PillarCalculator& calculator);
bool rowSatisfied(Group group, const ConditionRow& row, const ChartAnalysis& analysis,
                  const std::string& gender, PillarCalculator& calculator);

}  // namespace bazi
