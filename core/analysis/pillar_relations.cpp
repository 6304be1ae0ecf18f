/*
 * Builds, once per calculator, the tables PillarRelations reads. The sixty pillar texts are formed
 * from StemList and BranchList. The calculator is then asked about each unordered pair and each
 * sorted triple, each stem on each branch, and each pillar's 纳音. Repeated relation answers are
 * folded into one numbered list. pillarRelationsOf guards that construction with the calculator's
 * once-flag, and sixtyPillarsOf turns a chart's stem-and-branch shapes into cycle numbers for
 * those tables.
 */
#include "analysis/pillar_relations.h"

#include <algorithm>
#include <span>

namespace bazi {
namespace {

constexpr int kFirstNamedItem = 2;  // of StemList and BranchList, after "-" and "不指定"

// The texts are copied once into a static array. `stem` must be 0 to 9, since no range is checked.
const std::string& stemText(int stem) {
  static const auto texts = [] {
    std::array<std::string, 10> all;
    for (size_t s = 0; s < all.size(); ++s) all[s] = StemList.items[kFirstNamedItem + s];
    return all;
  }();
  return texts[static_cast<size_t>(stem)];
}

// Same for branches, which must be 0 to 11: BranchList items 2 to 13.
const std::string& branchText(int branch) {
  static const auto texts = [] {
    std::array<std::string, 12> all;
    for (size_t b = 0; b < all.size(); ++b) all[b] = BranchList.items[kFirstNamedItem + b];
    return all;
  }();
  return texts[static_cast<size_t>(branch)];
}

// The NaYinList item of the element of a 纳音 name: the item whose last
// character is the name's last, as "纳音金" ends like "海中金".
int naYinElementItem(const std::string& name) {
  // One GBK character is two bytes, so a name shorter than that has no element. Only items after
  // the kNaYinNames named 纳音 are searched, so a named item is never a candidate.
  constexpr size_t kCharacter = 2;
  if (name.size() < kCharacter) return 0;
  const std::string_view last = std::string_view(name).substr(name.size() - kCharacter);
  for (int item = 1 + kNaYinNames; item < NaYinList.size(); ++item) {
    if (NaYinList.items[static_cast<size_t>(item)].ends_with(last)) return item;
  }
  return 0;
}

}  // namespace

// Pillar 59 gives stem 9 and branch 11, 癸亥; pillar 12 gives stem 2 and branch 0, 丙子.
std::string PillarRelations::pillarText(int pillar) {
  return stemText(stemOf(pillar)) + branchText(branchOf(pillar));
}

// The linear search keeps answers_ free of duplicates, so equal ids mean equal answers.
// kindsFormed_ is pushed alongside, keeping both vectors index-aligned. An answer forming kinds 1
// and 3 gets mask 0b101.
uint16_t PillarRelations::idOf(const RelationAnswer& answer) {
  const auto known = std::find(answers_.begin(), answers_.end(), answer);
  if (known != answers_.end()) return static_cast<uint16_t>(known - answers_.begin());
  answers_.push_back(answer);
  uint16_t kinds = 0;
  for (int kind = 1; kind <= kRelationItems; ++kind) {
    if (answer.forms(kind)) kinds |= static_cast<uint16_t>(1u << (kind - 1));
  }
  kindsFormed_.push_back(kinds);
  return static_cast<uint16_t>(answers_.size() - 1);
}

// Each unordered pair and each multiset of three is asked once; the tables
// then hold the answer under every order.
PillarRelations::PillarRelations(PillarCalculator& calculator)
    : answers_(1), kindsFormed_(1), tripleIds_(kTripleCount) {
  // Made once here rather than in each of the 37,820 triple calls.
  std::array<std::string, kSixtyPillars> texts;
  for (int p = 0; p < kSixtyPillars; ++p) texts[static_cast<size_t>(p)] = pillarText(p);
  // Reused for every call, so each calculator call must write all kRelationItems entries, or an
  // entry from the previous answer carries over.
  RelationAnswer answer;
  for (int a = 0; a < kSixtyPillars; ++a) {
    for (int b = a; b < kSixtyPillars; ++b) {
      calculator.取两柱关系(texts[static_cast<size_t>(a)], texts[static_cast<size_t>(b)],
                            answer.entries);
      const uint16_t id = idOf(answer);
      kindsOfPairs_ |= kindsFormed_[id];
      // Written under both orders so pairId needs no sorting.
      pairIds_[static_cast<size_t>(a) * kSixtyPillars + static_cast<size_t>(b)] = id;
      pairIds_[static_cast<size_t>(b) * kSixtyPillars + static_cast<size_t>(a)] = id;
      // c starts at b, so each multiset is asked once: 60·61·62/6 = 37,820 triples, exactly
      // kTripleCount. tripleIndex maps any order onto that slot.
      for (int c = b; c < kSixtyPillars; ++c) {
        calculator.取三柱关系(texts[static_cast<size_t>(a)], texts[static_cast<size_t>(b)],
                              texts[static_cast<size_t>(c)], answer.entries);
        const uint16_t triple = idOf(answer);
        tripleIds_[tripleIndex(a, b, c)] = triple;
        kindsOfTriples_ |= kindsFormed_[triple];
      }
    }
  }
  for (int s = 0; s < 10; ++s) {
    for (int b = 0; b < 12; ++b) {
      // std::max stores any negative item as 0.
      const int item = findItem(StageList, calculator.取十二长生(stemText(s), branchText(b)));
      stages_[static_cast<size_t>(s)][static_cast<size_t>(b)] =
          static_cast<uint8_t>(std::max(item, 0));
    }
  }
  for (int p = 0; p < kSixtyPillars; ++p) {
    const std::string name = calculator.取干支纳音(texts[static_cast<size_t>(p)]);
    const int item = findItem(NaYinList, name);
    // Only the named items 1 to kNaYinNames count. An element item, or a text outside the list,
    // leaves both entries 0.
    const bool named = item >= 1 && item <= kNaYinNames;
    naYin_[static_cast<size_t>(p)] = static_cast<uint8_t>(named ? item : 0);
    naYinElement_[static_cast<size_t>(p)] =
        static_cast<uint8_t>(named ? naYinElementItem(name) : 0);
  }
}

std::optional<SixtyPillars> sixtyPillarsOf(const ChartText& chart) {
  if (!chart.isChart()) return std::nullopt;
  SixtyPillars pillars;
  pillars.count = chart.pillarCount;
  for (int p = 0; p < chart.pillarCount; ++p) {
    const int shape = chart.shapes[static_cast<size_t>(p)];
    // Each shape is split by kChartBranches into stem and branch. A stem and branch of different
    // parity, such as stem 0 with branch 1, give -1, and the whole chart is rejected.
    const int pillar = PillarRelations::pillarOf(shape / kChartBranches, shape % kChartBranches);
    if (pillar < 0) return std::nullopt;
    pillars.numbers[static_cast<size_t>(p)] = static_cast<uint8_t>(pillar);
  }
  return pillars;
}

const PillarRelations& pillarRelationsOf(PillarCalculator& calculator) {
  // call_once makes concurrent first callers wait while one builds the tables; later calls only
  // read relations_.
  std::call_once(calculator.relationsAsked_, [&calculator] {
    calculator.relations_ = std::make_unique<const PillarRelations>(calculator);
  });
  return *calculator.relations_;
}

}  // namespace bazi
