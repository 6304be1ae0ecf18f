#include "text/gbk_codec.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>

namespace gbk {
namespace {

// iconv_open reports failure as (iconv_t)-1.
bool opened(iconv_t handle) {
  return handle != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}

bool isAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// One iconv handle per direction and thread: iconv_open is costly and a
// handle keeps shift state, so handles are neither shared nor reopened.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (opened(handle_)) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; a sequence that cannot be converted is skipped by
  // `skipBytes` input bytes and replaced by `replacement`.
  std::string convert(std::string_view in, std::string_view replacement) {
    std::string out;
    out.resize(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0) {
      char* dst = out.data() + used;
      size_t dstLeft = out.size() - used;
      size_t rc = iconv(handle_, &src, &srcLeft, &dst, &dstLeft);
      used = out.size() - dstLeft;
      if (rc != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
      } else {  // EILSEQ or EINVAL: one bad byte, replace and go on
        out.resize(used);
        out.append(replacement);
        used = out.size();
        out.resize(used + srcLeft * 2 + 8);
        ++src;
        --srcLeft;
      }
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t handle_;
};

// The two-byte GB18030 code of every character of the Basic Multilingual
// Plane that has one (all of GBK among them), taken from iconv itself once, so
// that the common case needs no iconv call: a load converts millions of short
// fields, and iconv's per-call cost dominates there.
class TwoByteCodes {
 public:
  TwoByteCodes() {
    iconv_t handle = iconv_open("GB18030", "UTF-8");
    if (!opened(handle)) return;
    for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      char in[3];
      size_t inLeft = 0;
      if (cp < 0x800) {
        in[0] = static_cast<char>(0xC0 | cp >> 6);
        in[1] = static_cast<char>(0x80 | (cp & 0x3F));
        inLeft = 2;
      } else {
        in[0] = static_cast<char>(0xE0 | cp >> 12);
        in[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        in[2] = static_cast<char>(0x80 | (cp & 0x3F));
        inLeft = 3;
      }
      char out[8];
      char* src = in;
      char* dst = out;
      size_t outLeft = sizeof out;
      iconv(handle, nullptr, nullptr, nullptr, nullptr);
      if (iconv(handle, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) continue;
      if (dst - out == 2) {
        codes_[cp] = static_cast<uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                           static_cast<unsigned char>(out[1]));
      }
    }
    iconv_close(handle);
  }

  // Puts the GB18030 form of `utf8` in `out`; false (with `out` in an
  // unspecified state) when a character is not a two-byte one or the text is
  // not well-formed, which iconv then handles. No character takes more bytes
  // in GB18030 than in UTF-8, so `out` is written through a pointer.
  bool convert(std::string_view utf8, std::string& out) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    out.resize(n);
    char* written = out.data();
    for (size_t i = 0; i < n;) {
      const unsigned char c = bytes[i];
      if (c < 0x80) {
        *written++ = static_cast<char>(c);
        ++i;
        continue;
      }
      uint32_t cp;
      if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (bytes[i + 1] & 0xC0) == 0x80) {
        cp = (c & 0x1Fu) << 6 | (bytes[i + 1] & 0x3Fu);
        i += 2;
      } else if (c >= 0xE0 && c <= 0xEF && i + 2 < n && (bytes[i + 1] & 0xC0) == 0x80 &&
                 (bytes[i + 2] & 0xC0) == 0x80) {
        cp = (c & 0x0Fu) << 12 | (bytes[i + 1] & 0x3Fu) << 6 | (bytes[i + 2] & 0x3Fu);
        i += 3;
        if (cp < 0x800) return false;  // overlong
      } else {
        return false;
      }
      const uint16_t code = codes_[cp];  // surrogates were never filled in
      if (code == 0) return false;
      *written++ = static_cast<char>(code >> 8);
      *written++ = static_cast<char>(code & 0xFF);
    }
    out.resize(static_cast<size_t>(written - out.data()));
    return true;
  }

