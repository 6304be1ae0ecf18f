// The one codec: GB18030 on the inside, UTF-8 at the edges, nothing lost.

#include "text/gbk_codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(GbkCodec, RoundTripsGbkAndCharactersOutsideIt) {
  EXPECT_EQ(gbk::fromUtf8(utf8(u8"甲子")), "\xBC\xD7\xD7\xD3");
  EXPECT_EQ(gbk::fromUtf8(utf8(u8"\U00020000")), "\x95\x32\x82\x36");
  for (const char8_t* text : {u8"", u8"ascii", u8"张某甲 。！", u8"\U00020000名", u8"€"}) {
    EXPECT_EQ(gbk::toUtf8(gbk::fromUtf8(utf8(text))), utf8(text));
  }
}

std::string utf8Of(uint32_t cp) {
  std::string out;
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
  return out;
}

// The table behind the fast path must say what iconv says, character by
// character, for the whole Basic Multilingual Plane.
TEST(GbkCodec, AgreesWithIconvOnEveryBmpCharacter) {
  iconv_t reference = iconv_open("GB18030", "UTF-8");
  ASSERT_NE(reference, reinterpret_cast<iconv_t>(-1));
  int differences = 0;
  for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string in = utf8Of(cp);
    char out[8];
    char* src = in.data();
    char* dst = out;
    size_t inLeft = in.size(), outLeft = sizeof out;
    iconv(reference, nullptr, nullptr, nullptr, nullptr);
    if (iconv(reference, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) continue;
    if (gbk::fromUtf8("a" + in + "b") != "a" + std::string(out, dst) + "b" && ++differences < 5) {
      ADD_FAILURE() << "U+" << std::hex << cp;
    }
  }
  iconv_close(reference);
  EXPECT_EQ(differences, 0);
}

TEST(GbkCodec, MixesTwoAndFourByteCharacters) {
  EXPECT_EQ(gbk::fromUtf8(utf8(u8"甲\U00020000乙\u20AC")),
            "\xBC\xD7\x95\x32\x82\x36\xD2\xD2\xA2\xE3");
}

TEST(GbkCodec, BadBytesBecomeMarks) {
  EXPECT_EQ(gbk::fromUtf8("a\xFF"
                          "b"),
            "a?b");
  EXPECT_EQ(gbk::fromUtf8("\xE7\x94\xB2\xE7\x94"), "\xBC\xD7??");  // cut short at the end
  EXPECT_EQ(gbk::fromUtf8("\xED\xA0\x80"), "???");                 // a surrogate
  EXPECT_EQ(gbk::toUtf8("a\xFF"), utf8(u8"a\uFFFD"));
}

std::string utf8OfScalar(uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  if (cp >= 0x80) out += static_cast<char>(0x80 | (cp & 0x3F));
  return out;
}

// Every Unicode scalar value, 1,112,064 of them, survives the trip inside and
// back: all in one text, and each alone between two Chinese characters.
TEST(GbkCodec, EveryUnicodeScalarValueRoundTrips) {
  std::string all;
  size_t count = 0;
  int failures = 0;
  for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    ++count;
    const std::string one = utf8OfScalar(cp);
    all += one;
    const std::string framed = utf8(u8"甲") + one + utf8(u8"子");
    if (gbk::toUtf8(gbk::fromUtf8(framed)) != framed && ++failures <= 5) {
      ADD_FAILURE() << "U+" << std::hex << cp;
    }
  }
  EXPECT_EQ(count, 1112064u);
  EXPECT_TRUE(gbk::toUtf8(gbk::fromUtf8(all)) == all);
}

// The private-use characters the system converter has no round trip for,
// with the codes GB18030 gives them, and the characters beyond the Basic
// Multilingual Plane that share two-byte codes with them in that converter.
struct StandardCode {
  char32_t character;
  const char* code;
};

TEST(GbkCodec, PrivateUseCharactersTakeTheirStandardCodes) {
  const StandardCode codes[] = {
      {0xE78D, "\x84\x31\x82\x36"},  {0xE796, "\x84\x31\x83\x35"},  {0xE81E, "\x82\x35\x90\x37"},
      {0xE864, "\x82\x35\x91\x34"},  {0xE816, "\xFE\x51"},          {0xE855, "\xFE\x91"},
      {0x20087, "\x95\x32\x90\x31"}, {0x241FE, "\x96\x35\xB6\x30"}, {0xFE10, "\xA6\xD9"},
      {0x9FB4, "\xFE\x59"},
  };
  for (const StandardCode& c : codes) {
    EXPECT_EQ(gbk::fromUtf8(utf8OfScalar(c.character)), c.code)
        << std::hex << static_cast<uint32_t>(c.character);
    EXPECT_EQ(gbk::toUtf8(c.code), utf8OfScalar(c.character))
        << std::hex << static_cast<uint32_t>(c.character);
  }
}

TEST(GbkCodec, ValidUtf8IsStrict) {
  EXPECT_TRUE(gbk::isValidUtf8(utf8(u8"甲子 \U00020000 \U0010FFFF")));
  const char* invalid[] = {
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\xAF",      // overlong three-byte form
      "\xED\xA0\x80",      // a surrogate
      "\xF0\x80\x80\xAF",  // overlong four-byte form
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xE7\x94",          // cut short
      "\xBC\xD7\xD7\xD3",  // GBK 甲子
  };
  for (const char* text : invalid) EXPECT_FALSE(gbk::isValidUtf8(text)) << text;
}

}  // namespace
