// The codec's character walk: how far one GB18030 character reaches, so that
// searches and trims never split a character.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/gbk_codec.h"

namespace {

struct WalkCase {
  const char* name;
  std::string text;
  size_t at;
  size_t length;
};

TEST(CharacterWalk, MeasuresOneCharacter) {
  const WalkCase cases[] = {
      {"ascii", "a医", 0, 1},
      {"double-byte", "a医", 1, 2},
      {"trail byte in the ascii range", "\x81\x41", 0, 2},  // 丄
      {"four-byte", "\x95\x32\x82\x36", 0, 4},
      {"lead byte at the end", "a\xB0", 1, 1},
      {"lead byte before 0x7F", "\xB0\x7F", 0, 1},
      {"lead byte before 0xFF", "\xB0\xFF", 0, 1},
      {"four-byte cut short", "\x95\x32\x82", 0, 1},
      {"four-byte with a bad third byte", "\x95\x32\x20\x36", 0, 1},
      {"0x80 and 0xFF start nothing", "\x80\xFF", 0, 1},
  };
  for (const WalkCase& c : cases) EXPECT_EQ(gbk::characterLength(c.text, c.at), c.length) << c.name;
}

TEST(CharacterWalk, StepsThroughMixedText) {
  const std::string text = "甲a\x95\x32\x82\x36乙";
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size(); at += gbk::characterLength(text, at)) starts.push_back(at);
  EXPECT_EQ(starts, (std::vector<size_t>{0, 2, 3, 7}));
}

}  // namespace
