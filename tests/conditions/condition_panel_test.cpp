// The panel model: initial state, rows, ConditionCount, setting rows by text.

#include "conditions/condition_panel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "text/gbk_codec.h"

namespace bazi {
namespace {

// Appends each item followed by "|", the last one included, so every expected string below ends in
// "|" and an empty list gives "".
std::string joined(const ChoiceList& list) {
  std::string text;
  for (std::string_view item : list.items) (text += item) += "|";
  return text;
}

// Comparing the whole joined sequence catches a missing, extra or reordered item, since rows store
// indexes into these lists. The count lists differ: the ">=" run starts at ">=0" in CountList4 and
// CountList6, at ">=1" in CountList7 and at ">=2" in CountList8.
TEST(ChoiceLists, HoldEveryItemInOrder) {
  struct Case {
    // A reference is enough because every list here is a global that outlives the array.
    const ChoiceList& list;
    std::string_view items;
  };
  const Case cases[] = {
      {ElementList, "-|不指定|金|水|木|火|土|"},
      {StemList, "-|不指定|甲|乙|丙|丁|戊|己|庚|辛|壬|癸|"},
      {BranchList, "-|不指定|子|丑|寅|卯|辰|巳|午|未|申|酉|戌|亥|"},
      {TenGodList, "-|不指定|正印|偏印|正官|偏官|正财|偏财|伤官|食神|比肩|劫财|"},
      {ShenshaList,
       "-|天乙贵人|天德贵人|月德贵人|天医|咸池|驿马|将星|华盖|童子|元辰|指背|卷舌|空亡|"
       "太极贵人|文昌贵人|国印贵人|天德合|月德合|金舆|禄神|羊刃|红艳煞|红鸾|天喜|劫煞|亡神|灾煞|"
       "孤辰|寡宿|魁罡|阴差阳错|十恶大败|天赦|"},
      {ChartPositionList, "不固定|年干|年支|月干|月支|日干|日支|时干|时支|天干|地支|"},
      {TenGodPositionList, "不固定|年干|年支|月干|月支|日支|时干|时支|天干|地支|"},
      {PillarPositionList, "不固定|年柱|月柱|日柱|时柱|"},
      {StemPositionList, "不固定|年干|月干|日干|时干|"},
      {BranchPositionList, "不固定|年支|月支|日支|时支|"},
      {CountList4, "0|1|2|3|4|非0|非1|非2|非3|非4|>=0|>=1|>=2|>=3|<=4|<=3|<=2|<=1|"},
      {CountList6,
       "0|1|2|3|4|5|6|非0|非1|非2|非3|非4|非5|非6|>=0|>=1|>=2|>=3|>=4|>=5|<=6|<=5|<=4|<=3|<=2|<="
       "1|"},
      {CountList7,
       "0|1|2|3|4|5|6|7|非0|非1|非2|非3|非4|非5|非6|非7|>=1|>=2|>=3|>=4|>=5|>=6|<=7|<=6|<=5|<=4|"
       "<=3|<=2|<=1|"},
      {CountList8,
       "0|1|2|3|4|5|6|7|8|非0|非1|非2|非3|非4|非5|非6|非7|非8|>=2|>=3|>=4|>=5|>=6|<=7|<=6|<=5|"
       "<=4|<=3|<=2|<=1|"},
      {GenderList, "-|男|女|"},
      {EducationList, "-|文盲|小学|初中|中专|大专|高中|本科|硕士|博士|博士后|"},
      {OccupationList, "-|银行|警察|职员|医生|服装|建筑|律师|"},
      {EventList, "-|结婚|离婚|生子|升职|出国|搬迁|手术|车祸|破财|丧亲|退休|"},
      {RevealList, "无限制|透干|虚浮|通根|不透|"},
      {RelationList,
       "-|天干五合|天干相冲|地支六合|地支六冲|三合|半合|拱合|三会|相刑|三刑|自刑|六害|六破|暗合|"},
      {RelationPositionList,
       "不固定|年月|年日|年时|月日|月时|日时|年月日|年月时|年日时|月日时|含年柱|含月柱|含日柱|"
       "含时柱|"},
      {RelationElementList, "-|金|木|水|火|土|"},
      {StageList, "-|长生|沐浴|冠带|临官|帝旺|衰|病|死|墓|绝|胎|养|"},
      {StageReferenceList, "日主|年干|月干|时干|本柱|"},
      {NaYinList,
       "-|海中金|炉中火|大林木|路旁土|剑锋金|山头火|涧下水|城头土|白蜡金|杨柳木|泉中水|屋上土|"
       "霹雳火|松柏木|长流水|沙中金|山下火|平地木|壁上土|金箔金|覆灯火|天河水|大驿土|钗钏金|"
       "桑柘木|大溪水|沙中土|天上火|石榴木|大海水|纳音金|纳音木|纳音水|纳音火|纳音土|"},
  };
  // The list's name goes into the failure message, so a mismatch says which list broke.
  for (const Case& c : cases) EXPECT_EQ(joined(c.list), c.items) << c.list.name;
}

// Items are stored as GBK bytes. The expectations are written as escapes so they do not depend on
// the encoding of this file's literals.
TEST(ChoiceLists, ItemsAreGbk) {
  EXPECT_EQ(ElementList.items[2], "\xBD\xF0");                               // 金
  EXPECT_EQ(gbk::toUtf8(TenGodList.items[11]), "\xE5\x8A\xAB\xE8\xB4\xA2");  // 劫财
}

// findItem gives the zero-based index or -1. For example, "日干" is at index 5 in ChartPositionList.
// TenGodPositionList has no "日干", so there "日支" moves up to index 5 and "日干" gives -1.
TEST(ChoiceLists, FindItemGivesTheIndexOrMinusOne) {
  EXPECT_EQ(findItem(ChartPositionList, "日干"), 5);
  EXPECT_EQ(findItem(TenGodPositionList, "日支"), 5);
  EXPECT_EQ(findItem(TenGodPositionList, "日干"), -1);
  EXPECT_EQ(findItem(CountList8, ">=1"), -1);
  EXPECT_EQ(findItem(CountList7, ">=0"), -1);
}

// Checks each group's letter, row count, lists and extra control. The row counts must add up to
// kRowCount.
TEST(Groups, DescribeTheirRowsAndLists) {
  struct Case {
    Group group;
    char letter;
    int rows;
    const ChoiceList& subjects;
    const ChoiceList& positions;
    const ChoiceList& counts;
    RowExtra extra;
  };
  const Case cases[] = {
      {Group::ChartElements, 'A', 5, ElementList, ChartPositionList, CountList8, RowExtra::Reveal},
      {Group::HiddenElements, 'B', 5, ElementList, PillarPositionList, CountList4,
       RowExtra::NotRevealed},
      {Group::Stems, 'C', 4, StemList, StemPositionList, CountList4, RowExtra::NoHiddenStem},
      {Group::Branches, 'D', 4, BranchList, BranchPositionList, CountList4, RowExtra::None},
      {Group::HiddenStems, 'E', 4, StemList, PillarPositionList, CountList4, RowExtra::NotRevealed},
      {Group::ChartTenGods, 'F', 7, TenGodList, TenGodPositionList, CountList7, RowExtra::Reveal},
      {Group::HiddenTenGods, 'G', 7, TenGodList, PillarPositionList, CountList4,
       RowExtra::NotRevealed},
      {Group::Shensha, 'H', 12, ShenshaList, PillarPositionList, CountList6, RowExtra::None},
      {Group::Relations, 'I', 7, RelationList, RelationPositionList, CountList6, RowExtra::Element},
      {Group::Stages, 'J', 4, StageList, BranchPositionList, CountList6, RowExtra::Reference},
      {Group::NaYin, 'K', 4, NaYinList, PillarPositionList, CountList6, RowExtra::None},
      {Group::Timing, 'L', 6, TimingTenGodList, PillarPositionList, CountList6, RowExtra::Item},
  };
  int rows = 0;
  for (const Case& c : cases) {
    const GroupInfo& info = groupInfo(c.group);
    EXPECT_EQ(info.group, c.group);
    EXPECT_EQ(info.letter, c.letter);
    EXPECT_EQ(info.rowCount, c.rows) << c.letter;
    // Lists are compared by address, so a group must refer to the shared global list, not to an
    // equal copy.
    EXPECT_EQ(&info.subjects, &c.subjects) << c.letter;
    EXPECT_EQ(&info.positions, &c.positions) << c.letter;
    EXPECT_EQ(&info.counts, &c.counts) << c.letter;
    EXPECT_EQ(info.extra, c.extra) << c.letter;
    rows += info.rowCount;
  }
  EXPECT_EQ(rows, kRowCount);
}

// A default panel has every index at 0, reveal Unrestricted, both flags off and every information
// text "-". As a result, nothing counts as a condition.
TEST(ConditionPanel, StartsWithEveryRowClear) {
  const ConditionPanel panel;
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      const ConditionRow& row = panel.row(group, k);
      EXPECT_EQ(row.subject, 0);
      EXPECT_EQ(row.position, 0);
      EXPECT_EQ(row.count, 0);
      EXPECT_EQ(row.reveal, RevealOption::Unrestricted);
      EXPECT_FALSE(row.notRevealed);
      EXPECT_FALSE(row.noHiddenStem);
      EXPECT_EQ(row.element, 0);
      EXPECT_EQ(row.reference, 0);
    }
  }
  EXPECT_FALSE(panel.yinYangSwap);
  // "-" is the unset marker for information fields, the same as the first item of GenderList and
  // the other field lists.
  for (const std::string& text : panel.infoTexts) EXPECT_EQ(text, "-");
  EXPECT_EQ(panel.conditionCount(), 0);
}

