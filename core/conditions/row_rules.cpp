/*
 * Decides a reveal radio from the settled subject's count on the stems and among the hidden stems;
 * None, like any value outside these options, never holds.
 */
#include "conditions/row_rules.h"

namespace bazi {

bool revealHolds(RevealOption option, int onStems, int amongHidden) {
  switch (option) {
    case RevealOption::Unrestricted:
      return true;
    case RevealOption::Revealed:
      return onStems != 0;
    case RevealOption::Floating:
      return amongHidden == 0;
    case RevealOption::Rooted:
      return amongHidden != 0;
    case RevealOption::NotRevealed:
      return onStems == 0;
    case RevealOption::None:
      break;
  }
  return false;
}

}  // namespace bazi
