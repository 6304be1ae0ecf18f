#include "text/shown_text.h"

#include <limits>

namespace shown {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendHexByte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// Length of the well-formed UTF-8 character at `i`, 0 when there is none.
size_t characterLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// C1 controls (U+0080 to U+009F) steer terminals as the C0 ones do.
bool isC1Control(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

void appendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      appendHexByte(out, c);
  }
}

}  // namespace

std::string text(std::string_view utf8, size_t maxCharacters) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++characters) {
    if (characters == maxCharacters) {
      out += "\xE2\x80\xA6";  // …
      break;
    }
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const size_t length = characterLength(utf8, i);
    if (length == 0) {
      appendHexByte(out, c);
      ++i;
    } else if (length == 1 && (c < 0x20 || c == 0x7F)) {
      appendEscaped(out, c);
      ++i;
    } else if (length == 2 && isC1Control(utf8, i)) {
      out += "\\u00";
      out += kHex[static_cast<unsigned char>(utf8[i + 1]) >> 4];
      out += kHex[static_cast<unsigned char>(utf8[i + 1]) & 0x0F];
      i += 2;
    } else {
      out.append(utf8.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string oneLine(std::string_view utf8) {
  return text(utf8, std::numeric_limits<size_t>::max());
}

}  // namespace shown
