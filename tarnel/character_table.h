#pragma once
// Recognising a stem or branch: one lookup keyed by the two GBK bytes of the
// text, so no call compares strings.

#include <array>
#include <cstdint>

namespace tarnel {

// 1..10 the stems 甲 … 癸, 11..22 the branches 子 … 亥, 0 anything else.
using Code = uint8_t;
inline constexpr Code kNotACharacter = 0;
inline constexpr Code kFirstBranch = 11;
inline constexpr int kCodeCount = 23;

extern const std::array<Code, 65536> kCodeByBytePair;

inline bool isStem(Code code) { return code != kNotACharacter && code < kFirstBranch; }
inline bool isBranch(Code code) { return code >= kFirstBranch; }

// Place 0 … 59 of a sexagenary pillar in the cycle 甲子 … 癸亥: the place
// that is `stem` (甲 0 … 癸 9) modulo 10 and `branch` (子 0 … 亥 11) modulo 12.
constexpr int cyclePlace(int stem, int branch) { return ((6 * stem - 5 * branch) % 60 + 60) % 60; }

// Branches 子 0 … 亥 11 and stems 甲 0 … 癸 9, by name where a table reads
// better with names. The stems are scoped: 戊 and 午 are both "wu".
enum Branch { kZi, kChou, kYin, kMao, kChen, kSi, kWu, kWei, kShen, kYou, kXu, kHai };
enum class Stem { Jia, Yi, Bing, Ding, Wu, Ji, Geng, Xin, Ren, Gui };
constexpr int indexOf(Stem stem) { return static_cast<int>(stem); }

// Code of a NUL-terminated text that is exactly one stem or branch.
inline Code codeOf(const char* text) {
  if (text == nullptr || text[0] == '\0' || text[1] == '\0' || text[2] != '\0') {
    return kNotACharacter;
  }
  const auto first = static_cast<unsigned char>(text[0]);
  const auto second = static_cast<unsigned char>(text[1]);
  return kCodeByBytePair[(first << 8) | second];
}

// A sexagenary pillar written as its stem and its branch, two bytes each.
struct PillarCodes {
  int stem;    // 甲 0 … 癸 9
  int branch;  // 子 0 … 亥 11
};
// False for any text that is not one of the sixty pillars (a stem and a
// branch of one polarity, and nothing more).
bool readPillar(const char* text, PillarCodes& pillar);

}  // namespace tarnel
