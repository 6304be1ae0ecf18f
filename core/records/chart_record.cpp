/*
 * Holds the column titles and RecordView's out-of-line code: copying a view into an owning record,
 * resolving a field stored as a dictionary code, and comparing two views field by field.
 */
#include "records/chart_record.h"

#include <cstring>

#include "records/text_dictionary.h"

namespace bazi {

const std::array<std::string_view, kFieldCount> ColumnTitles = {
    "姓名",      "性别",      "阳历生日", "阴历生日",     "闰月",      "八字",      "籍贯",
    "学历",      "性格",      "仪表",     "兄弟姐妹数量", "结婚时间",  "对象属相",  "婚姻状态",
    "子女数量",  "职业1",     "职业2",    "职业3",        "流年事件1", "流年事件2", "流年事件3",
    "流年事件4", "流年事件5", "简历",     "保留",         "备注"};

ChartRecord RecordView::toRecord() const {
  ChartRecord record;
  for (int k = 0; k < kFieldCount; ++k) record[k] = std::string(field(k));
  return record;
}

std::string_view RecordView::codedField(int column) const {
  const auto tag = static_cast<unsigned char>(block_[column]);
  uint32_t entry = tag - kFirstCode;
  if (tag == kTwoByteCode) {
    const auto* code =
        reinterpret_cast<const unsigned char*>(block_ + kCompactHeaderBytes + bytesBefore(column));
    // A one-byte code gives tag minus 0xC0 (0xC5 is entry 5). A two-byte code adds its
    // little-endian number to 62, so bytes 0x03 0x01 give 62 + 3 + 256 = 321.
    entry = static_cast<uint32_t>(kByteCodes) + code[0] + (uint32_t{code[1]} << 8);
  }
  // Rounding the block's address down to kChunkAlignment reaches the chunk start where its
  // ChunkHeader lies; this holds only for blocks inside a chunk allocated on that alignment.
  const char* chunk = block_ - (reinterpret_cast<uintptr_t>(block_) & (kChunkAlignment - 1));
  ChunkHeader header;
  std::memcpy(&header, chunk, sizeof header);
  return header.dictionary->text(column, entry);
}

bool sameTexts(RecordView a, RecordView b) {
  for (int k = 0; k < kFieldCount; ++k) {
    if (a.field(k) != b.field(k)) return false;
  }
  return true;
}

}  // namespace bazi
