// The relations as the tradition lists them, one table per kind, read into
// tables by pair of stems and pair of branches at compile time.
//
// Settled points: 午未 combine to 土; 戊 and 己 clash with nothing; two equal
// stems or branches form nothing but 自刑 (辰辰 午午 酉酉 亥亥); a half
// harmony holds the 旺 branch (生旺 or 旺墓), the 生墓 pair without it is 拱合;
// 暗合 is 寅丑, 卯申 and 午亥 alone. A pair keeps its kinds inside a full group
// (申子辰 also gives the 半合 申子 and 子辰).

#include "relations.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace tarnel {
namespace {

using enum Stem;

struct StemPair {
  Stem a;
  Stem b;
  uint8_t entry;
};
struct BranchPair {
  Branch a;
  Branch b;
  uint8_t entry;
};
struct BranchTriple {
  std::array<Branch, 3> branches;
  uint8_t entry;
};

// ---- Stems ------------------------------------------------------------------

// 甲己合土, 乙庚合金, 丙辛合水, 丁壬合木, 戊癸合火.
constexpr StemPair kStemCombinations[] = {
    {Jia, Ji, kEarth}, {Yi, Geng, kMetal}, {Bing, Xin, kWater}, {Ding, Ren, kWood}, {Wu, Gui, kFire}};
// 甲庚, 乙辛, 丙壬, 丁癸: opposite directions; 戊己 stand in the centre.
constexpr StemPair kStemClashes[] = {
    {Jia, Geng, kNoElement}, {Yi, Xin, kNoElement}, {Bing, Ren, kNoElement}, {Ding, Gui, kNoElement}};

// ---- Branches ---------------------------------------------------------------

// 子丑合土, 寅亥合木, 卯戌合火, 辰酉合金, 巳申合水, 午未合土.
constexpr BranchPair kBranchCombinations[] = {{kZi, kChou, kEarth}, {kYin, kHai, kWood},
                                              {kMao, kXu, kFire},   {kChen, kYou, kMetal},
                                              {kSi, kShen, kWater}, {kWu, kWei, kEarth}};
// Six apart.
constexpr BranchPair kBranchClashes[] = {
    {kZi, kWu, kNoElement},   {kChou, kWei, kNoElement}, {kYin, kShen, kNoElement},
    {kMao, kYou, kNoElement}, {kChen, kXu, kNoElement},  {kSi, kHai, kNoElement}};
// 生旺: 申子 亥卯 寅午 巳酉; 旺墓: 子辰 卯未 午戌 酉丑; the element of their group.
constexpr BranchPair kHalfHarmonies[] = {
    {kShen, kZi, kWater}, {kHai, kMao, kWood}, {kYin, kWu, kFire}, {kSi, kYou, kMetal},
    {kZi, kChen, kWater}, {kMao, kWei, kWood}, {kWu, kXu, kFire},  {kYou, kChou, kMetal}};
// 生墓, the 旺 branch missing: 申辰 亥未 寅戌 巳丑.
constexpr BranchPair kArchedHarmonies[] = {
    {kShen, kChen, kWater}, {kHai, kWei, kWood}, {kYin, kXu, kFire}, {kSi, kChou, kMetal}};
// 子卯; any two of 寅巳申; any two of 丑戌未.
constexpr BranchPair kPunishments[] = {
    {kZi, kMao, kNoElement},   {kYin, kSi, kNoElement},  {kSi, kShen, kNoElement},
    {kShen, kYin, kNoElement}, {kChou, kXu, kNoElement}, {kXu, kWei, kNoElement},
    {kWei, kChou, kNoElement}};
// The same branch twice.
constexpr BranchPair kSelfPunishments[] = {{kChen, kChen, kNoElement},
                                           {kWu, kWu, kNoElement},
                                           {kYou, kYou, kNoElement},
                                           {kHai, kHai, kNoElement}};
constexpr BranchPair kHarms[] = {
    {kZi, kWei, kNoElement},  {kChou, kWu, kNoElement}, {kYin, kSi, kNoElement},
    {kMao, kChen, kNoElement}, {kShen, kHai, kNoElement}, {kYou, kXu, kNoElement}};
constexpr BranchPair kBreaks[] = {
    {kZi, kYou, kNoElement},  {kMao, kWu, kNoElement}, {kChen, kChou, kNoElement},
    {kWei, kXu, kNoElement},  {kYin, kHai, kNoElement}, {kSi, kShen, kNoElement}};
// The main hidden stems combine: 寅甲 丑己, 卯乙 申庚, 午丁 亥壬.
constexpr BranchPair kHiddenCombinations[] = {
    {kYin, kChou, kNoElement}, {kMao, kShen, kNoElement}, {kWu, kHai, kNoElement}};

// 生 旺 墓: 申子辰 水, 亥卯未 木, 寅午戌 火, 巳酉丑 金.
constexpr BranchTriple kThreeHarmonies[] = {{{kShen, kZi, kChen}, kWater},
                                            {{kHai, kMao, kWei}, kWood},
                                            {{kYin, kWu, kXu}, kFire},
                                            {{kSi, kYou, kChou}, kMetal}};
// The seasons' directions: 寅卯辰 木, 巳午未 火, 申酉戌 金, 亥子丑 水.
constexpr BranchTriple kDirectionalGatherings[] = {{{kYin, kMao, kChen}, kWood},
                                                   {{kSi, kWu, kWei}, kFire},
                                                   {{kShen, kYou, kXu}, kMetal},
                                                   {{kHai, kZi, kChou}, kWater}};
constexpr BranchTriple kThreePunishments[] = {{{kYin, kSi, kShen}, kNoElement},
                                              {{kChou, kXu, kWei}, kNoElement}};

// ---- The tables by pair -----------------------------------------------------

using PairEntries = std::array<uint8_t, kRelationCount>;
using StemTable = std::array<std::array<PairEntries, 10>, 10>;
using BranchTable = std::array<std::array<PairEntries, 12>, 12>;

template <std::size_t n>
constexpr void enterStems(StemTable& table, Relation kind, const StemPair (&pairs)[n]) {
  const auto k = static_cast<std::size_t>(kind);
  for (const StemPair& pair : pairs) {
    table[indexOf(pair.a)][indexOf(pair.b)][k] = pair.entry;
    table[indexOf(pair.b)][indexOf(pair.a)][k] = pair.entry;
  }
}

template <std::size_t n>
constexpr void enterBranches(BranchTable& table, Relation kind, const BranchPair (&pairs)[n]) {
  const auto k = static_cast<std::size_t>(kind);
  for (const BranchPair& pair : pairs) {
    table[pair.a][pair.b][k] = pair.entry;
    table[pair.b][pair.a][k] = pair.entry;
  }
}

constexpr StemTable kStemTable = [] {
  StemTable table{};
  enterStems(table, Relation::StemCombination, kStemCombinations);
  enterStems(table, Relation::StemClash, kStemClashes);
  return table;
}();

constexpr BranchTable kBranchTable = [] {
  BranchTable table{};
  enterBranches(table, Relation::BranchCombination, kBranchCombinations);
  enterBranches(table, Relation::BranchClash, kBranchClashes);
  enterBranches(table, Relation::HalfHarmony, kHalfHarmonies);
  enterBranches(table, Relation::ArchedHarmony, kArchedHarmonies);
  enterBranches(table, Relation::Punishment, kPunishments);
  enterBranches(table, Relation::SelfPunishment, kSelfPunishments);
  enterBranches(table, Relation::Harm, kHarms);
  enterBranches(table, Relation::Break, kBreaks);
  enterBranches(table, Relation::HiddenCombination, kHiddenCombinations);
  return table;
}();

// The entry of the group whose three branches are exactly `branches`, or
// kNotFormed.
template <std::size_t n>
uint8_t tripleEntry(const BranchTriple (&groups)[n], std::array<int, 3> branches) {
  std::sort(branches.begin(), branches.end());
  for (const BranchTriple& group : groups) {
    std::array<int, 3> members = {group.branches[0], group.branches[1], group.branches[2]};
    std::sort(members.begin(), members.end());
    if (members == branches) return group.entry;
  }
  return kNotFormed;
}

int32_t writeEntries(const PairEntries& entries, uint8_t* kinds, int32_t capacity) {
  if (kinds == nullptr || capacity < 1) return 0;
  const int32_t written = std::min(capacity, kRelationCount);
  std::copy_n(entries.begin(), written, kinds);
  return written;
}

// ---- Growth stages ----------------------------------------------------------

constexpr const char* kStages[] = {"长生", "沐浴", "冠带", "临官", "帝旺", "衰",
                                   "病",   "死",   "墓",   "绝",   "胎",   "养"};
// 甲木长生在亥，乙木长生在午，丙戊长生在寅，丁己长生在酉，庚金长生在巳，辛金长生在子，
// 壬水长生在申，癸水长生在卯 (戊 as 丙 and 己 as 丁: 火土同宫).
constexpr Branch kBirthBranches[] = {kHai, kWu, kYin, kYou, kYin, kYou, kSi, kZi, kShen, kMao};

}  // namespace

