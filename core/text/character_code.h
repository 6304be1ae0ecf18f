#pragma once
// A GBK character as one number, for readers that walk a text by whole
// characters: ASCII as itself, a double-byte character as lead × 256 + trail.
// Pure; usable from any thread.

#include <cstddef>
#include <string_view>

#include "text/gbk_codec.h"

namespace gbk {

using CharacterCode = unsigned;

// A four-byte GB18030 character, or a byte that starts no character.
inline constexpr CharacterCode kOtherCharacter = 0xFFFFFFFF;

// The code of a one-character GBK literal ("年"): its two bytes.
constexpr CharacterCode codeOf(std::string_view character) {
  return static_cast<unsigned char>(character[0]) << 8 | static_cast<unsigned char>(character[1]);
}

// The code of the character at byte `at` of `text`; `length` receives its
// length in bytes.
inline CharacterCode characterAt(std::string_view text, size_t at, size_t& length) {
  length = characterLength(text, at);
  if (length == 1) return static_cast<unsigned char>(text[at]);
  if (length != 2) return kOtherCharacter;
  return static_cast<unsigned char>(text[at]) << 8 | static_cast<unsigned char>(text[at + 1]);
}

}  // namespace gbk
