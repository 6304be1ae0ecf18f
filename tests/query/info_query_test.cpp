// Queries with information fields: conditions on the record's own 性别, 学历,
// 职业1–3 and 流年事件1–5, joined by "and" with the chart rows.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "counting_calculator.h"
#include "query/query_run.h"
#include "records/labels.h"
#include "result_names.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using testing::resultNames;

// Stands in for both ports a query needs: it records every message text it is shown and ignores
// tab switches, so the tests can check whether a no-match message was shown.
class Window : public MessagePort, public TabSwitcher {
 public:
  void showMessage(std::string_view text, MessageKind, bool) override {
    messages.emplace_back(text);
  }
  void switchToTab(int) override {}
  std::vector<std::string> messages;
};

constexpr const char* kWood = "甲子 乙丑 丙寅 丁卯";   // 甲 on the year stem
constexpr const char* kMetal = "庚申 辛酉 庚辰 己卯";  // 庚 on the year stem

struct Person {
  const char* name;
  const char* sex;
  const char* education;
  std::array<const char*, 3> jobs;
  std::array<const char*, 5> events;
  const char* chart;
};

// 耙健 is B0 D2 BD A1: across its two characters lie the bytes of 医 (D2 BD).
const Person kPeople[] = {
    {"张", "男", "本科", {"医生", "", ""}, {"出国", "", "", "", ""}, kWood},
    {"李", "女", "硕士", {"", "教师", ""}, {"", "", "车祸", "", ""}, kMetal},
    {"王", " 女\xA1\xA1", "大专", {"", "", "司机"}, {"", "", "", "", "2015年出国"}, kWood},
    {"赵", "女", " 硕士", {"耙健", "", ""}, {"升职", "", "", "", ""}, kMetal},
    {"钱", "男", "硕士", {"教师", "兼职医生", ""}, {"", "出国", "", "", ""}, kMetal},
};

// Builds a record from a Person: name in field 0, sex in field 1, education in field 7, the three
// jobs in fields 15–17 and the five events in fields 18–22; every other field is left as a new
// ChartRecord has it.
ChartRecord recordOf(const Person& p) {
  ChartRecord record;
  record[0] = p.name;
  record[1] = p.sex;
  record[kChartField] = p.chart;
  record[7] = p.education;
  for (int k = 0; k < 3; ++k) record[15 + k] = p.jobs[k];
  for (int k = 0; k < 5; ++k) record[18 + k] = p.events[k];
  return record;
}

// One parameterised case: the typed text for each information field, whether to add the chart row,
// the expected names in result order and the expected condition count.
struct InfoCase {
  const char* name;
  std::map<InfoField, const char*> fields;
  bool yearStemWood;  // adds the chart row C1: 甲 on the year stem
  std::vector<std::string> matches;
  int conditions;
};

// The cases expect keywords to be found as substrings of any field in the group: Event3 "出国" keeps
// 张 (event 1), 钱 (event 2) and 王 ("2015年出国" in event 5). Likewise Occupation2 "教师" keeps 钱, whose
// 教师 is in job 1. Blank typed text adds no condition, so the "blank" case counts 1 although two
// fields are set.
const InfoCase kCases[] = {
    {"sex, blanks around the record's ignored",
     {{InfoField::Gender, "女"}},
     false,
     {"李", "王", "赵"},
     1},
    {"the other sex", {{InfoField::Gender, "男"}}, false, {"张", "钱"}, 1},
    {"education typed, not in the list",
     {{InfoField::Education, "硕士"}},
     false,
     {"李", "赵", "钱"},
     1},
    {"occupation in the first field", {{InfoField::Occupation1, "医生"}}, false, {"张", "钱"}, 1},
    {"occupation in the second field", {{InfoField::Occupation2, "教师"}}, false, {"李", "钱"}, 1},
    {"occupation in the third field", {{InfoField::Occupation3, "司机"}}, false, {"王"}, 1},
    {"keyword never across two characters",
     {{InfoField::Occupation1, "医"}},
     false,
     {"张", "钱"},
     1},
    {"two occupations must both occur",
     {{InfoField::Occupation1, "教师"}, {InfoField::Occupation2, "医"}},
     false,
     {"钱"},
     2},
    {"event in any of the five", {{InfoField::Event3, "出国"}}, false, {"张", "王", "钱"}, 1},
    {"fields together",
     {{InfoField::Gender, "男"}, {InfoField::Education, "硕士"}, {InfoField::Event1, "出国"}},
     false,
     {"钱"},
     3},
    {"blank typed text tests nothing",
     {{InfoField::Occupation1, " \xA1\xA1 "}, {InfoField::Gender, "女"}},
     false,
     {"李", "王", "赵"},
     1},
    {"and-joined with a chart row", {{InfoField::Gender, "女"}}, true, {"王"}, 2},
    {"chart row and occupation", {{InfoField::Occupation1, "医生"}}, true, {"张"}, 2},
    {"no match", {{InfoField::Gender, "男"}, {InfoField::Event1, "车祸"}}, false, {}, 2},
};

