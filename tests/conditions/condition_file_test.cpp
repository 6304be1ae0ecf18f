#include "conditions/condition_file.h"

#include <gtest/gtest.h>

#include <string>

namespace bazi {
namespace {

// The JSON texts are UTF-8 while the literals of this file are GBK, so the
// file texts are written with u8 literals.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(ConditionFile, ReadsTheDocumentedExample) {
  const ConditionPanel panel =
      readConditions(utf8(u8R"({"yinYangSwap": true, "rows": [
        {"group": "A", "row": 1, "subject": "金", "position": "天干", "count": "3", "reveal": "透干"},
        {"group": "B", "row": 2, "subject": "水", "position": "时柱", "count": "2", "notRevealed": true},
        {"group": "C", "row": 1, "subject": "庚", "count": ">=2", "noHiddenStem": true},
        {"group": "H", "row": 12, "subject": "空亡"},
        {"group": "H", "row": 3, "subject": "元辰", "position": "日柱", "count": "非0"}]})"));
  EXPECT_TRUE(panel.yinYangSwap);
  const ConditionRow& a1 = panel.row(Group::ChartElements, 1);
  EXPECT_EQ(a1.subject, 2);
  EXPECT_EQ(a1.position, 9);
  EXPECT_EQ(a1.count, 3);
  EXPECT_EQ(a1.reveal, RevealOption::Revealed);
  const ConditionRow& b2 = panel.row(Group::HiddenElements, 2);
  EXPECT_EQ(b2.subject, 3);
  EXPECT_EQ(b2.position, 4);
  EXPECT_TRUE(b2.notRevealed);
  const ConditionRow& c1 = panel.row(Group::Stems, 1);
  EXPECT_EQ(c1.position, 0);  // left out: 不固定
  EXPECT_EQ(c1.count, 12);
  EXPECT_TRUE(c1.noHiddenStem);
  EXPECT_EQ(panel.row(Group::Shensha, 12).subject, 13);
  const ConditionRow& h3 = panel.row(Group::Shensha, 3);
  EXPECT_EQ(h3.subject, 10);
  EXPECT_EQ(h3.position, 3);
  EXPECT_EQ(h3.count, 7);
  EXPECT_EQ(panel.conditionCount(), 5);
}

TEST(ConditionFile, EmptyDocumentIsTheInitialPanel) {
  const ConditionPanel panel = readConditions("{}");
  EXPECT_FALSE(panel.yinYangSwap);
  EXPECT_EQ(panel.conditionCount(), 0);
}

TEST(ConditionFile, WriteThenReadKeepsEveryChoice) {
  ConditionPanel panel;
  panel.yinYangSwap = true;
  setRowChoice(panel, Group::ChartTenGods, 7, RowField::Subject, "伤官");
  setRowChoice(panel, Group::ChartTenGods, 7, RowField::Position, "日支");
  setRowChoice(panel, Group::ChartTenGods, 7, RowField::Count, "<=2");
  setRowChoice(panel, Group::ChartTenGods, 7, RowField::Reveal, "虚浮");
  setRowChoice(panel, Group::HiddenTenGods, 3, RowField::Subject, "不指定");
  setRowFlag(panel, Group::HiddenTenGods, 3, "notRevealed", true);
  setRowChoice(panel, Group::Shensha, 1, RowField::Subject, "华盖");
  setRowChoice(panel, Group::Shensha, 1, RowField::Position, "时柱");
  setRowChoice(panel, Group::Shensha, 1, RowField::Count, ">=5");
  const ConditionPanel back = readConditions(writeConditions(panel));
  EXPECT_EQ(writeConditions(back), writeConditions(panel));
  EXPECT_EQ(back.row(Group::Shensha, 1).position, 4);
  EXPECT_EQ(back.row(Group::Shensha, 1).count, 19);
  EXPECT_EQ(back.row(Group::ChartTenGods, 7).reveal, RevealOption::Floating);
  EXPECT_TRUE(back.row(Group::HiddenTenGods, 3).notRevealed);
  EXPECT_EQ(back.conditionCount(), 3);
}

