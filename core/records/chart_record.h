#pragma once
// A chart record: the 26 texts of one birth chart, in the fixed column order.
//
// Plain values; a RecordView of a table no one changes is safe for concurrent access.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bazi {

inline constexpr int kFieldCount = 26;
inline constexpr int kChartField = 5;   // "八字", the field the query decomposes
inline constexpr int kGenderField = 1;  // "性别", read by the shensha 元辰 and 性别 conditions
inline constexpr int kBirthField = 2;   // "阳历生日", read for the start of the luck
inline constexpr int kFirstEventField = 18;  // "流年事件1"; 流年事件2–5 follow it

// An owning record, used to build records and to pass them around.
using ChartRecord = std::array<std::string, kFieldCount>;

// The 26 column titles, row 0 of both tables (GBK).
extern const std::array<std::string_view, kFieldCount> ColumnTitles;

// A read-only view of one record stored in a table: a header of the 26
// fields' end offsets, then their texts. The offsets are 16-bit when the
// texts take fewer than 65535 bytes, as nearly every record's do; a longer
// record's header is the marker 0xFFFF, two bytes of padding and 32-bit
// offsets. Valid while the table it came from, or one listing the same
// record, keeps it.
class RecordView {
 public:
  RecordView() = default;
  explicit RecordView(const char* block) : block_(block) {}

  // Read for every chart of a walk, so kept where the compiler sees it.
  std::string_view field(int column) const {
    const bool wide = isWide(block_);
    const uint32_t begin = column == 0 ? 0 : endOf(column - 1, wide);
    return std::string_view(block_ + headerBytes(wide) + begin, endOf(column, wide) - begin);
  }
  ChartRecord toRecord() const;

  // The stored block, header and texts, for copying a record whole.
  const char* block() const { return block_; }
  size_t blockBytes() const {
    const bool wide = isWide(block_);
    return headerBytes(wide) + endOf(kFieldCount - 1, wide);
  }

  // The bytes of the block of a record whose texts take `textBytes`, and its
  // header, written to `block`, from the fields' end offsets.
  static size_t blockBytesFor(size_t textBytes) {
    return headerBytes(isWideText(textBytes)) + textBytes;
  }
  static char* writeHeader(char* block, const uint32_t (&ends)[kFieldCount]);

 private:
  static constexpr uint16_t kWideMarker = 0xFFFF;
  static constexpr size_t kNarrowHeaderBytes = sizeof(uint16_t) * kFieldCount;
  static constexpr size_t kWideHeaderBytes = 4 + sizeof(uint32_t) * kFieldCount;
  static bool isWideText(size_t textBytes) { return textBytes >= kWideMarker; }
  static size_t headerBytes(bool wide) { return wide ? kWideHeaderBytes : kNarrowHeaderBytes; }
  static bool isWide(const char* block) {
    uint16_t first;
    std::memcpy(&first, block, sizeof first);
    return first == kWideMarker;
  }
  uint32_t endOf(int column, bool wide) const {
    const auto k = static_cast<size_t>(column);
    if (!wide) {
      uint16_t end;
      std::memcpy(&end, block_ + sizeof(uint16_t) * k, sizeof end);
      return end;
    }
    uint32_t end;
    std::memcpy(&end, block_ + 4 + sizeof(uint32_t) * k, sizeof end);
    return end;
  }

  const char* block_ = nullptr;
};

}  // namespace bazi
