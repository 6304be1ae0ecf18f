// The relations of two and three pillars and the growth stages, as the
// library answers them through the binding, against the rule sheet's tables
// written out here by hand: every ordered pair of branches and of stems,
// every triple of branches, and every stem on every branch.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calculator_library.h"
#include "tarnel_calculator.h"
#include "tarnel_exports.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

const std::string kStems = "甲乙丙丁戊己庚辛壬癸";
const std::string kBranches = "子丑寅卯辰巳午未申酉戌亥";
const std::string kElements = "-金木水火土";  // "-" 1 byte, then 2 bytes each

std::string stemAt(int s) { return kStems.substr(2 * static_cast<size_t>(s), 2); }
std::string branchAt(int b) { return kBranches.substr(2 * static_cast<size_t>(b), 2); }
int branchIndex(const std::string& branch) { return static_cast<int>(kBranches.find(branch)) / 2; }
int stemIndex(const std::string& stem) { return static_cast<int>(kStems.find(stem)) / 2; }

// The answer's byte for an element: 1 + its place in "-", 金, 木, 水, 火, 土.
uint8_t elementByte(const std::string& element) {
  if (element.empty()) return 1;
  return static_cast<uint8_t>(2 + (kElements.find(element) - 1) / 2);
}

// The kinds in the library's order.
enum Kind {
  kStemCombination,
  kStemClash,
  kBranchCombination,
  kBranchClash,
  kThreeHarmony,
  kHalfHarmony,
  kArchedHarmony,
  kDirectional,
  kPunishment,
  kThreePunishment,
  kSelfPunishment,
  kHarm,
  kBreak,
  kHiddenCombination,
  kKinds
};
using Answer = std::array<uint8_t, kKinds>;

// A kind's pairs or triples as the sheet writes them: characters, then the
// element where the kind forms one, groups apart by blanks ("子丑土 寅亥木").
struct SheetRow {
  Kind kind;
  const char* groups;
  int width;  // characters per group before the element: 2 or 3
  bool withElement;
};

const SheetRow kBranchSheet[] = {
    {kBranchCombination, "子丑土 寅亥木 卯戌火 辰酉金 巳申水 午未土", 2, true},
    {kBranchClash, "子午 丑未 寅申 卯酉 辰戌 巳亥", 2, false},
    {kHalfHarmony, "申子水 亥卯木 寅午火 巳酉金 子辰水 卯未木 午戌火 酉丑金", 2, true},
    {kArchedHarmony, "申辰水 亥未木 寅戌火 巳丑金", 2, true},
    {kPunishment, "子卯 寅巳 巳申 申寅 丑戌 戌未 未丑", 2, false},
    {kSelfPunishment, "辰辰 午午 酉酉 亥亥", 2, false},
    {kHarm, "子未 丑午 寅巳 卯辰 申亥 酉戌", 2, false},
    {kBreak, "子酉 卯午 辰丑 未戌 寅亥 巳申", 2, false},
    {kHiddenCombination, "寅丑 卯申 午亥", 2, false},
};
const SheetRow kStemSheet[] = {
    {kStemCombination, "甲己土 乙庚金 丙辛水 丁壬木 戊癸火", 2, true},
    {kStemClash, "甲庚 乙辛 丙壬 丁癸", 2, false},
};
const SheetRow kTripleSheet[] = {
    {kThreeHarmony, "申子辰水 亥卯未木 寅午戌火 巳酉丑金", 3, true},
    {kDirectional, "寅卯辰木 巳午未火 申酉戌金 亥子丑水", 3, true},
    {kThreePunishment, "寅巳申 丑戌未", 3, false},
};

struct Group {
  std::vector<std::string> characters;
  std::string element;
};

std::vector<Group> groupsOf(const SheetRow& row) {
  std::vector<Group> groups;
  const std::string text = row.groups;
  size_t at = 0;
  while (at < text.size()) {
    Group group;
    for (int c = 0; c < row.width; ++c, at += 2) group.characters.push_back(text.substr(at, 2));
    if (row.withElement) {
      group.element = text.substr(at, 2);
      at += 2;
    }
    at += 1;  // the blank
    groups.push_back(group);
  }
  return groups;
}

// A pillar of the cycle on branch b: its stem 甲 or 乙, whichever fits, so
// two of them never form a stem relation.
std::string pillarOnBranch(int b) { return stemAt(b % 2) + branchAt(b); }
// A pillar of the cycle with stem s: its branch 子 or 丑.
std::string pillarOfStem(int s) { return stemAt(s) + branchAt(s % 2); }