 private:
  std::array<uint16_t, 0x10000> codes_{};
};

// Characters the system converter cannot take round: glibc's GB18030 tables
// follow the 2022 edition for the two-byte codes (A6D9 is now U+FE10, FE59 is
// U+9FB4, FE51 is U+20087) but give the private-use characters those codes
// stood for no code of their own, so they would come back as "?". Here they
// get the codes the standard gives them: the 18 that the 2022 edition moved
// take four-byte codes, and the 6 whose codes glibc gave to characters beyond
// the Basic Multilingual Plane keep their two-byte codes, while those
// characters take their own four-byte codes (which glibc also reads).
struct SpecialCode {
  char32_t character;
  std::string_view code;
};
constexpr SpecialCode kSpecialCodes[] = {
    {0xE78D, "\x84\x31\x82\x36"},  {0xE78E, "\x84\x31\x82\x37"},  {0xE78F, "\x84\x31\x82\x38"},
    {0xE790, "\x84\x31\x82\x39"},  {0xE791, "\x84\x31\x83\x30"},  {0xE792, "\x84\x31\x83\x31"},
    {0xE793, "\x84\x31\x83\x32"},  {0xE794, "\x84\x31\x83\x33"},  {0xE795, "\x84\x31\x83\x34"},
    {0xE796, "\x84\x31\x83\x35"},  {0xE81E, "\x82\x35\x90\x37"},  {0xE826, "\x82\x35\x90\x38"},
    {0xE82B, "\x82\x35\x90\x39"},  {0xE82C, "\x82\x35\x91\x30"},  {0xE832, "\x82\x35\x91\x31"},
    {0xE843, "\x82\x35\x91\x32"},  {0xE854, "\x82\x35\x91\x33"},  {0xE864, "\x82\x35\x91\x34"},
    {0xE816, "\xFE\x51"},          {0xE817, "\xFE\x52"},          {0xE818, "\xFE\x53"},
    {0xE831, "\xFE\x6C"},          {0xE83B, "\xFE\x76"},          {0xE855, "\xFE\x91"},
    {0x20087, "\x95\x32\x90\x31"}, {0x20089, "\x95\x32\x90\x33"}, {0x200CC, "\x95\x32\x97\x30"},
    {0x215D7, "\x95\x36\xB9\x37"}, {0x2298F, "\x96\x30\xBA\x35"}, {0x241FE, "\x96\x35\xB6\x30"},
};

const SpecialCode* specialForCharacter(char32_t character) {
  if (character < 0xE78D || (character > 0xE864 && character < 0x20087) || character > 0x241FE) {
    return nullptr;
  }
  for (const SpecialCode& special : kSpecialCodes) {
    if (special.character == character) return &special;
  }
  return nullptr;
}

const SpecialCode* specialForCode(std::string_view code) {
  const auto lead = static_cast<unsigned char>(code[0]);
  if (lead != 0x82 && lead != 0x84 && lead != 0xFE) return nullptr;  // the others glibc reads
  for (const SpecialCode& special : kSpecialCodes) {
    if (special.code == code) return &special;
  }
  return nullptr;
}

// Length and value of the well-formed UTF-8 character at the start of
// `text`; length 0 when there is none.
std::pair<size_t, char32_t> utf8Character(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(0);
  size_t length = c < 0x80                 ? 1
                  : c >= 0xC2 && c <= 0xDF ? 2
                  : c >= 0xE0 && c <= 0xEF ? 3
                  : c >= 0xF0 && c <= 0xF4 ? 4
                                           : 0;
  if (length == 0 || length > text.size()) return {0, 0};
  char32_t value = length == 1 ? c : c & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    value = value << 6 | (byte(i) & 0x3F);
  }
  return {length, value};
}

// Length of the GB18030 character at the start of `text` by its byte
// pattern, 1 for a byte that starts none.
size_t gb18030Length(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(0) < 0x81 || byte(0) == 0xFF || text.size() < 2) return 1;
  if (byte(1) >= 0x30 && byte(1) <= 0x39) return text.size() >= 4 ? 4 : 1;
  return 2;
}
}  // namespace

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  fromUtf8(utf8, out);
  return out;
}

void fromUtf8(std::string_view utf8, std::string& out) {
  if (isAscii(utf8)) {
    out.assign(utf8);
    return;
  }
  static const TwoByteCodes twoByteCodes;
  if (twoByteCodes.convert(utf8, out)) return;
  thread_local Converter converter("GB18030", "UTF-8");
  // The special characters are taken out; iconv converts the runs between.
  out.clear();
  size_t runStart = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto [length, character] = utf8Character(utf8.substr(i));
    const SpecialCode* special = length >= 3 ? specialForCharacter(character) : nullptr;
    if (!special) {
      i += length == 0 ? 1 : length;
      continue;
    }
    out += converter.convert(utf8.substr(runStart, i - runStart), "?");
    out += special->code;
    i += length;
    runStart = i;
  }
  out += converter.convert(utf8.substr(runStart), "?");
}

std::string toUtf8(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  thread_local Converter converter("UTF-8", "GB18030");
  std::string out;
  size_t runStart = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t length = gb18030Length(text.substr(i));
    const SpecialCode* special = length > 1 ? specialForCode(text.substr(i, length)) : nullptr;
    if (!special || special->character > 0xFFFF) {
      i += length;
      continue;
    }
    out += converter.convert(text.substr(runStart, i - runStart), "\xEF\xBF\xBD");
    out += static_cast<char>(0xEE);  // U+E000 to U+EFFF: three bytes starting EE
    out += static_cast<char>(0x80 | ((special->character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (special->character & 0x3F));
    i += length;
    runStart = i;
  }
  out += converter.convert(text.substr(runStart), "\xEF\xBF\xBD");
  return out;
}

bool isValidUtf8(std::string_view text) {
  // RFC 3629: no overlong forms, no surrogates, nothing beyond U+10FFFF. The
  // bytes of such forms would otherwise pass here and fail the conversion.
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    unsigned char low = 0x80;  // allowed range of the second byte
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    const unsigned char second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (int k = 2; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

bool isValidGb18030(std::string_view text) {
  // Four-byte codes counted from 0x81308130: the BMP part ends at 0x8431A439,
  // the part for U+10000 to U+10FFFF runs from 0x90308130 to 0xE3329A35.
  constexpr uint32_t kLastBmpCode = 39419;
  constexpr uint32_t kFirstPlaneCode = 189000;
  constexpr uint32_t kLastPlaneCode = 1237575;
  for (size_t i = 0; i < text.size();) {
    const size_t length = characterLength(text, i);
    const auto byte = [&](size_t k) {
      return static_cast<uint32_t>(static_cast<unsigned char>(text[i + k]));
    };
    if (length == 1 && byte(0) >= 0x80) return false;
    if (length == 4) {
      const uint32_t code =
          (((byte(0) - 0x81) * 10 + (byte(1) - 0x30)) * 126 + (byte(2) - 0x81)) * 10 +
          (byte(3) - 0x30);
      if (code > kLastBmpCode && (code < kFirstPlaneCode || code > kLastPlaneCode)) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace gbk
