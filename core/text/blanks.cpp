#include "text/blanks.h"

#include <algorithm>

namespace gbk {

std::string_view trimBlanks(std::string_view text) {
  size_t begin = text.size();  // first byte of the first non-blank character
  size_t end = 0;              // one past the last non-blank character
  for (size_t at = 0; at < text.size();) {
    const size_t length = characterLength(text, at);
    if (!isBlankCharacter(text, at, length)) {
      begin = std::min(begin, at);
      end = at + length;
    }
    at += length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

}  // namespace gbk
