// The rules that keep a row consistent while the panel is edited, on the model
// alone. The window tests drive the same rules through the controls.

#include "conditions/panel_rules.h"

#include <gtest/gtest.h>

#include "conditions/condition_panel.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

void choose(ConditionPanel& panel, Group group, int k, RowField field, std::string_view text) {
  setRowChoice(panel, group, k, field, text);
}

// What the user does: pick an item, then the rule of that combo runs.
void pickSubject(ConditionPanel& panel, Group group, int k, std::string_view text) {
  choose(panel, group, k, RowField::Subject, text);
  applySubjectChoice(panel, group, k);
}
void pickPosition(ConditionPanel& panel, Group group, int k, std::string_view text) {
  choose(panel, group, k, RowField::Position, text);
  applyPositionChoice(panel, group, k);
}

std::string_view itemText(const ChoiceList& list, int index) { return list.items[index]; }

TEST(NotZeroCount, SitsWhereEachCountListKeepsIt) {
  struct Case {
    Group group;
    int index;
  };
  const Case cases[] = {
      {Group::ChartElements, 9}, {Group::HiddenElements, 5}, {Group::Stems, 5},
      {Group::Branches, 5},      {Group::HiddenStems, 5},    {Group::ChartTenGods, 8},
      {Group::HiddenTenGods, 5}, {Group::Shensha, 7},        {Group::Relations, 7},
      {Group::Stages, 7},        {Group::NaYin, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(notZeroCountIndex(c.group), c.index) << groupInfo(c.group).letter;
    EXPECT_EQ(itemText(groupInfo(c.group).counts, c.index), "非0");
  }
}

TEST(SubjectRule, ClearingRowB2ResetsPositionCountAndCheckBox) {
  ConditionPanel panel;
  pickSubject(panel, Group::HiddenElements, 2, "金");
  pickPosition(panel, Group::HiddenElements, 2, "日柱");
  EXPECT_EQ(panel.row(Group::HiddenElements, 2).count, 5);
  setRowFlag(panel, Group::HiddenElements, 2, "notRevealed", true);

  pickSubject(panel, Group::HiddenElements, 2, "-");
  const ConditionRow& row = panel.row(Group::HiddenElements, 2);
  EXPECT_EQ(row.position, 0);
  EXPECT_EQ(row.count, 0);
  EXPECT_FALSE(row.notRevealed);
  EXPECT_FALSE(rowDetailsEnabled(panel, Group::HiddenElements, 2));

  pickSubject(panel, Group::HiddenElements, 2, "金");
  EXPECT_TRUE(rowDetailsEnabled(panel, Group::HiddenElements, 2));
  EXPECT_EQ(row.position, 0);
  EXPECT_EQ(row.count, 0);
  EXPECT_FALSE(row.notRevealed);
}

TEST(SubjectRule, ClearingARevealRowChecksUnrestrictedAgain) {
  for (Group group : {Group::ChartElements, Group::ChartTenGods}) {
    ConditionPanel panel;
    pickSubject(panel, group, 1, "不指定");
    setRowChoice(panel, group, 1, RowField::Reveal, "透干");
    pickSubject(panel, group, 1, "-");
    EXPECT_EQ(panel.row(group, 1).reveal, RevealOption::Unrestricted) << groupInfo(group).letter;
  }
}

TEST(SubjectRule, ClearingAStemRowUnchecksNoHiddenStem) {
  ConditionPanel panel;
  pickSubject(panel, Group::Stems, 4, "甲");
  setRowFlag(panel, Group::Stems, 4, "noHiddenStem", true);
  pickSubject(panel, Group::Stems, 4, "-");
  EXPECT_FALSE(panel.row(Group::Stems, 4).noHiddenStem);
}

TEST(SubjectRule, ChangingTheSubjectKeepsTheRowsSettings) {
  ConditionPanel panel;
  pickSubject(panel, Group::ChartElements, 3, "金");
  pickPosition(panel, Group::ChartElements, 3, "天干");
  choose(panel, Group::ChartElements, 3, RowField::Count, "3");
  setRowChoice(panel, Group::ChartElements, 3, RowField::Reveal, "通根");

  pickSubject(panel, Group::ChartElements, 3, "水");
  const ConditionRow& row = panel.row(Group::ChartElements, 3);
  EXPECT_EQ(itemText(ChartPositionList, row.position), "天干");
  EXPECT_EQ(itemText(CountList8, row.count), "3");
  EXPECT_EQ(row.reveal, RevealOption::Rooted);
}

TEST(SubjectRule, OnlyTheChosenRowChanges) {
  ConditionPanel panel;
  pickSubject(panel, Group::HiddenTenGods, 1, "正印");
  pickPosition(panel, Group::HiddenTenGods, 1, "年柱");
  pickSubject(panel, Group::HiddenTenGods, 2, "偏印");
  pickSubject(panel, Group::HiddenTenGods, 2, "-");
  EXPECT_EQ(panel.row(Group::HiddenTenGods, 1).position, 1);
  EXPECT_EQ(panel.row(Group::HiddenTenGods, 1).count, 5);
  EXPECT_TRUE(rowDetailsEnabled(panel, Group::HiddenTenGods, 1));
}

TEST(PositionRule, FixedPositionOverwritesTheCountAndFreeLeavesIt) {
  ConditionPanel panel;
  pickSubject(panel, Group::ChartTenGods, 7, "正官");
  choose(panel, Group::ChartTenGods, 7, RowField::Count, "2");
  pickPosition(panel, Group::ChartTenGods, 7, "月支");
  EXPECT_EQ(itemText(CountList7, panel.row(Group::ChartTenGods, 7).count), "非0");

  pickPosition(panel, Group::ChartTenGods, 7, "不固定");
  EXPECT_EQ(itemText(CountList7, panel.row(Group::ChartTenGods, 7).count), "非0");

  // The preset is only a preset: a count chosen afterwards stays.
  pickPosition(panel, Group::ChartTenGods, 7, "日支");
  choose(panel, Group::ChartTenGods, 7, RowField::Count, "0");
  EXPECT_EQ(panel.row(Group::ChartTenGods, 7).count, 0);
}

// 透干 puts the subject on a stem: counted "0" times the row could match
// nothing, so it presets "非0" as a position does; a count the user chose
// stays, and the options that say nothing of the count leave "0" alone.
TEST(RevealRule, RevealedPresetsACountOfZeroToNotZero) {
  struct Case {
    const char* name;
    Group group;
    std::string_view count;
    RevealOption reveal;
    std::string_view after;
  };
  const Case cases[] = {
      {"透干 on 0, group A", Group::ChartElements, "0", RevealOption::Revealed, "非0"},
      {"透干 on 0, group F", Group::ChartTenGods, "0", RevealOption::Revealed, "非0"},
      {"透干 keeps a chosen count", Group::ChartTenGods, "2", RevealOption::Revealed, "2"},
      {"虚浮 leaves 0", Group::ChartElements, "0", RevealOption::Floating, "0"},
      {"通根 leaves 0", Group::ChartTenGods, "0", RevealOption::Rooted, "0"},
      {"不透 leaves 0", Group::ChartTenGods, "0", RevealOption::NotRevealed, "0"},
  };
  for (const Case& c : cases) {
    ConditionPanel panel;
    pickSubject(panel, c.group, 2, c.group == Group::ChartElements ? "金" : "正官");
    choose(panel, c.group, 2, RowField::Count, c.count);
    panel.row(c.group, 2).reveal = c.reveal;
    applyRevealChoice(panel, c.group, 2);
    EXPECT_EQ(itemText(groupInfo(c.group).counts, panel.row(c.group, 2).count), c.after) << c.name;
  }
  // Groups without reveal buttons are not touched.
  ConditionPanel panel;
  pickSubject(panel, Group::Stems, 1, "甲");
  applyRevealChoice(panel, Group::Stems, 1);
  EXPECT_EQ(panel.row(Group::Stems, 1).count, 0);
}

TEST(Rules, HoldAShenshaRowLikeTheOthers) {
  ConditionPanel panel;
  EXPECT_FALSE(rowDetailsEnabled(panel, Group::Shensha, 10));
  pickSubject(panel, Group::Shensha, 10, "空亡");
  EXPECT_TRUE(rowDetailsEnabled(panel, Group::Shensha, 10));
  pickPosition(panel, Group::Shensha, 10, "月柱");
  EXPECT_EQ(itemText(CountList6, panel.row(Group::Shensha, 10).count), "非0");
  choose(panel, Group::Shensha, 10, RowField::Count, ">=2");
  pickSubject(panel, Group::Shensha, 10, "驿马");  // another subject keeps the settings
  EXPECT_EQ(itemText(PillarPositionList, panel.row(Group::Shensha, 10).position), "月柱");
  EXPECT_EQ(itemText(CountList6, panel.row(Group::Shensha, 10).count), ">=2");

  pickSubject(panel, Group::Shensha, 10, "-");
  EXPECT_EQ(panel.row(Group::Shensha, 10).position, 0);
  EXPECT_EQ(panel.row(Group::Shensha, 10).count, 0);
  EXPECT_FALSE(rowDetailsEnabled(panel, Group::Shensha, 10));
}

TEST(Rules, DetailsFollowTheSubjectInEveryEvaluatedGroup) {
  ConditionPanel panel;
  for (Group group : kEvaluatedGroups) {
    const int last = groupInfo(group).rowCount;
    EXPECT_FALSE(rowDetailsEnabled(panel, group, last)) << groupInfo(group).letter;
    panel.row(group, last).subject = 1;  // "不指定" sets the row too
    applySubjectChoice(panel, group, last);
    EXPECT_TRUE(rowDetailsEnabled(panel, group, last)) << groupInfo(group).letter;
  }
}

// The relation rows: the element only where the kind forms one, the
// positions of the kind's number of pillars, and everything reset when the
// row is cleared.
TEST(RelationRules, ThePositionsOfTheKindsNumberOfPillars) {
  struct Case {
    std::string_view kind;
    std::string_view position;
    bool fits;
  };
  const Case cases[] = {
      {"地支六冲", "不固定", true},  {"地支六冲", "年月", true},    {"地支六冲", "日时", true},
      {"地支六冲", "年月日", false}, {"地支六冲", "月日时", false}, {"地支六冲", "含年柱", true},
      {"天干五合", "含时柱", true},  {"三合", "年月", false},       {"三合", "日时", false},
      {"三合", "年月日", true},      {"三会", "月日时", true},      {"三刑", "含日柱", true},
      {"三刑", "不固定", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(positionFits(Group::Relations, findItem(RelationList, c.kind),
                           findItem(RelationPositionList, c.position)),
              c.fits)
        << gbk::toUtf8(c.kind) << " " << gbk::toUtf8(c.position);
  }
  EXPECT_TRUE(positionFits(Group::Stages, 3, 4));
}

TEST(RelationRules, TheElementOnlyForAKindThatFormsOne) {
  ConditionPanel panel;
  EXPECT_FALSE(elementEnabled(panel, Group::Relations, 1));
  for (std::string_view kind : {"天干五合", "地支六合", "三合", "半合", "拱合", "三会"}) {
    pickSubject(panel, Group::Relations, 1, kind);
    EXPECT_TRUE(elementEnabled(panel, Group::Relations, 1)) << gbk::toUtf8(kind);
  }
  for (std::string_view kind :
       {"天干相冲", "地支六冲", "相刑", "三刑", "自刑", "六害", "六破", "暗合"}) {
    pickSubject(panel, Group::Relations, 1, kind);
    EXPECT_FALSE(elementEnabled(panel, Group::Relations, 1)) << gbk::toUtf8(kind);
  }
  EXPECT_FALSE(elementEnabled(panel, Group::Stages, 1));
}

TEST(RelationRules, AnotherKindDropsWhatNoLongerFits) {
  ConditionPanel panel;
  pickSubject(panel, Group::Relations, 2, "三合");
  choose(panel, Group::Relations, 2, RowField::Element, "水");
  pickPosition(panel, Group::Relations, 2, "年月日");
  EXPECT_EQ(itemText(CountList6, panel.row(Group::Relations, 2).count), "非0");
  pickSubject(panel, Group::Relations, 2, "三会");  // of three, forms an element: all kept
  const ConditionRow& row = panel.row(Group::Relations, 2);
  EXPECT_EQ(itemText(RelationPositionList, row.position), "年月日");
  EXPECT_EQ(itemText(RelationElementList, row.element), "水");
  pickSubject(panel, Group::Relations, 2, "地支六合");  // of two
  EXPECT_EQ(itemText(RelationPositionList, row.position), "不固定");
  EXPECT_EQ(itemText(RelationElementList, row.element), "水");
  EXPECT_EQ(itemText(CountList6, row.count), "非0");
  pickPosition(panel, Group::Relations, 2, "含月柱");
  pickSubject(panel, Group::Relations, 2, "地支六冲");  // forms no element
  EXPECT_EQ(itemText(RelationPositionList, row.position), "含月柱");
  EXPECT_EQ(itemText(RelationElementList, row.element), "-");
  EXPECT_TRUE(rowChoicesFit(Group::Relations, row));
}

TEST(RelationRules, ClearingResetsElementAndReference) {
  ConditionPanel panel;
  pickSubject(panel, Group::Relations, 7, "半合");
  choose(panel, Group::Relations, 7, RowField::Element, "火");
  pickSubject(panel, Group::Relations, 7, "-");
  EXPECT_EQ(panel.row(Group::Relations, 7).element, 0);
  pickSubject(panel, Group::Stages, 4, "帝旺");
  choose(panel, Group::Stages, 4, RowField::Reference, "时干");
  pickPosition(panel, Group::Stages, 4, "月支");
  pickSubject(panel, Group::Stages, 4, "-");
  const ConditionRow& stage = panel.row(Group::Stages, 4);
  EXPECT_EQ(itemText(StageReferenceList, stage.reference), "日主");
  EXPECT_EQ(stage.position, 0);
  EXPECT_EQ(stage.count, 0);
}

}  // namespace
}  // namespace bazi

