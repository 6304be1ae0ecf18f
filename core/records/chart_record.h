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

// A read-only view of one record stored in a table. Its compact form, for
// records whose every text is shorter than 255 bytes (nearly all), is the 26
// texts' one-byte lengths, then the texts. The wide form, marked by a first
// byte 0xFF, is three bytes of padding, the 26 fields' 32-bit end offsets and
// the texts. Valid while the table it came from, or one listing the same
// record, keeps it.
class RecordView {
 public:
  RecordView() = default;
  explicit RecordView(const char* block) : block_(block) {}

  // Read for every chart of a walk, so kept where the compiler sees it.
  std::string_view field(int column) const {
    const auto* lengths = reinterpret_cast<const unsigned char*>(block_);
    if (lengths[0] == kWideMarker) return wideField(column);
    return std::string_view(block_ + kCompactHeaderBytes + lengthsBefore(column), lengths[column]);
  }
  ChartRecord toRecord() const;

  // The stored block, header and texts, for copying a record whole.
  const char* block() const { return block_; }
  size_t blockBytes() const;

 private:
  friend class ChartTable;
  static constexpr unsigned char kWideMarker = 0xFF;
  // Texts this long or longer make the record wide.
  static constexpr size_t kLongText = kWideMarker;
  static constexpr size_t kCompactHeaderBytes = kFieldCount;
  static constexpr size_t kWideHeaderBytes = 4 + sizeof(uint32_t) * kFieldCount;

  // The sum of the first `column` one-byte lengths, eight at a step. Reads
  // up to 31 bytes from the block's start: a table leaves room after its last block.
  size_t lengthsBefore(int column) const {
    if constexpr (std::endian::native == std::endian::little) {
      size_t sum = 0;
      int k = 0;
      for (; k + 8 <= column; k += 8) sum += byteSum(wordAt(k));
      if (k < column) sum += byteSum(wordAt(k) & ((uint64_t{1} << (8 * (column - k))) - 1));
      return sum;
    } else {
      const auto* lengths = reinterpret_cast<const unsigned char*>(block_);
      size_t sum = 0;
      for (int k = 0; k < column; ++k) sum += lengths[k];
      return sum;
    }
  }
  uint64_t wordAt(int k) const {
    uint64_t word;
    std::memcpy(&word, block_ + k, sizeof word);
    return word;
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
