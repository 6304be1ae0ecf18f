/*
 * Holds every fixed list of the condition panel as constant arrays of GBK string_views and wraps
 * each one in a named ChoiceList that spans its array. A selection is an index into these arrays,
 * so an item's position is its meaning: inserting or reordering items changes what stored indices
 * name. The static_asserts tie list lengths to the counts the header exports. findItem looks an
 * item up by text; timingSubjectsOf, relationOfThree and relationFormsElement map an item number
 * to a list or to a row of kRelationShapes.
 */
#include "lists/choice_lists.h"

#include <algorithm>
#include <array>

namespace bazi {
namespace {

using Items = std::string_view;

// These subject lists put "-" at 0 and "不指定" at 1, so their subjects begin at item 2; 金 is item 2
// here.
constexpr std::array<Items, 7> kElements = {"-", "不指定", "金", "水", "木", "火", "土"};
constexpr std::array<Items, 12> kStems = {"-",  "不指定", "甲", "乙", "丙", "丁",
                                          "戊", "己",     "庚", "辛", "壬", "癸"};
constexpr std::array<Items, 14> kBranches = {"-",  "不指定", "子", "丑", "寅", "卯", "辰",
                                             "巳", "午",     "未", "申", "酉", "戌", "亥"};
constexpr std::array<Items, 12> kTenGods = {"-",    "不指定", "正印", "偏印", "正官", "偏官",
                                            "正财", "偏财",   "伤官", "食神", "比肩", "劫财"};
// The first thirteen keep their places, so saved condition sets stay valid.
constexpr std::array<Items, 34> kShensha = {
    "-",        "天乙贵人", "天德贵人", "月德贵人", "天医",     "咸池", "驿马",
    "将星",     "华盖",     "童子",     "元辰",     "指背",     "卷舌", "空亡",
    "太极贵人", "文昌贵人", "国印贵人", "天德合",   "月德合",   "金舆", "禄神",
    "羊刃",     "红艳煞",   "红鸾",     "天喜",     "劫煞",     "亡神", "灾煞",
    "孤辰",     "寡宿",     "魁罡",     "阴差阳错", "十恶大败", "天赦"};
static_assert(kShensha.size() == kShenshaItems + 1, "one item per shensha after \"-\"");
constexpr std::array<Items, 11> kChartPositions = {"不固定", "年干", "年支", "月干", "月支", "日干",
                                                   "日支",   "时干", "时支", "天干", "地支"};
// This is ChartPositionList without "日干", so from "日支" on the numbers are one lower: "日支" is item
// 6 there and item 5 here.
constexpr std::array<Items, 10> kTenGodPositions = {"不固定", "年干", "年支", "月干", "月支",
                                                    "日支",   "时干", "时支", "天干", "地支"};
// In each of these three lists, items 1 to 4 name the year, month, day and hour pillar (or its
// stem or branch) in that order, with "不固定" at 0.
constexpr std::array<Items, 5> kPillarPositions = {"不固定", "年柱", "月柱", "日柱", "时柱"};
constexpr std::array<Items, 5> kStemPositions = {"不固定", "年干", "月干", "日干", "时干"};
constexpr std::array<Items, 5> kBranchPositions = {"不固定", "年支", "月支", "日支", "时支"};
// Each count list runs exact counts, then 非n, then >=n, then <=n, over different ranges, so one
// text sits at different indices: "非0" is item 5 here but item 7 in CountList6.
constexpr std::array<Items, 18> kCounts4 = {"0",   "1",   "2",   "3",   "4",   "非0",
                                            "非1", "非2", "非3", "非4", ">=0", ">=1",
                                            ">=2", ">=3", "<=4", "<=3", "<=2", "<=1"};
constexpr std::array<Items, 26> kCounts6 = {
    "0",   "1",   "2",   "3",   "4",   "5",   "6",   "非0", "非1", "非2", "非3", "非4", "非5",
    "非6", ">=0", ">=1", ">=2", ">=3", ">=4", ">=5", "<=6", "<=5", "<=4", "<=3", "<=2", "<=1"};
constexpr std::array<Items, 29> kCounts7 = {"0",   "1",   "2",   "3",   "4",   "5",   "6",   "7",
                                            "非0", "非1", "非2", "非3", "非4", "非5", "非6", "非7",
                                            ">=1", ">=2", ">=3", ">=4", ">=5", ">=6", "<=7", "<=6",
                                            "<=5", "<=4", "<=3", "<=2", "<=1"};
constexpr std::array<Items, 30> kCounts8 = {"0",   "1",   "2",   "3",   "4",   "5",   "6",   "7",
                                            "8",   "非0", "非1", "非2", "非3", "非4", "非5", "非6",
                                            "非7", "非8", ">=2", ">=3", ">=4", ">=5", ">=6", "<=7",
                                            "<=6", "<=5", "<=4", "<=3", "<=2", "<=1"};
constexpr std::array<Items, 3> kGenders = {"-", "男", "女"};
constexpr std::array<Items, 3> kHours = {"全部", "已知", "不详"};
constexpr std::array<Items, 5> kPrecisions = {"全部", "分钟", "刻", "时辰", "不详"};
constexpr std::array<Items, 7> kGrades = {
    "全部",       "AA 出生证明或医院记录", "A 本人或家人所记", "B 传记或报道",
    "C 来源不明", "DD 说法矛盾",           "X 无时间"};
constexpr std::array<Items, 11> kEducations = {"-",    "文盲", "小学", "初中", "中专",  "大专",
                                               "高中", "本科", "硕士", "博士", "博士后"};
constexpr std::array<Items, 8> kOccupations = {"-",    "银行", "警察", "职员",
                                               "医生", "服装", "建筑", "律师"};
// Events of a life that collections record, as suggestions; any text may be typed.
constexpr std::array<Items, 12> kEvents = {"-",    "结婚", "离婚", "生子", "升职", "出国",
                                           "搬迁", "手术", "车祸", "破财", "丧亲", "退休"};
constexpr std::array<Items, 5> kRevealCaptions = {"无限制", "透干", "虚浮", "通根", "不透"};

constexpr std::array<Items, 15> kRelations = {
    "-",    "天干五合", "天干相冲", "地支六合", "地支六冲", "三合", "半合", "拱合",
    "三会", "相刑",     "三刑",     "自刑",     "六害",     "六破", "暗合"};
static_assert(kRelations.size() == kRelationItems + 1, "one item per kind after \"-\"");
// Items 1 to 6 are the six pairs, 7 to 10 the four triples and 11 to 14 "含" one pillar, each group
// in year, month, day, hour order.
constexpr std::array<Items, 15> kRelationPositions = {
    "不固定", "年月",   "年日",   "年时",   "月日",   "月时",   "日时",  "年月日",
    "年月时", "年日时", "月日时", "含年柱", "含月柱", "含日柱", "含时柱"};
// These are ElementList's elements in another order and without "不指定", so the numbers differ: 木 is
// item 2 here but item 4 there.
constexpr std::array<Items, 6> kRelationElements = {"-", "金", "木", "水", "火", "土"};
constexpr std::array<Items, 13> kStages = {"-",  "长生", "沐浴", "冠带", "临官", "帝旺", "衰",
                                           "病", "死",   "墓",   "绝",   "胎",   "养"};
static_assert(kStages.size() == kStageItems + 1, "one item per stage after \"-\"");
// This list has no "-": item 0, 日主, is a real reference.
constexpr std::array<Items, 5> kStageReferences = {"日主", "年干", "月干", "时干", "本柱"};
// The thirty in the order of the cycle, 甲子乙丑 海中金 first.
constexpr std::array<Items, 36> kNaYin = {
    "-",      "海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火", "涧下水", "城头土",
    "白蜡金", "杨柳木", "泉中水", "屋上土", "霹雳火", "松柏木", "长流水", "沙中金", "山下火",
    "平地木", "壁上土", "金箔金", "覆灯火", "天河水", "大驿土", "钗钏金", "桑柘木", "大溪水",
    "沙中土", "天上火", "石榴木", "大海水", "纳音金", "纳音木", "纳音水", "纳音火", "纳音土"};
// Items 1 to 30 are the names and 31 to 35 the elements; the build fails if either part changes
// length.
static_assert(kNaYin.size() == 1 + kNaYinNames + kNaYinElements);

// Items 0 to 5 look at the 流年 of an event's year, 6 to 11 at the 大运 in
// force that year, in the same order; 12 and 13 at the day stem's growth
// stage on the one branch or the other.
constexpr std::array<Items, kTimingItems> kTimingItemTexts = {
    "流年天干十神", "流年地支十神", "流年天干",     "流年地支",    "流年与日支",
    "流年与日干",   "大运天干十神", "大运地支十神", "大运天干",    "大运地支",
    "大运与日支",   "大运与日干",   "日主于流年支", "日主于大运支"};
// The ten gods in the order practitioners name them, 比肩 first; the texts
// are the calculator's.
constexpr std::array<Items, 11> kTimingTenGods = {"-",    "比肩", "劫财", "食神", "伤官", "偏财",
                                                  "正财", "偏官", "正官", "偏印", "正印"};
// Unlike StemList and BranchList, these have no "不指定", so 甲 is item 1 here but item 2 in StemList.
constexpr std::array<Items, 11> kTimingStems = {"-",  "甲", "乙", "丙", "丁", "戊",
                                                "己", "庚", "辛", "壬", "癸"};
constexpr std::array<Items, 13> kTimingBranches = {"-",  "子", "丑", "寅", "卯", "辰", "巳",
                                                   "午", "未", "申", "酉", "戌", "亥"};
// Items of RelationList between two branches, and between two stems.
constexpr std::array<Items, 9> kTimingBranchRelations = {
    "-", "地支六合", "地支六冲", "半合", "相刑", "自刑", "六害", "六破", "暗合"};
// Both timing relation lists carry RelationList texts under their own numbers: 半合 is item 3 of
// TimingBranchRelationList but item 6 of RelationList. Each of their items has ofThree false in
// kRelationShapes.
constexpr std::array<Items, 3> kTimingStemRelations = {"-", "天干五合", "天干相冲"};

// By RelationList item: of three pillars, forms an element.
struct RelationShape {
  bool ofThree;
  bool formsElement;
};
// Row k describes RelationList item k, so the rows must follow kRelations' order; both hold 15
// entries, and row 0, "-", is false in both columns.
constexpr std::array<RelationShape, 15> kRelationShapes = {{
    {false, false},  // -
    {false, true},   // 天干五合
    {false, false},  // 天干相冲
    {false, true},   // 地支六合
    {false, false},  // 地支六冲
    {true, true},    // 三合
    {false, true},   // 半合
    {false, true},   // 拱合
    {true, true},    // 三会
    {false, false},  // 相刑
    {true, false},   // 三刑
    {false, false},  // 自刑
    {false, false},  // 六害
    {false, false},  // 六破
    {false, false},  // 暗合
}};

}  // namespace

// constinit forces constant initialization, so code running during other files' dynamic
// initialization already sees each list filled; the spans point into the static arrays above,
// which live as long as the program.
constinit const ChoiceList ElementList{"ElementList", kElements};
constinit const ChoiceList StemList{"StemList", kStems};
constinit const ChoiceList BranchList{"BranchList", kBranches};
constinit const ChoiceList TenGodList{"TenGodList", kTenGods};
constinit const ChoiceList ShenshaList{"ShenshaList", kShensha};
constinit const ChoiceList ChartPositionList{"ChartPositionList", kChartPositions};
constinit const ChoiceList TenGodPositionList{"TenGodPositionList", kTenGodPositions};
constinit const ChoiceList PillarPositionList{"PillarPositionList", kPillarPositions};
constinit const ChoiceList StemPositionList{"StemPositionList", kStemPositions};
constinit const ChoiceList BranchPositionList{"BranchPositionList", kBranchPositions};
constinit const ChoiceList CountList4{"CountList4", kCounts4};
constinit const ChoiceList CountList6{"CountList6", kCounts6};
constinit const ChoiceList CountList7{"CountList7", kCounts7};
constinit const ChoiceList CountList8{"CountList8", kCounts8};
constinit const ChoiceList GenderList{"GenderList", kGenders};
constinit const ChoiceList HourList{"HourList", kHours};
constinit const ChoiceList PrecisionList{"PrecisionList", kPrecisions};
constinit const ChoiceList GradeList{"GradeList", kGrades};
constinit const ChoiceList EducationList{"EducationList", kEducations};
constinit const ChoiceList OccupationList{"OccupationList", kOccupations};
constinit const ChoiceList EventList{"EventList", kEvents};
constinit const ChoiceList RevealList{"RevealList", kRevealCaptions};
constinit const ChoiceList RelationList{"RelationList", kRelations};
constinit const ChoiceList RelationPositionList{"RelationPositionList", kRelationPositions};
constinit const ChoiceList RelationElementList{"RelationElementList", kRelationElements};
constinit const ChoiceList StageList{"StageList", kStages};
constinit const ChoiceList StageReferenceList{"StageReferenceList", kStageReferences};
constinit const ChoiceList NaYinList{"NaYinList", kNaYin};
constinit const ChoiceList TimingItemList{"TimingItemList", kTimingItemTexts};
constinit const ChoiceList TimingTenGodList{"TimingTenGodList", kTimingTenGods};
constinit const ChoiceList TimingStemList{"TimingStemList", kTimingStems};
constinit const ChoiceList TimingBranchList{"TimingBranchList", kTimingBranches};
constinit const ChoiceList TimingBranchRelationList{"TimingBranchRelationList",
                                                    kTimingBranchRelations};
constinit const ChoiceList TimingStemRelationList{"TimingStemRelationList", kTimingStemRelations};

// The comparison is byte for byte, so the text must use the items' encoding, and the first equal
// item wins: StemList gives 2 for "甲" and -1 for "子".
int findItem(const ChoiceList& list, std::string_view gbkText) {
  const auto it = std::find(list.items.begin(), list.items.end(), gbkText);
  return it == list.items.end() ? -1 : static_cast<int>(it - list.items.begin());
}

const ChoiceList& timingSubjectsOf(int item) {
  static constexpr std::array<const ChoiceList*, 6> kByItem = {
      &TimingTenGodList, &TimingTenGodList,         &TimingStemList,
      &TimingBranchList, &TimingBranchRelationList, &TimingStemRelationList};
  // This test must come before the % 6: 12 % 6 is 0, which would give the ten gods. Item 10,
  // 大运与日支, goes on to 10 % 6 = 4, giving TimingBranchRelationList.
  if (item == 12 || item == 13) return StageList;
  // Any index outside 0 to 13, negatives included, returns here, so the remainder used below
  // always lies in 0 to 5.
  if (!TimingItemList.contains(item)) return TimingTenGodList;
  return *kByItem[static_cast<size_t>(item % 6)];
}

// contains() runs first, so an index outside RelationList never reaches kRelationShapes: item 5,
// 三合, gives true, and item 6, 半合, gives false.
bool relationOfThree(int relationItem) {
  return RelationList.contains(relationItem) &&
         kRelationShapes[static_cast<size_t>(relationItem)].ofThree;
}

// The two columns are independent: item 7, 拱合, forms an element but is not of three, while item
// 10, 三刑, is of three but forms none.
bool relationFormsElement(int relationItem) {
  return RelationList.contains(relationItem) &&
         kRelationShapes[static_cast<size_t>(relationItem)].formsElement;
}

}  // namespace bazi