int32_t pairRelations(PillarCodes a, PillarCodes b, uint8_t* kinds, int32_t capacity) {
  PairEntries entries = kBranchTable[a.branch][b.branch];
  const PairEntries& stems = kStemTable[a.stem][b.stem];
  for (std::size_t k = 0; k < entries.size(); ++k) entries[k] |= stems[k];
  return writeEntries(entries, kinds, capacity);
}

int32_t tripleRelations(PillarCodes a, PillarCodes b, PillarCodes c, uint8_t* kinds,
                        int32_t capacity) {
  const std::array<int, 3> branches = {a.branch, b.branch, c.branch};
  PairEntries entries{};
  entries[static_cast<std::size_t>(Relation::ThreeHarmony)] =
      tripleEntry(kThreeHarmonies, branches);
  entries[static_cast<std::size_t>(Relation::DirectionalGathering)] =
      tripleEntry(kDirectionalGatherings, branches);
  entries[static_cast<std::size_t>(Relation::ThreePunishment)] =
      tripleEntry(kThreePunishments, branches);
  return writeEntries(entries, kinds, capacity);
}

int32_t noRelations(uint8_t* kinds, int32_t capacity) {
  return writeEntries(PairEntries{}, kinds, capacity);
}

// Yang stems count forward from their 长生 branch, yin stems backward (阳顺阴逆).
const char* growthStage(int stem, int branch) {
  if (stem < 0 || stem > 9 || branch < 0 || branch > 11) return "";
  const int birth = kBirthBranches[stem];
  const int steps = stem % 2 == 0 ? branch - birth : birth - branch;
  return kStages[(steps + 12) % 12];
}

}  // namespace tarnel
