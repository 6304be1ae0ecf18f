#pragma once
// The statistics of the matches against the loaded charts, written as CSV in
// place of the matches.

#include <ostream>

#include "analysis/pillar_calculator.h"
#include "workspace/workspace.h"

namespace bazi::cli {

// Features of the results against those of the records, with the ten gods as
// the yinYangSwap box of the query gave them.
void writeStats(const Workspace& workspace, bool yinYangSwap, PillarCalculator& calculator,
                std::ostream& out);

}  // namespace bazi::cli
