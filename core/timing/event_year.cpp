#include "timing/event_year.h"

#include <array>
#include <string_view>

#include "text/gbk_codec.h"

namespace bazi::timing {
namespace {

enum class DigitKind { None, Ascii, FullWidth, Chinese };

struct Digit {
  DigitKind kind = DigitKind::None;
  int value = 0;
};

// The Chinese digits, 〇 ○ and 零 all zero.
struct ChineseDigit {
  std::string_view character;
  int value;
};
const std::array<ChineseDigit, 12> kChineseDigits = {{{"〇", 0},
                                                      {"○", 0},
                                                      {"零", 0},
                                                      {"一", 1},
                                                      {"二", 2},
                                                      {"三", 3},
                                                      {"四", 4},
                                                      {"五", 5},
                                                      {"六", 6},
                                                      {"七", 7},
                                                      {"八", 8},
                                                      {"九", 9}}};

constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kFullWidthZero = 0xB0;

Digit digitOf(std::string_view character) {
  if (character.size() == 1) {
    const char c = character[0];
    return c >= '0' && c <= '9' ? Digit{DigitKind::Ascii, c - '0'} : Digit{};
  }
  if (character.size() != 2) return {};
  const auto lead = static_cast<unsigned char>(character[0]);
  const auto trail = static_cast<unsigned char>(character[1]);
  if (lead == kFullWidthLead && trail >= kFullWidthZero && trail < kFullWidthZero + 10) {
    return {DigitKind::FullWidth, trail - kFullWidthZero};
  }
  for (const ChineseDigit& digit : kChineseDigits) {
    if (character == digit.character) return {DigitKind::Chinese, digit.value};
  }
  return {};
}

}  // namespace

int eventYear(std::string_view text) {
  DigitKind runKind = DigitKind::None;
  int runLength = 0;
  int runValue = 0;
  const auto yearOfRun = [&] {
    const bool year =
        runLength == 4 && runValue >= kFirstEventYear && runValue <= kLastEventYear;
    return year ? runValue : 0;
  };
  for (size_t at = 0; at < text.size();) {
    const size_t length = gbk::characterLength(text, at);
    const Digit digit = digitOf(text.substr(at, length));
    at += length;
    if (digit.kind != DigitKind::None && digit.kind == runKind) {
      ++runLength;
      runValue = runLength <= 4 ? runValue * 10 + digit.value : runValue;
      continue;
    }
    if (const int year = yearOfRun()) return year;
    runKind = digit.kind;
    runLength = digit.kind == DigitKind::None ? 0 : 1;
    runValue = digit.value;
  }
  return yearOfRun();
}

}  // namespace bazi::timing
