#include "timing/event_year.h"

#include <array>

#include "text/character_code.h"

namespace bazi::timing {
namespace {

using gbk::characterAt;
using gbk::CharacterCode;
using gbk::codeOf;

enum class DigitKind { None, Ascii, FullWidth, Chinese };

struct Digit {
  DigitKind kind = DigitKind::None;
  int value = 0;
};

constexpr CharacterCode kFullWidthZero = 0xA3B0;

// The Chinese digits, 〇 ○ and 零 all zero.
struct ChineseDigit {
  CharacterCode code;
  int value;
};
constexpr std::array<ChineseDigit, 12> kChineseDigits = {{{codeOf("〇"), 0},
                                                          {codeOf("○"), 0},
                                                          {codeOf("零"), 0},
                                                          {codeOf("一"), 1},
                                                          {codeOf("二"), 2},
                                                          {codeOf("三"), 3},
                                                          {codeOf("四"), 4},
                                                          {codeOf("五"), 5},
                                                          {codeOf("六"), 6},
                                                          {codeOf("七"), 7},
                                                          {codeOf("八"), 8},
                                                          {codeOf("九"), 9}}};

Digit digitOf(CharacterCode code) {
  if (code >= '0' && code <= '9') return {DigitKind::Ascii, static_cast<int>(code - '0')};
  if (code >= kFullWidthZero && code < kFullWidthZero + 10) {
    return {DigitKind::FullWidth, static_cast<int>(code - kFullWidthZero)};
  }
  if (code < 0x80) return {};
  for (const ChineseDigit& digit : kChineseDigits) {
    if (code == digit.code) return {DigitKind::Chinese, digit.value};
  }
  return {};
}

}  // namespace

EventYearPlace findEventYear(std::string_view text) {
  DigitKind runKind = DigitKind::None;
  int runLength = 0;
  int runValue = 0;
  size_t runBegin = 0;
  const auto isYear = [&] {
    return runLength == 4 && runValue >= kFirstEventYear && runValue <= kLastEventYear;
  };
  for (size_t at = 0; at < text.size();) {
    size_t length = 0;
    const Digit digit = digitOf(characterAt(text, at, length));
    if (digit.kind != DigitKind::None && digit.kind == runKind) {
      ++runLength;
      runValue = runLength <= 4 ? runValue * 10 + digit.value : runValue;
      at += length;
      continue;
    }
    if (isYear()) return {runValue, runBegin, at};
    runKind = digit.kind;
    runLength = digit.kind == DigitKind::None ? 0 : 1;
    runValue = digit.value;
    runBegin = at;
    at += length;
  }
  return isYear() ? EventYearPlace{runValue, runBegin, text.size()} : EventYearPlace{};
}

}  // namespace bazi::timing
