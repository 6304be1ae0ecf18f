/*
 * Looks up positions and group rules with range checks: positionAt returns Invalid for an index
 * outside its list, and rulesOf throws for no group.
 */
#include "conditions/group_rules.h"

#include <stdexcept>

namespace bazi {

Position positionAt(std::span<const Position> places, int index) {
  if (index < 0 || static_cast<size_t>(index) >= places.size()) return {Place::Invalid};
  return places[static_cast<size_t>(index)];
}

const GroupRules& rulesOf(Group group) {
  const auto index = static_cast<size_t>(group);
  if (index >= kGroupRules.size()) throw std::out_of_range("no such condition group");
  return kGroupRules[index];
}

}  // namespace bazi
