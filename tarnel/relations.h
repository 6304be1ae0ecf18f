#pragma once
// How pillars act on each other, and the twelve growth stages: the relations
// two pillars form (their stems: 天干五合, 天干相冲; their branches: 地支六合,
// 六冲, 半合, 拱合, 相刑, 自刑, 六害, 六破, 暗合), those three pillars form
// (三合, 三会, 三刑), with the element a combination forms, and the stage of
// a stem on a branch. Constant tables only: safe to call from any number of
// threads.

#include <cstdint>

#include "character_table.h"

namespace tarnel {

// The kinds, in the order of the answers' entries.
enum class Relation {
  StemCombination,       // 天干五合
  StemClash,             // 天干相冲
  BranchCombination,     // 地支六合
  BranchClash,           // 地支六冲
  ThreeHarmony,          // 三合
  HalfHarmony,           // 半合
  ArchedHarmony,         // 拱合
  DirectionalGathering,  // 三会
  Punishment,            // 相刑
  ThreePunishment,       // 三刑
  SelfPunishment,        // 自刑
  Harm,                  // 六害
  Break,                 // 六破
  HiddenCombination,     // 暗合
};
inline constexpr int kRelationCount = 14;

// An answer's entry for one kind: kNotFormed, or the element the pillars form
// with it as 1 + its place in the list "-", "金", "木", "水", "火", "土"
// (kNoElement for a kind that forms none).
inline constexpr uint8_t kNotFormed = 0;
inline constexpr uint8_t kNoElement = 1;
enum FormedElement : uint8_t { kMetal = 2, kWood, kWater, kFire, kEarth };

// The kinds two pillars form, entry k for kind k, for each k below both
// `capacity` and kRelationCount; returns how many entries it wrote (0 for a
// null `kinds` or a capacity below 1). The three-pillar kinds are never
// formed by two.
int32_t pairRelations(PillarCodes a, PillarCodes b, uint8_t* kinds, int32_t capacity);
// The kinds three pillars form together, as pairRelations writes them: only
// 三合, 三会 and 三刑 can be formed, when the three branches are exactly the
// three of a group. The order of the pillars does not matter.
int32_t tripleRelations(PillarCodes a, PillarCodes b, PillarCodes c, uint8_t* kinds,
                        int32_t capacity);
// Writes kNotFormed into the entries pairRelations would write.
int32_t noRelations(uint8_t* kinds, int32_t capacity);

// The growth stage ("长生", "沐浴", … "养") of stem 甲 0 … 癸 9 on branch
// 子 0 … 亥 11.
const char* growthStage(int stem, int branch);

}  // namespace tarnel
