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
inline constexpr int kFirstEventField = 18;    // "流年事件1"; 流年事件2–5 follow it
inline constexpr int kMarriageDateField = 11;  // "结婚时间", a dated event of its own

// An owning record, used to build records and to pass them around.
using ChartRecord = std::array<std::string, kFieldCount>;

// The 26 column titles, row 0 of both tables (GBK).
extern const std::array<std::string_view, kFieldCount> ColumnTitles;

// A read-only view of one record stored in a table. A block is written once
// and never changed. Its compact form, for records whose every text is
// shorter than 255 bytes (nearly all), is 26 one-byte text lengths, a 32-bit
// mask of the fields stored by reference, then per field either its text or,
// for a reference, the 3-byte distance back from the block's start to an
// equal text stored earlier in the same chunk of the table (the collections
// repeat places, schooling, events and dates a great deal). The wide form,
// marked by a first byte 0xFF, is three bytes of padding, the 26 fields'
// 32-bit end offsets and the texts. Valid while the table it came from, or
// one listing the same record, keeps it.
class RecordView {
 public:
  RecordView() = default;
  explicit RecordView(const char* block) : block_(block) {}

  // Read for every chart of a walk, so kept where the compiler sees it.
  std::string_view field(int column) const {
    const auto* lengths = reinterpret_cast<const unsigned char*>(block_);
    if (lengths[0] == kWideMarker) return wideField(column);
    uint32_t references;
    std::memcpy(&references, block_ + kFieldCount, sizeof references);
    size_t at = kCompactHeaderBytes;
    for (int k = 0; k < column; ++k) at += (references >> k & 1u) ? kReferenceBytes : lengths[k];
    const char* text = block_ + at;
    if (references >> column & 1u) text = block_ - readDistance(text);
    return std::string_view(text, lengths[column]);
  }
  ChartRecord toRecord() const;

  // The stored block, for telling records apart by where they are stored.
  const char* block() const { return block_; }

 private:
  friend class ChartTable;
  static constexpr unsigned char kWideMarker = 0xFF;
  // Texts this long or longer make the record wide.
  static constexpr size_t kLongText = kWideMarker;
  static constexpr size_t kCompactHeaderBytes = kFieldCount + sizeof(uint32_t);
  static constexpr size_t kWideHeaderBytes = 4 + sizeof(uint32_t) * kFieldCount;
  static constexpr size_t kReferenceBytes = 3;
  // A reference reaches no further back than this, so chunks that hold
  // referring records are no larger.
  static constexpr size_t kReferenceReach = size_t{1} << (8 * kReferenceBytes);

  static uint32_t readDistance(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16;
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