// Writes a distinct count into every row, then reads each one back through the const overload. Two
// rows sharing storage, or the two overloads disagreeing, would fail here.
TEST(ConditionPanel, EveryRowIsItsOwn) {
  ConditionPanel panel;
  int n = 0;
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) panel.row(group, k).count = ++n;
  }
  n = 0;
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      // std::as_const selects the const row() overload.
      EXPECT_EQ(std::as_const(panel).row(group, k).count, ++n);
    }
  }
}

// Rows are numbered from 1 to rowCount. Both 0 and rowCount + 1 make row() itself throw
// std::out_of_range.
TEST(ConditionPanel, RefusesRowsOutsideTheGroup) {
  ConditionPanel panel;
  EXPECT_THROW(panel.row(Group::ChartElements, 0), std::out_of_range);
  EXPECT_THROW(panel.row(Group::ChartElements, 6), std::out_of_range);
  EXPECT_THROW(panel.row(Group::Shensha, 13), std::out_of_range);
  EXPECT_NO_THROW(panel.row(Group::Shensha, 12));
}

// Only a nonzero subject counts. Reveal, flags, position, count, yinYangSwap and a blank
// information text add nothing.
TEST(ConditionCount, CountsRowsWithASubjectOnly) {
  ConditionPanel panel;
  panel.yinYangSwap = true;
  panel.infoTexts[static_cast<int>(InfoField::Event5)] = " \xA1\xA1";  // blank: not set
  panel.row(Group::ChartElements, 1).reveal = RevealOption::Revealed;
  panel.row(Group::HiddenElements, 2).notRevealed = true;
  panel.row(Group::Stems, 3).noHiddenStem = true;
  panel.row(Group::Branches, 4).position = 2;
  panel.row(Group::Shensha, 5).count = 3;
  EXPECT_EQ(panel.conditionCount(), 0);

  // "不指定" is index 1 in ElementList. Being nonzero, it counts even though it names no element.
  setRowChoice(panel, Group::ChartElements, 1, RowField::Subject, "不指定");
  EXPECT_EQ(panel.conditionCount(), 1);
  // Row 7 is the last row of group G.
  setRowChoice(panel, Group::HiddenTenGods, 7, RowField::Subject, "劫财");
  EXPECT_EQ(panel.conditionCount(), 2);
  setRowChoice(panel, Group::Shensha, 12, RowField::Subject, "空亡");  // no test, still counted
  EXPECT_EQ(panel.conditionCount(), 3);
  // "-" is index 0, so choosing it clears the subject and the count drops from 3 to 2.
  setRowChoice(panel, Group::Shensha, 12, RowField::Subject, "-");
  EXPECT_EQ(panel.conditionCount(), 2);
  setRowChoice(panel, Group::Relations, 7, RowField::Subject, "暗合");
  setRowChoice(panel, Group::Stages, 4, RowField::Subject, "养");
  setRowChoice(panel, Group::NaYin, 4, RowField::Subject, "纳音土");
  EXPECT_EQ(panel.conditionCount(), 5);
  setRowChoice(panel, Group::Relations, 1, RowField::Element, "金");  // no subject: not counted
  EXPECT_EQ(panel.conditionCount(), 5);
}