TEST(ConditionFile, ReadsAndWritesRelationStageAndNaYinRows) {
  const std::string written = utf8(
      u8R"({"rows": [
    {"group": "I", "row": 1, "subject": "地支六冲", "position": "日时", "element": "-", "count": "非0"},
    {"group": "I", "row": 7, "subject": "三合", "position": "含日柱", "element": "水", "count": ">=2"},
    {"group": "J", "row": 1, "subject": "帝旺", "reference": "日主", "position": "月支", "count": "非0"},
    {"group": "J", "row": 4, "subject": "长生", "reference": "本柱"},
    {"group": "K", "row": 1, "subject": "纳音金", "position": "年柱", "count": "非0"}]})");
  const ConditionPanel panel = readConditions(written);
  const ConditionRow& i1 = panel.row(Group::Relations, 1);
  EXPECT_EQ(i1.subject, 4);
  EXPECT_EQ(i1.position, 6);
  EXPECT_EQ(i1.element, 0);
  EXPECT_EQ(i1.count, 7);
  const ConditionRow& i7 = panel.row(Group::Relations, 7);
  EXPECT_EQ(i7.position, 13);
  EXPECT_EQ(i7.element, 3);
  const ConditionRow& j1 = panel.row(Group::Stages, 1);
  EXPECT_EQ(j1.subject, 5);
  EXPECT_EQ(j1.reference, 0);
  EXPECT_EQ(j1.position, 2);
  EXPECT_EQ(panel.row(Group::Stages, 4).reference, 4);
  EXPECT_EQ(panel.row(Group::NaYin, 1).subject, 31);
  EXPECT_EQ(panel.conditionCount(), 5);

  const std::string again = writeConditions(panel);
  EXPECT_NE(again.find(utf8(u8"\"element\": \"水\"")), std::string::npos) << again;
  EXPECT_NE(again.find(utf8(u8"\"reference\": \"本柱\"")), std::string::npos) << again;
  EXPECT_EQ(readConditions(again), panel);
}

TEST(ConditionFile, ReadsAndWritesEventTimingRows) {
  const std::string written = utf8(
      u8R"({"rows": [
    {"group": "L", "row": 1, "event": "结婚", "item": "流年与日支", "subject": "地支六合", "count": "非0"},
    {"group": "L", "row": 6, "item": "日主于大运支", "subject": "帝旺", "count": ">=2"},
    {"group": "L", "row": 3, "subject": "正官"}]})");
  const ConditionPanel panel = readConditions(written);
  const ConditionRow& l1 = panel.row(Group::Timing, 1);
  EXPECT_EQ(l1.item, 4);
  EXPECT_EQ(l1.subject, 1);
  EXPECT_EQ(l1.event, "结婚");
  EXPECT_EQ(l1.count, 7);
  const ConditionRow& l6 = panel.row(Group::Timing, 6);
  EXPECT_EQ(l6.item, 13);
  EXPECT_EQ(l6.subject, 5);
  EXPECT_EQ(l6.event, "-");                        // every dated event
  EXPECT_EQ(panel.row(Group::Timing, 3).item, 0);  // the first item, 流年天干十神
  EXPECT_EQ(panel.row(Group::Timing, 3).subject, 8);
  EXPECT_EQ(panel.conditionCount(), 3);

  const std::string again = writeConditions(panel);
  EXPECT_NE(again.find(utf8(u8"\"event\": \"结婚\"")), std::string::npos) << again;
  EXPECT_NE(again.find(utf8(u8"\"item\": \"日主于大运支\"")), std::string::npos) << again;
  EXPECT_EQ(again.find("\"position\""), std::string::npos) << again;
  EXPECT_EQ(readConditions(again), panel);
}