class Relations : public ::testing::Test {
 protected:
  Answer pair(const std::string& a, const std::string& b) {
    Answer answer{};
    calculator_.取两柱关系(a, b, answer);
    return answer;
  }
  Answer triple(const std::string& a, const std::string& b, const std::string& c) {
    Answer answer{};
    calculator_.取三柱关系(a, b, c, answer);
    return answer;
  }
  TarnelCalculator calculator_;
};

TEST_F(Relations, EveryPairOfBranchesAsTheSheetLists) {
  std::map<std::pair<int, int>, Answer> expected;
  for (const SheetRow& row : kBranchSheet) {
    for (const Group& group : groupsOf(row)) {
      const int a = branchIndex(group.characters[0]);
      const int b = branchIndex(group.characters[1]);
      expected[{a, b}][row.kind] = expected[{b, a}][row.kind] = elementByte(group.element);
    }
  }
  for (int a = 0; a < 12; ++a) {
    for (int b = 0; b < 12; ++b) {
      const std::string pa = pillarOnBranch(a), pb = pillarOnBranch(b);
      EXPECT_EQ(pair(pa, pb), (expected[{a, b}])) << gbk::toUtf8(pa + " " + pb);
    }
  }
}

TEST_F(Relations, EveryPairOfStemsAsTheSheetLists) {
  std::map<std::pair<int, int>, Answer> expected;
  for (const SheetRow& row : kStemSheet) {
    for (const Group& group : groupsOf(row)) {
      const int a = stemIndex(group.characters[0]);
      const int b = stemIndex(group.characters[1]);
      expected[{a, b}][row.kind] = expected[{b, a}][row.kind] = elementByte(group.element);
    }
  }
  for (int a = 0; a < 10; ++a) {
    for (int b = 0; b < 10; ++b) {
      const Answer answer = pair(pillarOfStem(a), pillarOfStem(b));
      const Answer& wanted = expected[{a, b}];
      EXPECT_EQ(answer[kStemCombination], wanted[kStemCombination]) << a << " " << b;
      EXPECT_EQ(answer[kStemClash], wanted[kStemClash]) << a << " " << b;
    }
  }
}

TEST_F(Relations, EveryTripleOfBranchesAsTheSheetLists) {
  std::map<std::multiset<int>, Answer> expected;
  for (const SheetRow& row : kTripleSheet) {
    for (const Group& group : groupsOf(row)) {
      std::multiset<int> branches;
      for (const std::string& c : group.characters) branches.insert(branchIndex(c));
      expected[branches][row.kind] = elementByte(group.element);
    }
  }
  for (int a = 0; a < 12; ++a) {
    for (int b = 0; b < 12; ++b) {
      for (int c = 0; c < 12; ++c) {
        const Answer answer = triple(pillarOnBranch(a), pillarOnBranch(b), pillarOnBranch(c));
        EXPECT_EQ(answer, (expected[{a, b, c}])) << a << " " << b << " " << c;
      }
    }
  }
}

// Cases the sheet settles, each on whole pillars.
TEST_F(Relations, SettledPoints) {
  Answer siShen{};  // 巳申: 六合 水, 相刑, 六破 at once
  siShen[kBranchCombination] = elementByte("水");
  siShen[kPunishment] = 1;
  siShen[kBreak] = 1;
  EXPECT_EQ(pair("乙巳", "庚申"), [&] {
    Answer withStems = siShen;
    withStems[kStemCombination] = elementByte("金");  // 乙庚 合金 too
    return withStems;
  }());
  EXPECT_EQ(pair("丁巳", "丙申"), siShen);
  EXPECT_EQ(pair("甲午", "乙未")[kBranchCombination], elementByte("土"));
  EXPECT_EQ(pair("戊子", "己丑")[kStemClash], 0) << "戊己 clash with nothing";
  EXPECT_EQ(pair("戊子", "甲子")[kStemClash], 0);
  EXPECT_EQ(pair("戊子", "壬子")[kStemClash], 0);
  EXPECT_EQ(pair("甲子", "甲子"), Answer{}) << "two equal pillars form nothing";
  EXPECT_EQ(pair("丙子", "戊子"), Answer{}) << "子子 is no 自刑";
  Answer chenChen{};
  chenChen[kSelfPunishment] = 1;
  EXPECT_EQ(pair("甲辰", "丙辰"), chenChen);
  EXPECT_EQ(triple("甲子", "丙子", "戊辰"), Answer{}) << "子子辰 is no 三合";
}

TEST_F(Relations, NothingUnlessEveryTextIsOneOfTheSixty) {
  for (const char* other : {"甲丑", "甲", "甲子 ", "子甲", "", "甲子乙"}) {
    EXPECT_EQ(pair("庚午", other), Answer{}) << gbk::toUtf8(other);
    EXPECT_EQ(pair(other, "庚午"), Answer{}) << gbk::toUtf8(other);
    EXPECT_EQ(triple("甲子", "丙辰", other), Answer{}) << gbk::toUtf8(other);
  }
}

