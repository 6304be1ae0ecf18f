#pragma once
// What a blank is, for every reader of a text that skips or trims blanks:
// the information fields, the keywords and the chart text. A blank is one
// whole character of the GBK walk (text/gbk_codec.h): the ASCII white space
// (space, tab, line feed, carriage return, vertical tab, form feed) and the
// full-width space 　 (A1 A1). No other character is a blank, the
// no-break space among them.
//
// Pure functions over the caller's text: safe for concurrent access.

#include <cstddef>
#include <string_view>

#include "text/gbk_codec.h"

namespace gbk {

// True when the `length` bytes at `at` of `text`, one character of the walk,
// are a blank.
inline bool isBlankCharacter(std::string_view text, size_t at, size_t length) {
  if (length == 1) {
    const char c = text[at];
    return c == ' ' || (c >= '\t' && c <= '\r');
  }
  return length == 2 && static_cast<unsigned char>(text[at]) == 0xA1 &&
         static_cast<unsigned char>(text[at + 1]) == 0xA1;
}

// `text` without the blanks that lead and trail it.
std::string_view trimBlanks(std::string_view text);

}  // namespace gbk
