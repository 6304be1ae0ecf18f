#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ShownCase {
  const char* name;
  std::string input;
  std::string shown;
};

void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

const ShownCase kShownCases[] = {
    {"PlainTextStays", "sex", "sex"},
    {"ChineseStays", "\xE5\xA7\x93\xE5\x90\x8D", "\xE5\xA7\x93\xE5\x90\x8D"},
    {"LineBreaksAreNamed", "a\r\nb\tc", "a\\r\\nb\\tc"},
    {"TerminalEscapeIsHex", "\x1b[31mred", "\\x1b[31mred"},
    {"DeleteIsHex", "a\x7f", "a\\x7f"},
    {"C1ControlIsEscaped",
     "a\xC2\x9B"
     "31m",
     "a\\u009b31m"},
    {"NulIsHex", std::string("a\0b", 3), "a\\x00b"},
    {"InvalidUtf8ByteIsHex", "a\xFF\xC3", "a\\xff\\xc3"},
    {"SurrogateBytesAreHex", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
    {"SixtyCharactersStay", std::string(60, 'x'), std::string(60, 'x')},
    {"LongerIsCut", std::string(61, 'x'), std::string(60, 'x') + "\xE2\x80\xA6"},
    {"CutCountsCharactersNotBytes", std::string(30, 'y') + std::string(90, '\n'),
     std::string(30, 'y') +
         [] {
           std::string escaped;
           for (int i = 0; i < 30; ++i) escaped += "\\n";
           return escaped;
         }() +
         "\xE2\x80\xA6"},
};

class ShownTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownTextTest, EscapesAndCuts) {
  EXPECT_EQ(shown::text(GetParam().input), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownTextTest, ::testing::ValuesIn(kShownCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShownText, OneLineEscapesButNeverCuts) {
  const std::string path = std::string(200, 'p') + "\n.edb";
  EXPECT_EQ(shown::oneLine(path), std::string(200, 'p') + "\\n.edb");
}

}  // namespace