TEST(ConditionFile, RefusesToWriteARelationRowThePanelWouldNotHold) {
  ConditionPanel panel;
  setRowChoice(panel, Group::Relations, 2, RowField::Subject, "六害");
  setRowChoice(panel, Group::Relations, 2, RowField::Element, "金");
  EXPECT_THROW(writeConditions(panel), ConditionFileError);
  panel.row(Group::Relations, 2).element = 0;
  setRowChoice(panel, Group::Relations, 2, RowField::Position, "年月日");
  EXPECT_THROW(writeConditions(panel), ConditionFileError);
}

std::string info(const ConditionPanel& panel, InfoField field) {
  return panel.infoTexts[static_cast<size_t>(field)];
}

TEST(ConditionFile, ReadsInformationFieldsIntoTheirCombos) {
  const ConditionPanel panel = readConditions(utf8(
      u8R"({"info": {"性别": "女", "学历": "硕士", "职业": ["医生", "教师"], "事件": ["出国"]}})"));
  EXPECT_EQ(info(panel, InfoField::Gender), "女");
  EXPECT_EQ(info(panel, InfoField::Education), "硕士");
  EXPECT_EQ(info(panel, InfoField::Occupation1), "医生");
  EXPECT_EQ(info(panel, InfoField::Occupation2), "教师");
  EXPECT_EQ(info(panel, InfoField::Occupation3), "-");
  EXPECT_EQ(info(panel, InfoField::Event1), "出国");
  EXPECT_EQ(info(panel, InfoField::Event2), "-");
  EXPECT_EQ(panel.conditionCount(), 5);
}

TEST(ConditionFile, WritesTheSetInformationFieldsAndReadsThemBack) {
  ConditionPanel panel;
  panel.infoTexts[static_cast<size_t>(InfoField::Gender)] = "男";
  panel.infoTexts[static_cast<size_t>(InfoField::Education)] = "\xA1\xA1本科 ";  // blanks dropped
  panel.infoTexts[static_cast<size_t>(InfoField::Occupation2)] = "司机";
  panel.infoTexts[static_cast<size_t>(InfoField::Occupation3)] = "  ";  // blank: not set
  panel.infoTexts[static_cast<size_t>(InfoField::Event5)] = "车祸";
  setRowChoice(panel, Group::Branches, 1, RowField::Subject, "子");
  const std::string written = writeConditions(panel);
  EXPECT_NE(written.find(utf8(u8"\"学历\": \"本科\"")), std::string::npos) << written;
  const ConditionPanel back = readConditions(written);
  EXPECT_EQ(writeConditions(back), written);
  EXPECT_EQ(info(back, InfoField::Occupation1), "司机");
  EXPECT_EQ(info(back, InfoField::Event1), "车祸");
  EXPECT_EQ(back.conditionCount(), panel.conditionCount());
  EXPECT_EQ(back.conditionCount(), 5);
}

// 时辰 is written only when it keeps some charts out; a file without it,
// as every older file, keeps every chart.
TEST(ConditionFile, TheHourFieldRoundTrips) {
  struct HourCase {
    HourChoice hour;
    const char8_t* written;  // the text of "时辰", or null for none
  };
  for (const HourCase& c :
       {HourCase{HourChoice::All, nullptr}, HourCase{HourChoice::Known, u8"\"时辰\": \"已知\""},
        HourCase{HourChoice::Unknown, u8"\"时辰\": \"不详\""}}) {
    ConditionPanel panel;
    panel.hour = c.hour;
    const std::string written = writeConditions(panel);
    if (c.written == nullptr) {
      EXPECT_EQ(written.find(utf8(u8"时辰")), std::string::npos) << written;
    } else {
      EXPECT_NE(written.find(utf8(c.written)), std::string::npos) << written;
    }
    EXPECT_EQ(readConditions(written).hour, c.hour);
    EXPECT_EQ(readConditions(written).conditionCount(), c.hour == HourChoice::All ? 0 : 1);
  }
  EXPECT_EQ(readConditions(utf8(u8R"({"info": {"时辰": "全部"}})")).hour, HourChoice::All);
  EXPECT_EQ(readConditions(utf8(u8R"({"info": {"性别": "女"}})")).hour, HourChoice::All);
}

