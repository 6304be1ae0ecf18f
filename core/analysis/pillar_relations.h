#pragma once
// What the calculator says of how the sixty pillars act on each other and of
// the growth stages, asked once and kept in tables: the relations of every
// pair and every triple of pillars, the stage of every stem on every branch,
// and every pillar's 纳音. Whatever tests or shows relations, stages or 纳音
// reads these tables and asks the calculator nothing per chart.
//
// Pillars are numbered as in the cycle, 甲子 0 … 癸亥 59: pillar n has the
// stem n mod 10 and the branch n mod 12, stems 甲 0 … 癸 9 and branches 子 0 …
// 亥 11 in StemList and BranchList order (the numbers of timing/cycle.h).
//
// The tables of a calculator are made on first use (pillarRelationsOf), then
// only read: safe for concurrent access.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/chart_text.h"
#include "analysis/pillar_calculator.h"
#include "lists/choice_lists.h"

namespace bazi {

inline constexpr int kSixtyPillars = 60;

// What a pair or a triple of pillars forms, as the calculator answers it: for
// RelationList item k + 1, in entries[k], 0 when not formed, otherwise 1 +
// the RelationElementList item of the element formed.
struct RelationAnswer {
  std::array<uint8_t, kRelationItems> entries{};

  // `kind` a RelationList item (1 天干五合 … 14 暗合).
  bool forms(int kind) const { return entry(kind) != 0; }
  // The RelationElementList item of the element formed with `kind` (0 "-":
  // none, or not formed).
  int elementOf(int kind) const { return entry(kind) > 1 ? entry(kind) - 1 : 0; }
  // Formed, and with `element` unless that is 0 ("-": any).
  bool forms(int kind, int element) const {
    return forms(kind) && (element == 0 || elementOf(kind) == element);
  }
  friend bool operator==(const RelationAnswer&, const RelationAnswer&) = default;

 private:
  int entry(int kind) const {
    return kind >= 1 && kind <= kRelationItems ? entries[static_cast<size_t>(kind - 1)] : 0;
  }
};

class PillarRelations {
 public:
  // Asks `calculator` about every pair and triple of the sixty pillars (the
  // order within them does not matter), every stem on every branch, and every
  // pillar's 纳音.
  explicit PillarRelations(PillarCalculator& calculator);

  // The pillar of stem `stem` and branch `branch`, or -1 when the two differ
  // in polarity (no pillar of the cycle).
  static constexpr int pillarOf(int stem, int branch) {
    if (stem < 0 || stem > 9 || branch < 0 || branch > 11 || stem % 2 != branch % 2) return -1;
    return (6 * stem - 5 * branch + 120) % kSixtyPillars;
  }
  static int stemOf(int pillar) { return pillar % 10; }
  static int branchOf(int pillar) { return pillar % 12; }
  // "甲子" for 0 (GBK).
  static std::string pillarText(int pillar);

  // What pillars `a` and `b` form; what `a`, `b` and `c` form together.
  const RelationAnswer& pair(int a, int b) const { return answers_[pairId(a, b)]; }
  const RelationAnswer& triple(int a, int b, int c) const { return answers_[tripleId(a, b, c)]; }
  // The same by number: answer(pairId(a, b)) is pair(a, b). Equal numbers,
  // equal answers.
  uint16_t pairId(int a, int b) const {
    return pairIds_[static_cast<size_t>(a) * kSixtyPillars + static_cast<size_t>(b)];
  }
  uint16_t tripleId(int a, int b, int c) const { return tripleIds_[tripleIndex(a, b, c)]; }
  const RelationAnswer& answer(uint16_t id) const { return answers_[id]; }
  // Bit k - 1 for each RelationList item k the answer numbered `id` forms.
  uint16_t kindsFormed(uint16_t id) const { return kindsFormed_[id]; }
  // The same for every kind some pair forms, and some triple.
  uint16_t kindsOfPairs() const { return kindsOfPairs_; }
  uint16_t kindsOfTriples() const { return kindsOfTriples_; }
  // The StageList item (1 长生 … 12 养) of stem `stem` on branch `branch`; 0
  // when the calculator names no stage of the list.
  int stage(int stem, int branch) const {
    return stages_[static_cast<size_t>(stem)][static_cast<size_t>(branch)];
  }
  // The NaYinList item of the pillar's 纳音 (1 海中金 … 30 大海水), and that of
  // its element (31 纳音金 … 35 纳音土); 0 when the calculator gives none of
  // the list.
  int naYin(int pillar) const { return naYin_[static_cast<size_t>(pillar)]; }
  int naYinElement(int pillar) const { return naYinElement_[static_cast<size_t>(pillar)]; }

 private:
  // Triples by the multiset of their pillars: a <= b <= c at
  // C(c + 2, 3) + C(b + 1, 2) + a.
  static constexpr size_t kTripleCount = 62 * 61 * 60 / 6;
  // Sorted without branches: the pillars of a chart come in no order a
  // processor could guess.
  static size_t tripleIndex(int a, int b, int c) {
    const int low = std::min(std::min(a, b), c);
    const int high = std::max(std::max(a, b), c);
    const int middle = a + b + c - low - high;
    const auto n = static_cast<size_t>(high) + 2, m = static_cast<size_t>(middle) + 1;
    return n * (n - 1) * (n - 2) / 6 + m * (m - 1) / 2 + static_cast<size_t>(low);
  }
  uint16_t idOf(const RelationAnswer& answer);

  std::vector<RelationAnswer> answers_;  // distinct answers, the empty one first
  std::vector<uint16_t> kindsFormed_;    // by answer
  uint16_t kindsOfPairs_ = 0, kindsOfTriples_ = 0;
  std::array<uint16_t, size_t{kSixtyPillars} * kSixtyPillars> pairIds_{};
  std::vector<uint16_t> tripleIds_;
  std::array<std::array<uint8_t, 12>, 10> stages_{};
  std::array<uint8_t, kSixtyPillars> naYin_{};
  std::array<uint8_t, kSixtyPillars> naYinElement_{};
};

// The tables of `calculator`, asked of it on the first call and kept for as
// long as it lives. Safe to call from several threads at once: the first
// call asks, the others wait for it.
const PillarRelations& pillarRelationsOf(PillarCalculator& calculator);

// The pillars a chart gives as numbers of the sixty: year, month, day and,
// when `count` is 4, the hour.
struct SixtyPillars {
  std::array<uint8_t, 4> numbers{};
  int count = 0;
};

// Those of `chart`; nothing for no chart, or unless every pillar it gives is
// a pillar of the cycle.
std::optional<SixtyPillars> sixtyPillarsOf(const ChartText& chart);

}  // namespace bazi
