#pragma once
// The one place where texts change encoding. Inside the program every text is
// a GBK byte string; files, Qt and the terminal speak UTF-8. GB18030 is used
// for the GBK side: it agrees with GBK on every GBK character and encodes every
// other Unicode character too, so no name is lost on a round trip.
//
// Functions of their arguments alone, over constant tables: safe for concurrent access.

#include <cstddef>
#include <string>
#include <string_view>

namespace gbk {

// UTF-8 to GB18030. Invalid UTF-8 bytes become '?'.
std::string fromUtf8(std::string_view utf8);
// The same into `out`, whose storage is used again: for a reader of many
// texts. `utf8` must not lie in `out`.
void fromUtf8(std::string_view utf8, std::string& out);

// GB18030 to UTF-8. Bytes that form no character become U+FFFD.
std::string toUtf8(std::string_view gbk);

// True when the text is valid UTF-8 (used to detect a file's encoding).
bool isValidUtf8(std::string_view text);

// True when every byte of the text belongs to a GB18030 character: ASCII, a
// double-byte code, or a four-byte code that stands for a Unicode character
// (0x81308130 to 0x8431A439 for the rest of the BMP, 0x90308130 to
// 0xE3329A35 for the planes above it).
bool isValidGb18030(std::string_view text);

// The character walk: the length in bytes of the GB18030 character that
// starts at byte `at` of `text` (at < text.size()): 2 for a GBK double-byte
// character, 4 for a four-byte one, 1 for ASCII and for a byte that starts no
// character, so a walk over any bytes always moves on. Searching and trimming
// step through texts this way, never by single bytes, so that they never take
// the trailing byte of one character and the leading byte of the next for a
// character of their own.
inline size_t characterLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) {
    return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
  };
  const unsigned lead = byte(0);
  if (lead < 0x81 || lead > 0xFE) return 1;
  const unsigned second = byte(1);
  if (second >= 0x30 && second <= 0x39) {
    const unsigned third = byte(2);
    const unsigned fourth = byte(3);
    return third >= 0x81 && third <= 0xFE && fourth >= 0x30 && fourth <= 0x39 ? 4 : 1;
  }
  return second >= 0x40 && second <= 0xFE && second != 0x7F ? 2 : 1;
}

}  // namespace gbk
