/*
 * Builds a ShenshaReferences table by asking 取神煞参照柱位 for every reference, held pillar and
 * candidate pillar. One table per star and 性别 is kept in the calculator's ShenshaReferencesKept
 * map, under its mutex.
 */
#include "analysis/shensha_references.h"

#include "lists/choice_lists.h"

namespace bazi {

ShenshaReferences::ShenshaReferences(PillarCalculator& calculator, int item,
                                     const std::string& gender) {
  static const auto texts = [] {
    std::array<std::string, kSixtyPillars> all;
    for (int n = 0; n < kSixtyPillars; ++n)
      all[static_cast<size_t>(n)] = PillarRelations::pillarText(n);
    return all;
  }();
  const std::string name(ShenshaList.items[static_cast<size_t>(item)]);
  // 3 references × 60 held pillars × 60 candidates gives 10,800 calls per table.
  for (size_t reference = 0; reference < marks_.size(); ++reference) {
    for (size_t held = 0; held < texts.size(); ++held) {
      for (size_t pillar = 0; pillar < texts.size(); ++pillar) {
        const int places = calculator.取神煞参照柱位(texts[held], static_cast<int>(reference),
                                                     texts[pillar], gender, name);
        // A single -1 marks the whole table unanswered, leaving marks_ partial;
        // shenshaReferencesOf then returns null instead of it.
        if (places < 0) {
          answered_ = false;
          return;
        }
        // Bit p of the answer sets bit `pillar` in place p. An answer of 5 for held 0 and pillar
        // 12 marks pillar 12 in the year and day places.
        for (size_t p = 0; p < 4; ++p) {
          if (((static_cast<unsigned>(places) >> p) & 1u) != 0) {
            marks_[reference][held][p] |= uint64_t{1} << pillar;
          }
        }
      }
    }
  }
}

// Asked once per calculator, through the table it keeps of its first star.
bool tablesShensha(PillarCalculator& calculator) {
  // The table built here is kept, so later calls only look it up.
  return shenshaReferencesOf(calculator, 1, std::string()) != nullptr;
}

const ShenshaReferences* shenshaReferencesOf(PillarCalculator& calculator, int item,
                                             const std::string& gender) {
  if (item < 1 || item > ChartShensha::kCount) return nullptr;
  ShenshaReferencesKept& kept = *calculator.shenshaKept_;
  // The lock is held through construction, so two threads asking for the same star build it once
  // and the second waits.
  const std::lock_guard lock(kept.mutex);
  std::unique_ptr<const ShenshaReferences>& table = kept.tables[{item, gender}];
  // An unanswered table is kept too, so the calculator is not asked again.
  if (table == nullptr) table = std::make_unique<const ShenshaReferences>(calculator, item, gender);
  return table->answered() ? table.get() : nullptr;
}

}  // namespace bazi