// Information fields are conditions too (each set one counts), so that the
// count label tells what a chart met and a query of them alone runs.
TEST(ConditionCount, CountsEachSetInformationField) {
  // Neither "教师" nor "银行" is in its field's list, yet both count. conditionCount does not check
  // the text against the list.
  ConditionPanel panel;
  panel.infoTexts[static_cast<int>(InfoField::Gender)] = "男";
  panel.infoTexts[static_cast<int>(InfoField::Occupation3)] = "教师";
  panel.infoTexts[static_cast<int>(InfoField::Event5)] = "银行";
  EXPECT_EQ(panel.conditionCount(), 3);
  setRowChoice(panel, Group::HiddenElements, 1, RowField::Subject, "金");
  EXPECT_EQ(panel.conditionCount(), 4);
  // With surrounding spaces, " - " still reads as unset, so the text is compared after trimming.
  panel.infoTexts[static_cast<int>(InfoField::Event5)] = " - ";
  EXPECT_EQ(panel.conditionCount(), 3);
}

// Setting subject 1 in every row of kAllGroups must reach kRowCount, so every row takes part in
// the count.
TEST(ConditionCount, ReachesAllSixtyThreeRows) {
  ConditionPanel panel;
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) panel.row(group, k).subject = 1;
  }
  EXPECT_EQ(panel.conditionCount(), kRowCount);
}

