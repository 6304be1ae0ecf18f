#pragma once
// Condition sets and charts several benchmarks share, so that their figures
// speak of the same query over the same kind of collection. Compiled with GBK
// literals, like the core it feeds.

#include <random>
#include <string>

#include "conditions/condition_panel.h"

namespace bazi::bench {

// Sets row `k` of `group` as a user picks it; `reveal` only where given.
void setRow(ConditionPanel& panel, Group group, int k, const char* subject, const char* position,
            const char* count, const char* reveal = nullptr);

// Ten set rows spread over groups A to G: the query the benchmarks compare.
ConditionPanel tenRows();

// Four of the first thirteen shensha, read from stems, the month, the year
// and day branches and, for 元辰, the record's 性别.
ConditionPanel fourShenshaRows();

// Two of the first thirteen shensha and two of the later twenty (禄神 from the
// day stem, 魁罡 from the day pillar) beside them.
ConditionPanel fourMixedShenshaRows();

// Four relation rows, two growth-stage rows and one 纳音 row (groups I to
// K), each with a count most charts meet, so that nearly every chart is
// tested on all seven.
ConditionPanel sevenRelationRows();

// Pillar `n` (from 0) of the sexagenary cycle, counted on past 60.
std::string sexagenaryPillar(size_t n);

// Four pillars of the sexagenary cycle drawn from `random`, spaced as records
// hold them. Draws four numbers, one a pillar.
std::string randomChart(std::mt19937& random);

}  // namespace bazi::bench
