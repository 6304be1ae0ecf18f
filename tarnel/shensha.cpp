// The thirty-three shensha, one table of rules. A rule reads its references
// from the chart and answers with the pillars it marks; a pillar is marked
// once, however many references reach it.
//
// A rule is a union of look-ups, each read from one reference pillar (the
// year, the month or the day) and matched against the chart's pillars; asked
// for some references only, it answers with what those mark. So the pillars
// one reference marks depend on that reference and on the pillars matched
// alone, which is what lets a caller table them.
//
// Rules read from the year or the day branch never mark the reference pillar
// through its own lookup (年支查月日时，日支查年月时); rules read from a stem or
// from the month match all four pillars, the reference included. The four
// day-pillar stars (魁罡 阴差阳错 十恶大败 天赦) are read from the day pillar and
// mark it alone.

#include "shensha.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "na_yin.h"
#include "shensha_chart.h"
#include "text_counting.h"

namespace tarnel {
namespace {

using Chart = ShenshaChart;

enum class Gender { Male, Female, Unknown };

// The reference pillars a rule is asked to read, as pillar bits.
using References = int32_t;
constexpr bool reads(References refs, Pillar p) { return (refs & only(p)) != 0; }

// ---- The shapes the rules take ----------------------------------------------

// One branch, or a set of them, looked up by stem (甲 … 癸).
using BranchByStem = std::array<Branch, 10>;
using BranchesByStem = std::array<Marks, 10>;

// Looked up from the year stem and from the day stem, matched against the
// branches of all four pillars.
int32_t fromYearAndDayStems(const Chart& chart, const BranchByStem& table, References refs) {
  return (reads(refs, kYear) ? chart.onBranch(table[chart.stem[kYear]]) : 0) |
         (reads(refs, kDay) ? chart.onBranch(table[chart.stem[kDay]]) : 0);
}
int32_t fromYearAndDayStems(const Chart& chart, const BranchesByStem& table, References refs) {
  return chart.onBranches((reads(refs, kYear) ? table[chart.stem[kYear]] : 0) |
                          (reads(refs, kDay) ? table[chart.stem[kDay]] : 0));
}

// Looked up from the day stem alone, matched against all four branches.
int32_t fromDayStem(const Chart& chart, const BranchByStem& table, References refs) {
  return reads(refs, kDay) ? chart.onBranch(table[chart.stem[kDay]]) : 0;
}

// A stem or a branch looked up by the month branch (子 … 亥), matched against
// the stems or the branches of all four pillars, as the entry is.
struct StemOrBranch {
  int stem;    // or kNone
  int branch;  // or kNone
};
constexpr StemOrBranch stem(Stem s) { return {indexOf(s), kNone}; }
constexpr StemOrBranch branch(Branch b) { return {kNone, b}; }
using ByMonth = std::array<StemOrBranch, 12>;

int32_t fromMonth(const Chart& chart, const ByMonth& table, References refs) {
  if (!reads(refs, kMonth)) return 0;
  const StemOrBranch entry = table[chart.branch[kMonth]];
  return chart.onStem(entry.stem) | chart.onBranch(entry.branch);
}

// The three-harmony group of a branch: 0 申子辰, 1 巳酉丑, 2 寅午戌, 3 亥卯未.
constexpr int harmonyGroup(int branch) { return branch % 4; }
using ByGroup = std::array<Branch, 4>;
using StemByGroup = std::array<Stem, 4>;

// A stem looked up by the month branch's group, matched against all four stems.
int32_t fromMonthGroup(const Chart& chart, const StemByGroup& table, References refs) {
  return reads(refs, kMonth) ? chart.onStem(indexOf(table[harmonyGroup(chart.branch[kMonth])])) : 0;
}

// A branch looked up from the year branch by group, matched against the
// other three pillars.
int32_t fromYearGroup(const Chart& chart, const ByGroup& table, References refs) {
  if (!reads(refs, kYear)) return 0;
  return chart.onBranch(table[harmonyGroup(chart.branch[kYear])]) & otherThan(kYear);
}

// A branch looked up from the year branch and from the day branch by group,
// each matched against the other three pillars.
int32_t fromYearAndDayGroups(const Chart& chart, const ByGroup& table, References refs) {
  return fromYearGroup(chart, table, refs) |
         (reads(refs, kDay)
              ? chart.onBranch(table[harmonyGroup(chart.branch[kDay])]) & otherThan(kDay)
              : 0);
}

// A branch looked up by the year branch (子 … 亥), matched against the other
// three pillars.
using ByYearBranch = std::array<Branch, 12>;

int32_t fromYearBranch(const Chart& chart, const ByYearBranch& table, References refs) {
  return reads(refs, kYear) ? chart.onBranch(table[chart.branch[kYear]]) & otherThan(kYear) : 0;
}

// A set of the sixty pillars, bit n the pillar at place n of the cycle.
using CycleMarks = uint64_t;
template <class... Pillars>
constexpr CycleMarks cycleMarks(Pillars... pillars) {
  return ((CycleMarks{1} << cyclePlace(indexOf(pillars.first), pillars.second)) | ...);
}
constexpr std::pair<Stem, Branch> pillar(Stem s, Branch b) { return {s, b}; }

// The day pillar, when it is one of `days`.
int32_t dayPillarOneOf(const Chart& chart, CycleMarks days) {
  return static_cast<int32_t>((days >> chart.place[kDay]) & 1u) << kDay;
}
// The same, read from the day pillar itself.
int32_t dayPillarIn(const Chart& chart, CycleMarks days, References refs) {
  return reads(refs, kDay) ? dayPillarOneOf(chart, days) : 0;
}

// The season of the month branch: 0 spring (寅卯辰), 1 summer (巳午未),
// 2 autumn (申酉戌), 3 winter (亥子丑).
constexpr int seasonOf(int monthBranch) { return (monthBranch + 10) % 12 / 3; }

// ---- The rules ------------------------------------------------------------

// 甲戊庚牛羊, 乙己鼠猴乡, 丙丁猪鸡位, 壬癸兔蛇藏, 六辛逢马虎.
constexpr BranchesByStem kNobleBranches = {
    marks(kChou, kWei), marks(kZi, kShen), marks(kHai, kYou),  marks(kHai, kYou),
    marks(kChou, kWei), marks(kZi, kShen), marks(kChou, kWei), marks(kYin, kWu),
    marks(kMao, kSi),   marks(kMao, kSi)};

int32_t tianYi(const Chart& chart, Gender, References refs) {
  return fromYearAndDayStems(chart, kNobleBranches, refs);
}

// 正丁二申宫, 三壬四辛同, 五亥六甲上, 七癸八寅逢, 九丙十归乙, 子巳丑庚中.
constexpr ByMonth kHeavenlyVirtue = {branch(kSi),   stem(Stem::Geng), stem(Stem::Ding),
                                     branch(kShen), stem(Stem::Ren),  stem(Stem::Xin),
                                     branch(kHai),  stem(Stem::Jia),  stem(Stem::Gui),
                                     branch(kYin),  stem(Stem::Bing), stem(Stem::Yi)};

int32_t tianDe(const Chart& chart, Gender, References refs) {
  return fromMonth(chart, kHeavenlyVirtue, refs);
}

// 申子辰 壬, 巳酉丑 庚, 寅午戌 丙, 亥卯未 甲.
constexpr StemByGroup kMonthlyVirtue = {Stem::Ren, Stem::Geng, Stem::Bing, Stem::Jia};

int32_t yueDe(const Chart& chart, Gender, References refs) {
  return fromMonthGroup(chart, kMonthlyVirtue, refs);
}

// The branch before the month branch.
int32_t tianYiHealer(const Chart& chart, Gender, References refs) {
  return reads(refs, kMonth) ? chart.onBranch((chart.branch[kMonth] + 11) % 12) : 0;
}

int32_t xianChi(const Chart& chart, Gender, References refs) {
  return fromYearAndDayGroups(chart, {kYou, kWu, kMao, kZi}, refs);
}
int32_t yiMa(const Chart& chart, Gender, References refs) {
  return fromYearAndDayGroups(chart, {kYin, kHai, kShen, kSi}, refs);
}
int32_t jiangXing(const Chart& chart, Gender, References refs) {
  return fromYearAndDayGroups(chart, {kZi, kYou, kWu, kMao}, refs);
}
int32_t huaGai(const Chart& chart, Gender, References refs) {
  return fromYearAndDayGroups(chart, {kChen, kChou, kXu, kWei}, refs);
}

// 春秋寅子贵，冬夏卯未辰；金木马卯合，水火鸡犬多；土命逢辰巳.
constexpr Marks kChildBySeason[4] = {marks(kYin, kZi), marks(kMao, kWei, kChen), marks(kYin, kZi),
                                     marks(kMao, kWei, kChen)};
// By the year's 纳音 element, in NaYinElement order: 金 木 水 火 土.
constexpr Marks kChildByNaYin[5] = {marks(kWu, kMao), marks(kWu, kMao), marks(kYou, kXu),
                                    marks(kYou, kXu), marks(kChen, kSi)};
static_assert(static_cast<int>(NaYinElement::Earth) == 4);

// Either half of the verse: the month's season, the year's 纳音.
int32_t tongZi(const Chart& chart, Gender, References refs) {
  const Marks wanted =
      (reads(refs, kMonth) ? kChildBySeason[seasonOf(chart.branch[kMonth])] : 0) |
      (reads(refs, kYear) ? kChildByNaYin[static_cast<int>(naYinAt(chart.place[kYear]).element)]
                          : 0);
  return chart.onBranches(wanted) & (only(kDay) | only(kHour));
}

// 阳男阴女在冲前一位，阴男阳女在冲后一位.
int32_t yuanChen(const Chart& chart, Gender gender, References refs) {
  if (gender == Gender::Unknown || !reads(refs, kYear)) return 0;
  const bool yangYear = chart.stem[kYear] % 2 == 0;
  const bool before = yangYear == (gender == Gender::Male);
  return chart.onBranch((chart.branch[kYear] + (before ? 7 : 5)) % 12) & otherThan(kYear);
}

int32_t zhiBei(const Chart& chart, Gender, References refs) {
  return fromYearGroup(chart, {kShen, kSi, kYin, kHai}, refs);
}

// 年支后三位.
int32_t juanShe(const Chart& chart, Gender, References refs) {
  return reads(refs, kYear) ? chart.onBranch((chart.branch[kYear] + 9) % 12) & otherThan(kYear) : 0;
}

// The two branches left over by each 旬: 甲子旬 戌亥, 甲戌旬 申酉, … 甲寅旬 子丑.
constexpr Marks kVoidByDecade[6] = {marks(kXu, kHai),  marks(kShen, kYou), marks(kWu, kWei),
                                    marks(kChen, kSi), marks(kYin, kMao),  marks(kZi, kChou)};

// 日空 and 年空.
int32_t kongWang(const Chart& chart, Gender, References refs) {
  return (reads(refs, kDay)
              ? chart.onBranches(kVoidByDecade[chart.place[kDay] / 10]) & otherThan(kDay)
              : 0) |
         (reads(refs, kYear)
              ? chart.onBranches(kVoidByDecade[chart.place[kYear] / 10]) & otherThan(kYear)
              : 0);
}

// 甲乙生人子午中, 丙丁鸡兔定亨通, 戊己两干临四季, 庚辛寅亥禄丰隆, 壬癸巳申偏喜美.
constexpr Marks kFourSeasonEnds = marks(kChen, kXu, kChou, kWei);  // 四季: 辰戌丑未
constexpr BranchesByStem kTaiJi = {
    marks(kZi, kWu), marks(kZi, kWu),   marks(kMao, kYou), marks(kMao, kYou), kFourSeasonEnds,
    kFourSeasonEnds, marks(kYin, kHai), marks(kYin, kHai), marks(kSi, kShen), marks(kSi, kShen)};

int32_t taiJi(const Chart& chart, Gender, References refs) {
  return fromYearAndDayStems(chart, kTaiJi, refs);
}

// 甲乙巳午报君知, 丙戊申宫丁己鸡, 庚猪辛鼠壬逢虎, 癸人见卯入云梯.
constexpr BranchByStem kWenChang = {kSi, kWu, kShen, kYou, kShen, kYou, kHai, kZi, kYin, kMao};

int32_t wenChang(const Chart& chart, Gender, References refs) {
  return fromYearAndDayStems(chart, kWenChang, refs);
}

// 甲见戌, 乙见亥, 丙见丑, 丁见寅, 戊见丑, 己见寅, 庚见辰, 辛见巳, 壬见未, 癸见申.
constexpr BranchByStem kGuoYin = {kXu, kHai, kChou, kYin, kChou, kYin, kChen, kSi, kWei, kShen};

int32_t guoYin(const Chart& chart, Gender, References refs) {
  return fromYearAndDayStems(chart, kGuoYin, refs);
}

// The partner of each month's 天德: a stem by the 五合, a branch by the 六合.
constexpr ByMonth kHeavenlyVirtuePartner = {branch(kShen), stem(Stem::Yi),   stem(Stem::Ren),
                                            branch(kSi),   stem(Stem::Ding), stem(Stem::Bing),
                                            branch(kYin),  stem(Stem::Ji),   stem(Stem::Wu),
                                            branch(kHai),  stem(Stem::Xin),  stem(Stem::Geng)};

int32_t tianDeHe(const Chart& chart, Gender, References refs) {
  return fromMonth(chart, kHeavenlyVirtuePartner, refs);
}

// The 五合 partner of the 月德: 申子辰 丁, 巳酉丑 乙, 寅午戌 辛, 亥卯未 己.
constexpr StemByGroup kMonthlyVirtuePartner = {Stem::Ding, Stem::Yi, Stem::Xin, Stem::Ji};

int32_t yueDeHe(const Chart& chart, Gender, References refs) {
  return fromMonthGroup(chart, kMonthlyVirtuePartner, refs);
}

// 禄前二辰: 甲龙乙蛇丙戊羊, 丁己猴歌庚犬方, 辛猪壬牛癸逢虎.
constexpr BranchByStem kGoldenCarriage = {kChen, kSi, kWei, kShen, kWei,
                                          kShen, kXu, kHai, kChou, kYin};

int32_t jinYu(const Chart& chart, Gender, References refs) {
  return fromYearAndDayStems(chart, kGoldenCarriage, refs);
}

// The stem's 临官: 甲禄在寅, 乙禄在卯, 丙戊禄在巳, 丁己禄在午, 庚禄在申, 辛禄在酉,
// 壬禄在亥, 癸禄在子.
constexpr BranchByStem kProsperity = {kYin, kMao, kSi, kWu, kSi, kWu, kShen, kYou, kHai, kZi};

int32_t luShen(const Chart& chart, Gender, References refs) {
  return fromDayStem(chart, kProsperity, refs);
}

// The stem's 帝旺: 甲卯 乙寅 丙戊午 丁己巳 庚酉 辛申 壬子 癸亥.
constexpr BranchByStem kGoatBlade = {kMao, kYin, kWu, kSi, kWu, kSi, kYou, kShen, kZi, kHai};

int32_t yangRen(const Chart& chart, Gender, References refs) {
  return fromDayStem(chart, kGoatBlade, refs);
}

// 六丙逢寅辛见鸡, 癸临申上丁见未, 甲乙午兮庚见犬, 戊己怕辰壬怕子.
constexpr BranchByStem kRedBeauty = {kWu, kWu, kYin, kWei, kChen, kChen, kXu, kYou, kZi, kShen};

int32_t hongYan(const Chart& chart, Gender, References refs) {
  return fromDayStem(chart, kRedBeauty, refs);
}

// 卯 counted backwards by the year branch.
constexpr ByYearBranch kRedPhoenix = {kMao, kYin,  kChou, kZi, kHai, kXu,
                                      kYou, kShen, kWei,  kWu, kSi,  kChen};

int32_t hongLuan(const Chart& chart, Gender, References refs) {
  return fromYearBranch(chart, kRedPhoenix, refs);
}

// The clash of 红鸾.
constexpr ByYearBranch kHeavenlyJoy = {kYou, kShen, kWei,  kWu, kSi,  kChen,
                                       kMao, kYin,  kChou, kZi, kHai, kXu};

int32_t tianXi(const Chart& chart, Gender, References refs) {
  return fromYearBranch(chart, kHeavenlyJoy, refs);
}

// The group's 绝.
int32_t jieSha(const Chart& chart, Gender, References refs) {
  return fromYearAndDayGroups(chart, {kSi, kYin, kHai, kShen}, refs);
}

// The group's 临官.
int32_t wangShen(const Chart& chart, Gender, References refs) {
  return fromYearAndDayGroups(chart, {kHai, kShen, kSi, kYin}, refs);
}

// The clash of the group's 将星.
int32_t zaiSha(const Chart& chart, Gender, References refs) {
  return fromYearGroup(chart, {kWu, kMao, kZi, kYou}, refs);
}

// 亥子丑逐方三位，进前一辰见寅为孤，退后一辰见戌为寡.
constexpr ByYearBranch kLonelyDay = {kYin,  kYin,  kSi,  kSi,  kSi,  kShen,
                                     kShen, kShen, kHai, kHai, kHai, kYin};
constexpr ByYearBranch kWidowedNight = {kXu,   kXu,   kChou, kChou, kChou, kChen,
                                        kChen, kChen, kWei,  kWei,  kWei,  kXu};

int32_t guChen(const Chart& chart, Gender, References refs) {
  return fromYearBranch(chart, kLonelyDay, refs);
}
int32_t guaSu(const Chart& chart, Gender, References refs) {
  return fromYearBranch(chart, kWidowedNight, refs);
}

// 壬辰庚戌与庚辰，戊戌魁罡四座神.
constexpr CycleMarks kKuiGang = cycleMarks(pillar(Stem::Geng, kChen), pillar(Stem::Geng, kXu),
                                           pillar(Stem::Ren, kChen), pillar(Stem::Wu, kXu));

int32_t kuiGang(const Chart& chart, Gender, References refs) {
  return dayPillarIn(chart, kKuiGang, refs);
}

// 丙子 丁丑 戊寅 辛卯 壬辰 癸巳 and their clashes.
constexpr CycleMarks kYinYangMismatch =
    cycleMarks(pillar(Stem::Bing, kZi), pillar(Stem::Ding, kChou), pillar(Stem::Wu, kYin),
               pillar(Stem::Xin, kMao), pillar(Stem::Ren, kChen), pillar(Stem::Gui, kSi),
               pillar(Stem::Bing, kWu), pillar(Stem::Ding, kWei), pillar(Stem::Wu, kShen),
               pillar(Stem::Xin, kYou), pillar(Stem::Ren, kXu), pillar(Stem::Gui, kHai));

int32_t yinChaYangCuo(const Chart& chart, Gender, References refs) {
  return dayPillarIn(chart, kYinYangMismatch, refs);
}

// 甲辰乙巳与壬申, 丙申丁亥及庚辰, 戊戌癸亥加辛巳, 己丑都来十位神.
constexpr CycleMarks kTenEvils =
    cycleMarks(pillar(Stem::Jia, kChen), pillar(Stem::Yi, kSi), pillar(Stem::Ren, kShen),
               pillar(Stem::Bing, kShen), pillar(Stem::Ding, kHai), pillar(Stem::Geng, kChen),
               pillar(Stem::Wu, kXu), pillar(Stem::Gui, kHai), pillar(Stem::Xin, kSi),
               pillar(Stem::Ji, kChou));

int32_t shiEDaBai(const Chart& chart, Gender, References refs) {
  return dayPillarIn(chart, kTenEvils, refs);
}

// 春戊寅, 夏甲午, 秋戊申, 冬甲子, by the season of the month branch.
constexpr CycleMarks kPardonDays[4] = {
    cycleMarks(pillar(Stem::Wu, kYin)), cycleMarks(pillar(Stem::Jia, kWu)),
    cycleMarks(pillar(Stem::Wu, kShen)), cycleMarks(pillar(Stem::Jia, kZi))};

// Read from the month; the day pillar is matched.
int32_t tianShe(const Chart& chart, Gender, References refs) {
  return reads(refs, kMonth) ? dayPillarOneOf(chart, kPardonDays[seasonOf(chart.branch[kMonth])])
                             : 0;
}

struct Rule {
  const char* name;
  int32_t (*pillars)(const Chart&, Gender, References);
};

constexpr Rule kRules[] = {
    {"天乙贵人", tianYi},
    {"天德贵人", tianDe},
    {"月德贵人", yueDe},
    {"天医", tianYiHealer},
    {"咸池", xianChi},
    {"驿马", yiMa},
    {"将星", jiangXing},
    {"华盖", huaGai},
    {"童子", tongZi},
    {"元辰", yuanChen},
    {"指背", zhiBei},
    {"卷舌", juanShe},
    {"空亡", kongWang},
    {"太极贵人", taiJi},
    {"文昌贵人", wenChang},
    {"国印贵人", guoYin},
    {"天德合", tianDeHe},
    {"月德合", yueDeHe},
    {"金舆", jinYu},
    {"禄神", luShen},
    {"羊刃", yangRen},
    {"红艳煞", hongYan},
    {"红鸾", hongLuan},
    {"天喜", tianXi},
    {"劫煞", jieSha},
    {"亡神", wangShen},
    {"灾煞", zaiSha},
    {"孤辰", guChen},
    {"寡宿", guaSu},
    {"魁罡", kuiGang},
    {"阴差阳错", yinChaYangCuo},
    {"十恶大败", shiEDaBai},
    {"天赦", tianShe},
};
static_assert(std::size(kRules) == kShenshaCount);

Gender genderOf(const char* text) {
  text = orEmpty(text);
  if (sameText(text, "男")) return Gender::Male;
  if (sameText(text, "女")) return Gender::Female;
  return Gender::Unknown;
}

// The rules of the table up to a count in turn, each call known at compile
// time so that the rules are inlined into one run of code.
template <size_t... K>
uint64_t packedRules(const Chart& chart, Gender gender, std::index_sequence<K...>) {
  return ((static_cast<uint64_t>(kRules[K].pillars(chart, gender, kAllPillars) & kAllPillars)
           << (4 * K)) |
          ...);
}

template <size_t... K>
void everyRule(const Chart& chart, Gender gender, uint8_t* pillars, std::index_sequence<K...>) {
  ((pillars[K] = static_cast<uint8_t>(kRules[K].pillars(chart, gender, kAllPillars) & kAllPillars)),
   ...);
}

const Rule* ruleNamed(const char* name) {
  name = orEmpty(name);
  for (const Rule& rule : kRules) {
    if (sameText(name, rule.name)) return &rule;
  }
  return nullptr;
}

}  // namespace

int32_t shenshaPillars(const ChartCodes& codes, const char* gender, const char* name) {
  const Rule* rule = ruleNamed(name);
  Chart chart{};
  if (rule == nullptr || !readShenshaChart(codes, chart)) return 0;
  return rule->pillars(chart, genderOf(gender), kAllPillars);
}

// The reference pillar in its own place and `pillar` in the three others:
// the rule, asked to read that reference alone, reads nothing else of the
// chart but the pillars it matches.
int32_t shenshaThroughReference(const char* name, int reference, PillarCodes referencePillar,
                                PillarCodes pillar, const char* gender) {
  const Rule* rule = ruleNamed(name);
  if (rule == nullptr || reference < kYear || reference > kDay) return 0;
  ChartCodes codes{};
  for (int p = kYear; p <= kHour; ++p) {
    const PillarCodes& standing = p == reference ? referencePillar : pillar;
    codes[2 * static_cast<size_t>(p)] = static_cast<Code>(standing.stem + 1);
    codes[2 * static_cast<size_t>(p) + 1] = static_cast<Code>(kFirstBranch + standing.branch);
  }
  Chart chart{};
  if (!readShenshaChart(codes, chart)) return 0;
  return rule->pillars(chart, genderOf(gender), only(static_cast<Pillar>(reference))) & kAllPillars;
}

uint64_t packedShenshaPillars(const ChartCodes& codes, const char* gender) {
  static_assert(4 * kPackedShenshaCount <= 64);
  Chart chart{};
  if (!readShenshaChart(codes, chart)) return 0;
  return packedRules(chart, genderOf(gender), std::make_index_sequence<kPackedShenshaCount>());
}

int32_t shenshaPillarTable(const ChartCodes& codes, const char* gender, uint8_t* pillars,
                           int32_t capacity) {
  if (pillars == nullptr || capacity < 1) return 0;
  std::array<uint8_t, kShenshaCount> all{};
  uint8_t* out =
      capacity >= kShenshaCount ? pillars : all.data();  // the caller's, when it has room
  Chart chart{};
  if (readShenshaChart(codes, chart)) {
    everyRule(chart, genderOf(gender), out, std::make_index_sequence<kShenshaCount>());
  } else {
    std::fill_n(out, kShenshaCount, uint8_t{0});
  }
  const int32_t written = std::min<int32_t>(capacity, kShenshaCount);
  if (out != pillars) std::copy_n(all.begin(), written, pillars);
  return written;
}

}  // namespace tarnel