// For the numbered series, only the first and last fields are checked.
TEST(InfoFields, OfferTheirLists) {
  EXPECT_EQ(&infoFieldList(InfoField::Gender), &GenderList);
  EXPECT_EQ(&infoFieldList(InfoField::Education), &EducationList);
  for (InfoField f : {InfoField::Occupation1, InfoField::Occupation3}) {
    EXPECT_EQ(&infoFieldList(f), &OccupationList);
  }
  for (InfoField f : {InfoField::Event1, InfoField::Event5}) {
    EXPECT_EQ(&infoFieldList(f), &EventList);
  }
}

// setRowChoice finds the text in the list the group uses for that field and stores its index. For
// example, "食神" is index 9 in TenGodList and "日支" is 5 in TenGodPositionList. In CountList7, "0"
// to "7" fill 0-7 and "非0" to "非7" fill 8-15, so ">=1" is 16. "通根" is 3 in RevealList, which maps
// to Rooted.
TEST(SetRowChoice, SetsTheIndexOfTheText) {
  ConditionPanel panel;
  setRowChoice(panel, Group::ChartTenGods, 3, RowField::Subject, "食神");
  setRowChoice(panel, Group::ChartTenGods, 3, RowField::Position, "日支");
  setRowChoice(panel, Group::ChartTenGods, 3, RowField::Count, ">=1");
  setRowChoice(panel, Group::ChartTenGods, 3, RowField::Reveal, "通根");
  const ConditionRow& row = panel.row(Group::ChartTenGods, 3);
  EXPECT_EQ(row.subject, 9);
  EXPECT_EQ(row.position, 5);
  EXPECT_EQ(row.count, 16);
  EXPECT_EQ(row.reveal, RevealOption::Rooted);
  // "水" is index 3 in RelationElementList, whose order differs from ElementList's. "本柱" is 4 in
  // StageReferenceList.
  setRowChoice(panel, Group::Relations, 2, RowField::Element, "水");
  setRowChoice(panel, Group::Stages, 3, RowField::Reference, "本柱");
  EXPECT_EQ(panel.row(Group::Relations, 2).element, 3);
  EXPECT_EQ(panel.row(Group::Stages, 3).reference, 4);
  // setRowFlag names the check box by its field name as a string.
  setRowFlag(panel, Group::Stems, 2, "noHiddenStem", true);
  setRowFlag(panel, Group::HiddenTenGods, 1, "notRevealed", true);
  EXPECT_TRUE(panel.row(Group::Stems, 2).noHiddenStem);
  EXPECT_TRUE(panel.row(Group::HiddenTenGods, 1).notRevealed);
}

