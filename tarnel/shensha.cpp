// The thirteen shensha, one table of rules. A rule reads its references from
// the chart and answers with the pillars it marks; a pillar is marked once,
// however many references reach it.
//
// Rules read from the year or the day branch never mark the reference pillar
// through its own lookup (年支查月日时，日支查年月时); rules read from a stem or
// from the month match all four pillars, the reference included.

#include "shensha.h"

#include <iterator>
#include <utility>

#include "na_yin.h"
#include "text_counting.h"

namespace tarnel {
namespace {

enum Pillar { kYear, kMonth, kDay, kHour };
constexpr int32_t kAllPillars = 0b1111;
constexpr int32_t only(Pillar p) { return 1 << p; }
constexpr int32_t otherThan(Pillar p) { return kAllPillars & ~only(p); }

// Stems 甲 0 … 癸 9 and branches 子 0 … 亥 11 of the four pillars.
struct Chart {
  std::array<int, 4> stem;
  std::array<int, 4> branch;
};

enum class Gender { Male, Female, Unknown };

// A set of branches (bit 0 子 … bit 11 亥) or of stems (bit 0 甲 … bit 9 癸).
using Marks = uint32_t;
constexpr Marks mark(int index) { return Marks{1} << index; }

// Branches 子 0 … 亥 11, by name where a table reads better with names.
enum Branch { kZi, kChou, kYin, kMao, kChen, kSi, kWu, kWei, kShen, kYou, kXu, kHai };

// The pillars among `candidates` whose branch (or stem) is in `wanted`.
// Without branches: whether a chart's character is wanted is a coin toss to
// the processor, and a wrong guess costs more than the whole test.
int32_t indicesIn(const std::array<int, 4>& indices, Marks wanted, int32_t candidates) {
  int32_t pillars = 0;
  for (int p = kYear; p <= kHour; ++p) {
    pillars |= static_cast<int32_t>((wanted >> indices[p]) & 1u) << p;
  }
  return pillars & candidates;
}

int32_t branchesIn(const Chart& chart, Marks wanted, int32_t candidates) {
  return indicesIn(chart.branch, wanted, candidates);
}

int32_t stemsIn(const Chart& chart, Marks wanted, int32_t candidates) {
  return indicesIn(chart.stem, wanted, candidates);
}

// The three-harmony group of a branch: 0 申子辰, 1 巳酉丑, 2 寅午戌, 3 亥卯未.
constexpr int harmonyGroup(int branch) { return branch % 4; }
using ByGroup = std::array<Branch, 4>;

// A branch looked up from the year branch and from the day branch by group,
// each matched against the other three pillars.
int32_t fromYearAndDayGroups(const Chart& chart, const ByGroup& table) {
  return branchesIn(chart, mark(table[harmonyGroup(chart.branch[kYear])]), otherThan(kYear)) |
         branchesIn(chart, mark(table[harmonyGroup(chart.branch[kDay])]), otherThan(kDay));
}

// ---- The rules ------------------------------------------------------------

// 甲戊庚牛羊, 乙己鼠猴乡, 丙丁猪鸡位, 壬癸兔蛇藏, 六辛逢马虎.
constexpr Marks kNobleBranches[10] = {mark(kChou) | mark(kWei), mark(kZi) | mark(kShen),
                                      mark(kHai) | mark(kYou),  mark(kHai) | mark(kYou),
                                      mark(kChou) | mark(kWei), mark(kZi) | mark(kShen),
                                      mark(kChou) | mark(kWei), mark(kYin) | mark(kWu),
                                      mark(kMao) | mark(kSi),   mark(kMao) | mark(kSi)};

int32_t tianYi(const Chart& chart, Gender) {
  const Marks noble = kNobleBranches[chart.stem[kYear]] | kNobleBranches[chart.stem[kDay]];
  return branchesIn(chart, noble, kAllPillars);
}

// 正丁二申宫, 三壬四辛同, 五亥六甲上, 七癸八寅逢, 九丙十归乙, 子巳丑庚中:
// by month branch 子 … 亥, a stem or a branch.
struct Virtue {
  bool isStem;
  int index;
};
constexpr Virtue kHeavenlyVirtue[12] = {{false, kSi}, {true, 6},     {true, 3},     {false, kShen},
                                        {true, 8},    {true, 7},     {false, kHai}, {true, 0},
                                        {true, 9},    {false, kYin}, {true, 2},     {true, 1}};

int32_t tianDe(const Chart& chart, Gender) {
  const Virtue virtue = kHeavenlyVirtue[chart.branch[kMonth]];
  return virtue.isStem ? stemsIn(chart, mark(virtue.index), kAllPillars)
                       : branchesIn(chart, mark(virtue.index), kAllPillars);
}

// 申子辰 壬, 巳酉丑 庚, 寅午戌 丙, 亥卯未 甲 (stems by month group).
constexpr int kMonthlyVirtueStem[4] = {8, 6, 2, 0};

int32_t yueDe(const Chart& chart, Gender) {
  return stemsIn(chart, mark(kMonthlyVirtueStem[harmonyGroup(chart.branch[kMonth])]), kAllPillars);
}

// The branch before the month branch.
int32_t tianYiHealer(const Chart& chart, Gender) {
  return branchesIn(chart, mark((chart.branch[kMonth] + 11) % 12), kAllPillars);
}

int32_t xianChi(const Chart& chart, Gender) {
  return fromYearAndDayGroups(chart, {kYou, kWu, kMao, kZi});
}
int32_t yiMa(const Chart& chart, Gender) {
  return fromYearAndDayGroups(chart, {kYin, kHai, kShen, kSi});
}
int32_t jiangXing(const Chart& chart, Gender) {
  return fromYearAndDayGroups(chart, {kZi, kYou, kWu, kMao});
}
int32_t huaGai(const Chart& chart, Gender) {
  return fromYearAndDayGroups(chart, {kChen, kChou, kXu, kWei});
}

// 春秋寅子贵，冬夏卯未辰；金木马卯合，水火鸡犬多；土命逢辰巳.
int32_t tongZi(const Chart& chart, Gender) {
  const int month = chart.branch[kMonth];
  const bool springOrAutumn = (month >= kYin && month <= kChen) || (month >= kShen && month <= kXu);
  Marks wanted = springOrAutumn ? mark(kYin) | mark(kZi) : mark(kMao) | mark(kWei) | mark(kChen);
  // The chart was read as four sexagenary pillars, so the year has a 纳音.
  switch (naYinOf(chart.stem[kYear], chart.branch[kYear])->element) {
    case NaYinElement::Metal:
    case NaYinElement::Wood:
      wanted |= mark(kWu) | mark(kMao);
      break;
    case NaYinElement::Water:
    case NaYinElement::Fire:
      wanted |= mark(kYou) | mark(kXu);
      break;
    case NaYinElement::Earth:
      wanted |= mark(kChen) | mark(kSi);
      break;
  }
  return branchesIn(chart, wanted, only(kDay) | only(kHour));
}

// 阳男阴女在冲前一位，阴男阳女在冲后一位.
int32_t yuanChen(const Chart& chart, Gender gender) {
  if (gender == Gender::Unknown) return 0;
  const bool yangYear = chart.stem[kYear] % 2 == 0;
  const bool before = yangYear == (gender == Gender::Male);
  return branchesIn(chart, mark((chart.branch[kYear] + (before ? 7 : 5)) % 12), otherThan(kYear));
}

int32_t zhiBei(const Chart& chart, Gender) {
  const ByGroup table = {kShen, kSi, kYin, kHai};
  return branchesIn(chart, mark(table[harmonyGroup(chart.branch[kYear])]), otherThan(kYear));
}

// 年支后三位.
int32_t juanShe(const Chart& chart, Gender) {
  return branchesIn(chart, mark((chart.branch[kYear] + 9) % 12), otherThan(kYear));
}

// The two branches left over by a pillar's 旬.
Marks emptyBranches(const Chart& chart, Pillar p) {
  const int first = chart.branch[p] - chart.stem[p] + 10;
  return mark(first % 12) | mark((first + 1) % 12);
}

// 日空 and 年空.
int32_t kongWang(const Chart& chart, Gender) {
  return branchesIn(chart, emptyBranches(chart, kDay), otherThan(kDay)) |
         branchesIn(chart, emptyBranches(chart, kYear), otherThan(kYear));
}

struct Rule {
  const char* name;
  int32_t (*pillars)(const Chart&, Gender);
};

constexpr Rule kRules[] = {
    {"天乙贵人", tianYi}, {"天德贵人", tianDe}, {"月德贵人", yueDe}, {"天医", tianYiHealer},
    {"咸池", xianChi},    {"驿马", yiMa},       {"将星", jiangXing}, {"华盖", huaGai},
    {"童子", tongZi},     {"元辰", yuanChen},   {"指背", zhiBei},    {"卷舌", juanShe},
    {"空亡", kongWang},
};
static_assert(std::size(kRules) == kShenshaCount);

// The chart counts only as four sexagenary pillars: a stem and a branch of
// the same polarity in each.
bool readChart(const ChartCodes& codes, Chart& chart) {
  for (size_t p = kYear; p <= kHour; ++p) {
    const Code stem = codes[2 * p];
    const Code branch = codes[2 * p + 1];
    if (!isStem(stem) || !isBranch(branch)) return false;
    chart.stem[p] = stem - 1;
    chart.branch[p] = branch - kFirstBranch;
    if (chart.stem[p] % 2 != chart.branch[p] % 2) return false;
  }
  return true;
}

Gender genderOf(const char* text) {
  text = orEmpty(text);
  if (sameText(text, "男")) return Gender::Male;
  if (sameText(text, "女")) return Gender::Female;
  return Gender::Unknown;
}

}  // namespace

int32_t shenshaPillars(const ChartCodes& codes, const char* gender, const char* name) {
  name = orEmpty(name);
  for (const Rule& rule : kRules) {
    if (!sameText(name, rule.name)) continue;
    Chart chart{};
    return readChart(codes, chart) ? rule.pillars(chart, genderOf(gender)) : 0;
  }
  return 0;
}

namespace {

// Every rule of the table in turn, each call known at compile time so that
// the rules are inlined into one run of code.
template <size_t... K>
uint64_t everyRule(const Chart& chart, Gender gender, std::index_sequence<K...>) {
  return ((static_cast<uint64_t>(kRules[K].pillars(chart, gender) & kAllPillars) << (4 * K)) | ...);
}

}  // namespace

uint64_t allShenshaPillars(const ChartCodes& codes, const char* gender) {
  Chart chart{};
  if (!readChart(codes, chart)) return 0;
  return everyRule(chart, genderOf(gender), std::make_index_sequence<std::size(kRules)>());
}

}  // namespace tarnel
