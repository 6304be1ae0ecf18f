#pragma once
// The common Chinese names of the principal places of time zones abroad
// ("America/New_York" → "纽约"), so that a birth abroad is found as people
// write it. Pure; usable from any thread.

#include <string_view>

namespace bazi::places {

// The GBK name, or empty for a zone without one here.
std::string_view chineseNameOfZone(std::string_view zone);

}  // namespace bazi::places