// An export of the library, called as it is.
template <class Function>
Function* exported(CalculatorLibrary& library, const char8_t* name) {
  return reinterpret_cast<Function*>(library.require(reinterpret_cast<const char*>(name)));
}

TEST(RelationExports, WriteNoMoreThanTheRoomGiven) {
  CalculatorLibrary library(kCalculatorLibraryFile);
  auto* 取两柱关系 = exported<decltype(::取两柱关系)>(library, u8"取两柱关系");
  auto* 取三柱关系 = exported<decltype(::取三柱关系)>(library, u8"取三柱关系");
  std::array<uint8_t, 20> kinds{};
  kinds.fill(0xEE);
  EXPECT_EQ(取两柱关系("甲子", "己丑", kinds.data(), 3), 3);
  EXPECT_EQ(kinds[0], elementByte("土"));  // 甲己
  EXPECT_EQ(kinds[1], 0);
  EXPECT_EQ(kinds[2], elementByte("土"));  // 子丑
  EXPECT_EQ(kinds[3], 0xEE);
  EXPECT_EQ(取两柱关系("甲子", "己丑", kinds.data(), 20), 14);
  EXPECT_EQ(kinds[14], 0xEE);
  EXPECT_EQ(取三柱关系("甲申", "丙子", "戊辰", kinds.data(), 20), 14);
  EXPECT_EQ(kinds[kThreeHarmony], elementByte("水"));
  EXPECT_EQ(取两柱关系("甲子", "己丑", nullptr, 14), 0);
  EXPECT_EQ(取两柱关系("甲子", "己丑", kinds.data(), 0), 0);
  EXPECT_EQ(取三柱关系(nullptr, "丙子", "戊辰", kinds.data(), 14), 14);
  EXPECT_EQ(kinds[kThreeHarmony], 0);
}

TEST(RelationBinding, AnswersATableLargerThanTheLibrarysWithZeros) {
  TarnelCalculator calculator;
  std::array<uint8_t, 16> kinds{};
  kinds.fill(0xEE);
  calculator.取两柱关系("甲子", "己丑", kinds);
  EXPECT_EQ(kinds[0], elementByte("土"));
  EXPECT_EQ(kinds[14], 0);
  EXPECT_EQ(kinds[15], 0);
}

// The sheet's table of the twelve stages, rows 甲 … 癸, columns 子 … 亥 (火土同宫).
const char* const kStageTable[10][12] = {
    {"沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝", "胎", "养", "长生"},
    {"病", "衰", "帝旺", "临官", "冠带", "沐浴", "长生", "养", "胎", "绝", "墓", "死"},
    {"胎", "养", "长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝"},
    {"绝", "墓", "死", "病", "衰", "帝旺", "临官", "冠带", "沐浴", "长生", "养", "胎"},
    {"胎", "养", "长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝"},
    {"绝", "墓", "死", "病", "衰", "帝旺", "临官", "冠带", "沐浴", "长生", "养", "胎"},
    {"死", "墓", "绝", "胎", "养", "长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病"},
    {"长生", "养", "胎", "绝", "墓", "死", "病", "衰", "帝旺", "临官", "冠带", "沐浴"},
    {"帝旺", "衰", "病", "死", "墓", "绝", "胎", "养", "长生", "沐浴", "冠带", "临官"},
    {"临官", "冠带", "沐浴", "长生", "养", "胎", "绝", "墓", "死", "病", "衰", "帝旺"},
};

TEST(GrowthStages, EveryStemOnEveryBranchAsTheSheetTable) {
  TarnelCalculator calculator;
  for (int s = 0; s < 10; ++s) {
    for (int b = 0; b < 12; ++b) {
      EXPECT_EQ(calculator.取十二长生(stemAt(s), branchAt(b)), kStageTable[s][b])
          << gbk::toUtf8(stemAt(s) + branchAt(b));
    }
  }
}

TEST(GrowthStages, NoneUnlessAStemAndABranch) {
  TarnelCalculator calculator;
  EXPECT_EQ(calculator.取十二长生("子", "甲"), "");
  EXPECT_EQ(calculator.取十二长生("甲", "乙"), "");
  EXPECT_EQ(calculator.取十二长生("甲子", "子"), "");
  EXPECT_EQ(calculator.取十二长生("", "子"), "");
  CalculatorLibrary library(kCalculatorLibraryFile);
  auto* 取十二长生 = exported<decltype(::取十二长生)>(library, u8"取十二长生");
  EXPECT_EQ(取十二长生(nullptr, "子"), std::string());
}

}  // namespace
}  // namespace bazi