// Runs one setRowChoice on a fresh panel and returns the ChoiceError message. It also checks that
// a rejected choice sets no condition. Returning "no error" makes the callers' find checks fail.
std::string choiceError(Group group, int k, RowField field, std::string_view text) {
  ConditionPanel panel;
  try {
    setRowChoice(panel, group, k, field, text);
  } catch (const ChoiceError& e) {
    EXPECT_EQ(panel.conditionCount(), 0);
    return e.what();
  }
  return "no error";
}

// A message names the row as letter plus number ("C2"), the field, the quoted text and the quoted
// valid items, in UTF-8. "年柱" is a PillarPositionList item, but group C uses StemPositionList.
TEST(SetRowChoice, NamesRowFieldAndTheValidItems) {
  const std::string wrongText = choiceError(Group::Stems, 2, RowField::Position, "年柱");
  EXPECT_NE(wrongText.find("row C2 position"), std::string::npos) << wrongText;
  EXPECT_NE(wrongText.find(gbk::toUtf8("\"年柱\"")), std::string::npos) << wrongText;
  EXPECT_NE(wrongText.find(gbk::toUtf8("\"不固定\", \"年干\", \"月干\", \"日干\", \"时干\"")),
            std::string::npos)
      << wrongText;

  // Through setRowChoice, a row outside the group is a ChoiceError that states the range, not the
  // std::out_of_range thrown by row().
  const std::string wrongRow = choiceError(Group::ChartElements, 6, RowField::Subject, "金");
  EXPECT_NE(wrongRow.find("group A has rows 1 to 5, not 6"), std::string::npos) << wrongRow;

  // Group B's extra is NotRevealed, so it has no reveal choice at all.
  const std::string noReveal = choiceError(Group::HiddenElements, 1, RowField::Reveal, "透干");
  EXPECT_NE(noReveal.find("row B1"), std::string::npos) << noReveal;
  EXPECT_NE(noReveal.find("no reveal"), std::string::npos) << noReveal;

  const std::string noElement = choiceError(Group::Stages, 1, RowField::Element, "金");
  EXPECT_NE(noElement.find("row J1: group J has no element"), std::string::npos) << noElement;
  const std::string noReference = choiceError(Group::Relations, 1, RowField::Reference, "日主");
  EXPECT_NE(noReference.find("row I1: group I has no reference"), std::string::npos)
      << noReference;
  EXPECT_NE(choiceError(Group::Relations, 1, RowField::Element, "-金").find("row I1 element"),
            std::string::npos);
  // Group A counts with CountList8, which has no ">=1".
  EXPECT_NE(choiceError(Group::ChartElements, 1, RowField::Count, ">=1").find("row A1 count"),
            std::string::npos);
  EXPECT_NE(choiceError(Group::Shensha, 1, RowField::Subject, "\xFF").find("row H1 subject"),
            std::string::npos);
}

// A flag is accepted only where the group's extra provides it: noHiddenStem for NoHiddenStem and
// notRevealed for NotRevealed. A row past the group's end and an unknown flag name are
// ChoiceErrors too.
TEST(SetRowFlag, RefusesBoxesTheGroupLacks) {
  ConditionPanel panel;
  EXPECT_THROW(setRowFlag(panel, Group::Stems, 1, "notRevealed", true), ChoiceError);
  EXPECT_THROW(setRowFlag(panel, Group::HiddenElements, 1, "noHiddenStem", true), ChoiceError);
  EXPECT_THROW(setRowFlag(panel, Group::Branches, 1, "notRevealed", true), ChoiceError);
  EXPECT_THROW(setRowFlag(panel, Group::HiddenElements, 6, "notRevealed", true), ChoiceError);
  try {
    setRowFlag(panel, Group::HiddenStems, 4, "hidden", true);
    // Reached only if setRowFlag returned without throwing.
    FAIL() << "no error";
  } catch (const ChoiceError& e) {
    EXPECT_NE(std::string(e.what()).find("row E4: unknown check box \"hidden\""), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace bazi
