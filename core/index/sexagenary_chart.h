#pragma once
// A chart text as four pillars of the sixty (甲子 = 0 … 癸亥 = 59): whether
// it is one, and its place when charts are put in sexagenary order, year
// pillar first, then month, day and hour.
//
// Pure; may be used from several threads.

#include <cstdint>
#include <optional>
#include <string_view>

namespace bazi {

// True when `gbkChart` reads as four pillars (analysis/chart_text.h), each of
// the sixty.
bool isFourSexagenaryPillars(std::string_view gbkChart);

// ((year × 60 + month) × 60 + day) × 60 + hour, each pillar's number in the
// sixty; nothing for a text that is not four such pillars.
std::optional<uint32_t> sexagenaryOrderOf(std::string_view gbkChart);

}  // namespace bazi