// 时间精度 and 资料来源 likewise; a grade is written by its code and read by
// its code or its name.
TEST(ConditionFile, TheBirthDetailFieldsRoundTrip) {
  ConditionPanel panel;
  panel.precision = 2;  // 刻
  panel.grade = 1;      // AA
  const std::string written = writeConditions(panel);
  EXPECT_NE(written.find(utf8(u8"\"时间精度\": \"刻\"")), std::string::npos) << written;
  EXPECT_NE(written.find(utf8(u8"\"资料来源\": \"AA\"")), std::string::npos) << written;
  const ConditionPanel back = readConditions(written);
  EXPECT_EQ(back.precision, 2);
  EXPECT_EQ(back.grade, 1);
  EXPECT_EQ(back.conditionCount(), 2);
  EXPECT_EQ(readConditions(utf8(u8R"({"info": {"资料来源": "传记或报道"}})")).grade, 4 - 1);
  EXPECT_EQ(readConditions(utf8(u8R"({"info": {"资料来源": "dd"}})")).grade, 5);
  EXPECT_EQ(readConditions(utf8(u8R"({"info": {"资料来源": "全部", "时间精度": "全部"}})"))
                .conditionCount(),
            0);
  EXPECT_EQ(writeConditions(ConditionPanel{}).find(utf8(u8"资料来源")), std::string::npos);
}

TEST(ConditionFile, NoInformationFieldWritesNoInfo) {
  EXPECT_EQ(writeConditions(ConditionPanel{}).find("info"), std::string::npos);
}

TEST(ConditionFile, RefusesToWriteASexNeitherMaleNorFemale) {
  ConditionPanel panel;
  panel.infoTexts[static_cast<size_t>(InfoField::Gender)] = "未知";
  EXPECT_THROW(writeConditions(panel), ConditionFileError);
}

struct BadFile {
  const char* name;
  const char8_t* json;
  const char8_t* expected;  // part of the message (UTF-8)
};

class ConditionFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(ConditionFileErrors, NameWhatIsWrong) {
  try {
    readConditions(utf8(GetParam().json));
    FAIL() << "no error for " << GetParam().name;
  } catch (const ConditionFileError& e) {
    EXPECT_NE(std::string(e.what()).find(utf8(GetParam().expected)), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionFileErrors,
    ::testing::Values(
        BadFile{"malformed", u8R"({"rows": [)", u8"not valid JSON"},
        BadFile{"not an object", u8R"([1, 2])", u8"must be a JSON object"},
        BadFile{"unknown top field", u8R"({"row": []})", u8"unknown field \"row\""},
        BadFile{"unknown group", u8R"({"rows": [{"group": "Z", "row": 1, "subject": "金"}]})",
                u8"unknown group \"Z\""},
        BadFile{"row out of range", u8R"({"rows": [{"group": "C", "row": 5, "subject": "甲"}]})",
                u8"group C has rows 1 to 4, not 5"},
        BadFile{"row beyond 32 bits",
                u8R"({"rows": [{"group": "A", "row": 4294967297, "subject": "金"}]})",
                u8"group A has rows 1 to 5, not 4294967297"},
        BadFile{"row below 32 bits",
                u8R"({"rows": [{"group": "A", "row": -4294967295, "subject": "金"}]})",
                u8"not -4294967295"},
        BadFile{"row beyond 64 bits signed",
                u8R"({"rows": [{"group": "A", "row": 18446744073709551615, "subject": "金"}]})",
                u8"not 18446744073709551615"},
        BadFile{"text not in list", u8R"({"rows": [{"group": "A", "row": 1, "subject": "铁"}]})",
                u8"土"},  // the valid items are listed
        BadFile{"count of another list",
                u8R"({"rows": [{"group": "A", "row": 2, "subject": "金", "count": ">=0"}]})",
                u8"A2"},
        BadFile{"field the group lacks",
                u8R"({"rows": [{"group": "D", "row": 1, "subject": "子", "reveal": "透干"}]})",
                u8"row D1: group D has no field \"reveal\""},
        BadFile{"shensha position of another list",
                u8R"({"rows": [{"group": "H", "row": 1, "subject": "天医", "position": "年干"}]})",
                u8"row H1 position: \"年干\" is not among the choices \"不固定\", \"年柱\""},
        BadFile{"shensha count of another list",
                u8R"({"rows": [{"group": "H", "row": 2, "subject": "天医", "count": "7"}]})",
                u8"row H2 count: \"7\" is not among the choices \"0\""},
        BadFile{"shensha reveal",
                u8R"({"rows": [{"group": "H", "row": 1, "subject": "天医", "reveal": "透干"}]})",
                u8"row H1: group H has no field \"reveal\""},
        BadFile{"shensha not-revealed box",
                u8R"({"rows": [{"group": "H", "row": 1, "subject": "天医", "notRevealed": true}]})",
                u8"row H1: group H has no field \"notRevealed\""},
        BadFile{"unset shensha row with a position",
                u8R"({"rows": [{"group": "H", "row": 4, "subject": "-", "position": "年柱"}]})",
                u8"row H4: a row whose subject is \"-\" takes no other choice"},
        BadFile{"flag not boolean",
                u8R"({"rows": [{"group": "B", "row": 1, "subject": "金", "notRevealed": 1}]})",
                u8"notRevealed must be true or false"},
        BadFile{"subject missing", u8R"({"rows": [{"group": "A", "row": 1, "count": "1"}]})",
                u8"row A1: \"subject\" is missing"},
        BadFile{"unset row with choices",
                u8R"({"rows": [{"group": "A", "row": 1, "subject": "-", "count": "1"}]})",
                u8"takes no other choice"},
        BadFile{"info not an object", u8R"({"info": ["女"]})", u8"\"info\" must be an object"},
        BadFile{"unknown info field", u8R"({"info": {"籍贯": "北京"}})",
                u8"unknown field \"籍贯\"; the fields are \"性别\", \"学历\", \"职业\", \"事件\""},
        BadFile{"sex neither male nor female", u8R"({"info": {"性别": "男性"}})",
                u8"info \"性别\" must be \"男\" or \"女\""},
        BadFile{"sex unset", u8R"({"info": {"性别": "-"}})", u8"info \"性别\" must be"},
        BadFile{"education not text", u8R"({"info": {"学历": 3}})",
                u8"info \"学历\" must be a text"},
        BadFile{"occupations not a list", u8R"({"info": {"职业": "医生"}})",
                u8"info \"职业\" must be a list of texts"},
        BadFile{"four occupations", u8R"({"info": {"职业": ["医生", "教师", "司机", "律师"]}})",
                u8"info \"职业\" takes at most 3 keywords, not 4"},
        BadFile{"six events",
                u8R"({"info": {"事件": ["出国", "车祸", "升职", "结婚", "生子", "退休"]}})",
                u8"info \"事件\" takes at most 5 keywords, not 6"},
        BadFile{"event not a text", u8R"({"info": {"事件": ["出国", 1]}})",
                u8"info \"事件\" must be a list of texts"},
        BadFile{"hour not a choice", u8R"({"info": {"时辰": "子时"}})",
                u8"info \"时辰\" must be one of \"全部\", \"已知\", \"不详\""},
        BadFile{"hour not a text", u8R"({"info": {"时辰": 1}})", u8"info \"时辰\" must be one of"},
        BadFile{
            "precision not a choice", u8R"({"info": {"时间精度": "秒"}})",
            u8"info \"时间精度\" must be one of \"全部\", \"分钟\", \"刻\", \"时辰\", \"不详\""},
        BadFile{"grade not a grade", u8R"({"info": {"资料来源": "Q"}})",
                u8"info \"资料来源\" must be \"全部\" or a grade: AA, A, B, C, DD, X"},
        BadFile{
            "pair kind at three pillars",
            u8R"({"rows": [{"group": "I", "row": 1, "subject": "地支六冲", "position": "年月日"}]})",
            u8"row I1 position: \"年月日\" does not fit the subject \"地支六冲\"; it takes "
            u8"\"不固定\", \"年月\""},
        BadFile{"three-pillar kind at a pair",
                u8R"({"rows": [{"group": "I", "row": 3, "subject": "三会", "position": "日时"}]})",
                u8"row I3 position: \"日时\" does not fit the subject \"三会\"; it takes "
                u8"\"不固定\", \"年月日\""},
        BadFile{"element on a kind without one",
                u8R"({"rows": [{"group": "I", "row": 2, "subject": "六破", "element": "金"}]})",
                u8"row I2 element: \"六破\" forms no element"},
        BadFile{"unknown relation", u8R"({"rows": [{"group": "I", "row": 1, "subject": "六冲"}]})",
                u8"row I1 subject: \"六冲\" is not among the choices \"-\", \"天干五合\""},
        BadFile{"unknown element",
                u8R"({"rows": [{"group": "I", "row": 1, "subject": "三合", "element": "铁"}]})",
                u8"row I1 element: \"铁\" is not among the choices"},
        BadFile{
            "subject of another item",
            u8R"({"rows": [{"group": "L", "row": 2, "item": "流年与日干", "subject": "地支六合"}]})",
            u8"row L2 subject: \"地支六合\" is not among the choices of the item "
            u8"\"流年与日干\" \"-\", \"天干五合\", \"天干相冲\""},
        BadFile{"unknown timing item",
                u8R"({"rows": [{"group": "L", "row": 1, "item": "流月", "subject": "正官"}]})",
                u8"row L1 item: \"流月\" is not among the choices \"流年天干十神\""},
        BadFile{"timing row with a position",
                u8R"({"rows": [{"group": "L", "row": 1, "subject": "正官", "position": "年柱"}]})",
                u8"row L1: group L has no field \"position\""},
        BadFile{"event keyword not a text",
                u8R"({"rows": [{"group": "L", "row": 4, "subject": "正官", "event": 1993}]})",
                u8"row L4 event must be a text"},
        BadFile{"event on another group",
                u8R"({"rows": [{"group": "K", "row": 1, "subject": "纳音金", "event": "结婚"}]})",
                u8"row K1: group K has no field \"event\""},
        BadFile{"unknown stage reference",
                u8R"({"rows": [{"group": "J", "row": 1, "subject": "帝旺", "reference": "日干"}]})",
                u8"row J1 reference: \"日干\" is not among the choices \"日主\""},
        BadFile{"stage at a pillar",
                u8R"({"rows": [{"group": "J", "row": 2, "subject": "帝旺", "position": "月柱"}]})",
                u8"row J2 position: \"月柱\" is not among the choices"},
        BadFile{"element on a stage row",
                u8R"({"rows": [{"group": "J", "row": 1, "subject": "长生", "element": "木"}]})",
                u8"row J1: group J has no field \"element\""},
        BadFile{"reference on a relation row",
                u8R"({"rows": [{"group": "I", "row": 1, "subject": "三合", "reference": "日主"}]})",
                u8"row I1: group I has no field \"reference\""},
        BadFile{"unknown na yin", u8R"({"rows": [{"group": "K", "row": 4, "subject": "海中水"}]})",
                u8"row K4 subject: \"海中水\" is not among the choices"},
        BadFile{"row twice",
                u8R"({"rows": [{"group": "E", "row": 2, "subject": "甲"},
                               {"group": "E", "row": 2, "subject": "乙"}]})",
                u8"row E2 is given twice"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace bazi