// Each test gets a new workspace holding the five people. library is declared before counting, so
// it is built before counting wraps it; window is declared before ports, so it exists when ports
// binds it.
class InfoQuery : public ::testing::TestWithParam<InfoCase> {
 protected:
  InfoQuery() : counting(library) {
    for (const Person& p : kPeople) workspace.records.appendRecord(recordOf(p));
  }

  TarnelCalculator library;
  testing::CountingCalculator counting;
  Workspace workspace;
  ConditionPanel panel;
  Window window;
  QueryPorts ports{window, window};
};

TEST_P(InfoQuery, ListsTheChartsMeetingEveryField) {
  const InfoCase& c = GetParam();
  // Each typed text is stored at the panel slot indexed by its InfoField value.
  for (const auto& [field, text] : c.fields) panel.infoTexts[static_cast<size_t>(field)] = text;
  // Adds row C1: 甲 on the year stem, count 非0. This keeps only kWood charts, so with 女 only 王
  // remains, because 李 and 赵 are kMetal.
  if (c.yearStemWood) {
    setRowChoice(panel, Group::Stems, 1, RowField::Subject, "甲");
    setRowChoice(panel, Group::Stems, 1, RowField::Position, "年干");
    setRowChoice(panel, Group::Stems, 1, RowField::Count, "非0");
  }
  const QueryOutcome outcome = runQuery(workspace, panel, counting, ports);
  EXPECT_EQ(resultNames(workspace), c.matches);
  EXPECT_EQ(outcome.conditionCount, c.conditions);
  EXPECT_EQ(outcome.matches, c.matches.size());
  // A message is expected exactly when the query finds nothing.
  EXPECT_EQ(window.messages.empty(), !c.matches.empty());
  if (!c.yearStemWood) {
    EXPECT_EQ(counting.totalCalls(), 0);  // without chart rows no chart is decomposed
  }
}

// Test names may hold only letters, digits and '_', so every other byte, spaces and commas
// included, becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, InfoQuery, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

// A chart that fails the information fields is never decomposed (the walk
// that decomposes every chart; the chart index decomposes none).
TEST_F(InfoQuery, ChartsFailingTheFieldsAreNotDecomposed) {
  panel.infoTexts[static_cast<size_t>(InfoField::Gender)] = "男";
  setRowChoice(panel, Group::Stems, 1, RowField::Subject, "甲");
  // Only 张 and 钱 pass 性别 男, so the expected element calls are those of two charts; the three women
  // are dropped before any decomposition.
  runQuery(workspace, panel, counting, ports, QueryThreading{1, 4096, false});
  EXPECT_EQ(counting.calls("element"), 2 * 20);  // 张 and 钱 alone
}

TEST_F(InfoQuery, InformationFieldsAloneRunTheQuery) {
  // No record holds 博士后, so this one condition gives zero matches; the count line reads 1 and 0,
  // and the only message shown is kNoMatchMessage.
  panel.infoTexts[static_cast<size_t>(InfoField::Education)] = "博士后";
  const QueryOutcome outcome = runQuery(workspace, panel, counting, ports);
  EXPECT_EQ(labels::queryCountText(outcome.conditionCount, outcome.matches),
            "条件数：1  符合数：0");
  EXPECT_EQ(window.messages, std::vector<std::string>{std::string(kNoMatchMessage)});
}

}  // namespace
}  // namespace bazi
