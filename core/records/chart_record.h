#pragma once
// A chart record: the 26 texts of one birth chart, in the fixed column order.
//
// Plain values; a RecordView of a table no one changes is safe for concurrent access.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bazi {

inline constexpr int kFieldCount = 26;
inline constexpr int kChartField = 5;   // "八字", the field the query decomposes
inline constexpr int kGenderField = 1;  // "性别", read by the shensha 元辰 and 性别 conditions
inline constexpr int kBirthField = 2;   // "阳历生日", read for the start of the luck
inline constexpr int kFirstEventField = 18;    // "流年事件1"; 流年事件2–5 follow it
inline constexpr int kMarriageDateField = 11;  // "结婚时间", a dated event of its own

// An owning record, used to build records and to pass them around.
using ChartRecord = std::array<std::string, kFieldCount>;

// The 26 column titles, row 0 of both tables (GBK).
extern const std::array<std::string_view, kFieldCount> ColumnTitles;

class TextDictionary;

// A read-only view of one record stored in a table. Its compact form, for
// records whose every text is shorter than 192 bytes (nearly all), is one
// byte per field, then the fields' bytes:
//   0–191      the text, of that many bytes;
//   0xC0–0xFD  no bytes: entry 0–61 of the column's dictionary;
//   0xFE       two bytes: entry 62 + their little-endian number.
// The dictionary is found at the start of the chunk the block lies in, and
// chunks are aligned to kChunkAlignment. The wide form, marked by a first
// byte 0xFF, is three bytes of padding, the 26 fields' 32-bit end offsets and
// the texts. Valid while the table it came from, or one listing the same
// record, keeps it.
class RecordView {
 public:
  // Entries of a column's dictionary whose code fits in the length byte.
  static constexpr size_t kByteCodes = 0xFE - 0xC0;
  // Storage chunks of compact blocks start on this alignment with a ChunkHeader.
  static constexpr size_t kChunkAlignment = size_t{8} << 20;
  struct ChunkHeader {
    const TextDictionary* dictionary;
  };

  RecordView() = default;
  explicit RecordView(const char* block) : block_(block) {}

  // Read for every chart of a walk, so kept where the compiler sees it.
  std::string_view field(int column) const {
    const auto* tags = reinterpret_cast<const unsigned char*>(block_);
    if (tags[0] == kWideMarker) return wideField(column);
    if (tags[column] >= kFirstCode) return codedField(column);
    return std::string_view(block_ + kCompactHeaderBytes + bytesBefore(column), tags[column]);
  }
  ChartRecord toRecord() const;

  // The stored block, which also tells records apart.
  const char* block() const { return block_; }

 private:
  friend class ChartTable;
  static constexpr unsigned char kWideMarker = 0xFF;
  static constexpr unsigned char kFirstCode = 0xC0;
  static constexpr unsigned char kTwoByteCode = 0xFE;
  // Texts this long or longer make the record wide.
  static constexpr size_t kLongText = kFirstCode;
  static constexpr size_t kCompactHeaderBytes = kFieldCount;
  static constexpr size_t kWideHeaderBytes = 4 + sizeof(uint32_t) * kFieldCount;

  std::string_view codedField(int column) const;

  // The bytes the first `column` fields take after the header, eight tags at
  // a step. Reads up to 31 bytes from the block's start: a table leaves room
  // after its last block.
  size_t bytesBefore(int column) const {
    if constexpr (std::endian::native == std::endian::little) {
      size_t sum = 0;
      int k = 0;
      for (; k + 8 <= column; k += 8) sum += bytesOfTags(wordAt(k));
      if (k < column) sum += bytesOfTags(wordAt(k) & ((uint64_t{1} << (8 * (column - k))) - 1));
      return sum;
    } else {
      const auto* tags = reinterpret_cast<const unsigned char*>(block_);
      size_t sum = 0;
      for (int k = 0; k < column; ++k) sum += bytesOfTag(tags[k]);
      return sum;
    }
  }
  static size_t bytesOfTag(unsigned char tag) {
    return tag < kFirstCode ? tag : tag == kTwoByteCode ? 2 : 0;
  }
  uint64_t wordAt(int k) const {
    uint64_t word;
    std::memcpy(&word, block_ + k, sizeof word);
    return word;
  }
  // The bytes eight tags stand for: a text's tag is its length, a one-byte
  // code none, a two-byte code two.
  static size_t bytesOfTags(uint64_t tags) {
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;
    const uint64_t coded = tags & (tags << 1) & kHighBits;  // tags of 0xC0 and above
    const uint64_t texts = tags & ~((coded >> 7) * 0xFF);
    const uint64_t apart = tags ^ (uint64_t{kTwoByteCode} * 0x0101010101010101u);
    const uint64_t twoByte = ~(((apart & kLowBits) + kLowBits) | apart | kLowBits);
    return byteSum(texts) + 2 * static_cast<size_t>(std::popcount(twoByte));
  }
  static size_t byteSum(uint64_t word) {
    constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFu;
    const uint64_t pairs = (word & kEvenBytes) + ((word >> 8) & kEvenBytes);
    return static_cast<size_t>((pairs * 0x0001000100010001u) >> 48);
  }
  uint32_t wideEnd(int column) const {
    uint32_t end;
    std::memcpy(&end, block_ + 4 + sizeof(uint32_t) * static_cast<size_t>(column), sizeof end);
    return end;
  }
  std::string_view wideField(int column) const {
    const uint32_t begin = column == 0 ? 0 : wideEnd(column - 1);
    return std::string_view(block_ + kWideHeaderBytes + begin, wideEnd(column) - begin);
  }

  const char* block_ = nullptr;
};

// True when the two views hold the same 26 texts.
bool sameTexts(RecordView a, RecordView b);

}  // namespace bazi
