#include "stats/forced_features.h"

#include "analysis/chart_relations.h"
#include "conditions/info_fields.h"
#include "conditions/panel_rules.h"
#include "stats/record_features.h"

namespace bazi {
namespace {

// Position indexes of the lists the rows use.
constexpr int kDayStem = 3;                    // StemPositionList "日干"
constexpr int kMonthBranch = 2;                // BranchPositionList "月支"
constexpr int kTenGodOnStem[] = {1, 3, 6, 8};  // TenGodPositionList "年干", "月干", "时干", "天干"
constexpr int kFirstNamedSubject = 2;          // after "-" and "不指定"
constexpr int kFirstOfNamingList = 1;  // ShenshaList, RelationList, StageList: no "不指定"
constexpr int kMonthBranchStage = 2;   // BranchPositionList "月支", of group J

// True when the row's count leaves no chart with zero of its subject.
bool countAtLeastOne(const ChoiceList& counts, int index) {
  const DecodedCount count = decodeCountChoice(counts, index);
  switch (count.form) {
    case CountForm::Exactly:
    case CountForm::AtLeast:
      return count.n >= 1;
    case CountForm::NotEqual:
      return count.n == 0;
    case CountForm::AtMost:
      break;
  }
  return false;
}

bool countExactlyZero(const ChoiceList& counts, int index) {
  const DecodedCount count = decodeCountChoice(counts, index);
  return count.form == CountForm::Exactly && count.n == 0;
}

class Forced {
 public:
  explicit Forced(std::set<std::string, std::less<>>& names) : names_(names) {}

  void add(std::string_view prefix, const GroupInfo& info, const ConditionRow& row) {
    names_.insert(std::string(prefix) + std::string(info.subjects.items[row.subject]));
  }

 private:
  std::set<std::string, std::less<>>& names_;
};

void addRowFeatures(Group group, const ConditionRow& row, Forced& forced) {
  const GroupInfo& info = groupInfo(group);
  const int firstNamed = offersAnySubject(group) ? kFirstNamedSubject : kFirstOfNamingList;
  if (row.subject < firstNamed || !info.subjects.contains(row.subject) ||
      !info.positions.contains(row.position) || !info.counts.contains(row.count)) {
    return;
  }
  switch (group) {
    case Group::ChartElements:
      if (row.position == 0 && countExactlyZero(info.counts, row.count)) {
        forced.add("缺:", info, row);
      }
      break;
    case Group::Stems:
      if (row.position == kDayStem) forced.add("日主:", info, row);
      break;
    case Group::Branches:
      if (row.position == kMonthBranch) forced.add("月令:", info, row);
      break;
    case Group::ChartTenGods:
      for (int onStem : kTenGodOnStem) {
        if (row.position == onStem) forced.add("透:", info, row);
      }
      if (row.reveal == RevealOption::Revealed) forced.add("透:", info, row);
      if (row.reveal == RevealOption::Rooted) forced.add("藏:", info, row);
      break;
    case Group::HiddenTenGods:
      if (row.position != 0 || countAtLeastOne(info.counts, row.count)) {
        forced.add("藏:", info, row);
      }
      break;
    case Group::Shensha:
      if (row.position != 0 || countAtLeastOne(info.counts, row.count)) {
        forced.add("神煞:", info, row);
      }
      break;
    case Group::Relations:
      // A kind with an element is still the kind.
      if (row.position != 0 || countAtLeastOne(info.counts, row.count)) {
        forced.add("关系:", info, row);
      }
      break;
    case Group::Stages:
      if (row.reference == kDayStemReference && row.position == kMonthBranchStage) {
        forced.add("月令:", info, row);
      }
      break;
    case Group::HiddenElements:
    case Group::HiddenStems:
    case Group::NaYin:
    case Group::Timing:  // its events are compared apart, keyword by keyword
      break;             // no feature of the statistics is about them
  }
}

void addInfoFeature(const ConditionPanel& panel, InfoField field, RecordFamily family,
                    std::set<std::string, std::less<>>& names) {
  const std::string& text = panel.infoTexts[static_cast<size_t>(field)];
  if (!infoFieldSet(text)) return;
  names.insert(std::string(recordFamilyPrefix(family)) + std::string(trimBlanks(text)));
}

// A chart has one feature of such a family: one forced present forces the
// others absent.
void addOthersOfOne(std::string_view prefix, const ChoiceList& list, int firstNamed,
                    ForcedFeatures& forced) {
  bool onePresent = false;
  for (int i = firstNamed; i < list.size(); ++i) {
    onePresent =
        onePresent || forced.present.contains(std::string(prefix) + std::string(list.items[i]));
  }
  if (!onePresent) return;
  for (int i = firstNamed; i < list.size(); ++i) {
    std::string name = std::string(prefix) + std::string(list.items[i]);
    if (!forced.present.contains(name)) forced.absent.insert(std::move(name));
  }
}

}  // namespace

ForcedFeatures forcedFeatures(const ConditionPanel& panel) {
  ForcedFeatures forced;
  Forced rows(forced.present);
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      addRowFeatures(group, panel.row(group, k), rows);
    }
  }
  addInfoFeature(panel, InfoField::Gender, kSexFamily, forced.present);
  addInfoFeature(panel, InfoField::Education, kEducationFamily, forced.present);
  addOthersOfOne("日主:", StemList, kFirstNamedSubject, forced);
  addOthersOfOne("月令:", BranchList, kFirstNamedSubject, forced);
  addOthersOfOne("月令:", StageList, kFirstOfNamingList, forced);
  return forced;
}

}  // namespace bazi