namespace bazi {
namespace {

TEST(TimingRules, ASubjectPresetsTheCountAndAnItemClearsTheRowButTheEvent) {
  ConditionPanel panel;
  const int notZero = notZeroCountIndex(Group::Timing);
  choose(panel, Group::Timing, 3, RowField::Item, "流年与日支");
  setRowEvent(panel, Group::Timing, 3, "结婚");
  pickSubject(panel, Group::Timing, 3, "地支六冲");
  EXPECT_EQ(panel.row(Group::Timing, 3).count, notZero);
  EXPECT_EQ(panel.conditionCount(), 1);

  // A count chosen after the subject stays when the subject changes.
  choose(panel, Group::Timing, 3, RowField::Count, ">=2");
  pickSubject(panel, Group::Timing, 3, "地支六合");
  EXPECT_EQ(itemText(CountList6, panel.row(Group::Timing, 3).count), ">=2");

  // Another item: its list has other subjects, so the row is cleared; the
  // event keyword, typed before either, stays.
  choose(panel, Group::Timing, 3, RowField::Item, "大运天干十神");
  applyItemChoice(panel, Group::Timing, 3);
  const ConditionRow& row = panel.row(Group::Timing, 3);
  EXPECT_EQ(row.subject, 0);
  EXPECT_EQ(row.count, 0);
  EXPECT_EQ(row.event, "结婚");
  EXPECT_EQ(itemText(TimingItemList, row.item), "大运天干十神");
  EXPECT_FALSE(rowDetailsEnabled(panel, Group::Timing, 3));
  EXPECT_EQ(panel.conditionCount(), 0);

  pickSubject(panel, Group::Timing, 3, "正官");
  EXPECT_EQ(panel.row(Group::Timing, 3).count, notZero);
  pickSubject(panel, Group::Timing, 3, "-");
  EXPECT_EQ(panel.row(Group::Timing, 3).count, 0);
  EXPECT_EQ(itemText(TimingItemList, panel.row(Group::Timing, 3).item), "大运天干十神");
}

TEST(TimingRules, EachItemOffersItsSubjects) {
  struct Case {
    std::string_view item;
    const ChoiceList& subjects;
  };
  const Case cases[] = {{"流年天干十神", TimingTenGodList},
                        {"大运地支十神", TimingTenGodList},
                        {"流年天干", TimingStemList},
                        {"大运地支", TimingBranchList},
                        {"流年与日支", TimingBranchRelationList},
                        {"大运与日干", TimingStemRelationList},
                        {"日主于流年支", StageList},
                        {"日主于大运支", StageList}};
  for (const Case& c : cases) {
    ConditionPanel panel;
    choose(panel, Group::Timing, 1, RowField::Item, c.item);
    EXPECT_EQ(&subjectsOf(Group::Timing, panel.row(Group::Timing, 1)), &c.subjects)
        << gbk::toUtf8(c.item);
  }
  EXPECT_EQ(TimingItemList.size(), kTimingItems);
}

}  // namespace
}  // namespace bazi
