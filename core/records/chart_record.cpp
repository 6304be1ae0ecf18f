#include "records/chart_record.h"

#include <cstring>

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

char* RecordView::writeHeader(char* block, const uint32_t (&ends)[kFieldCount]) {
  if (isWideText(ends[kFieldCount - 1])) {
    const uint32_t marker = kWideMarker;
    std::memcpy(block, &marker, 4);
    std::memcpy(block + 4, ends, sizeof ends);
    return block + kWideHeaderBytes;
  }
  uint16_t narrow[kFieldCount];
  for (size_t k = 0; k < kFieldCount; ++k) narrow[k] = static_cast<uint16_t>(ends[k]);
  std::memcpy(block, narrow, sizeof narrow);
  return block + kNarrowHeaderBytes;
}

}  // namespace bazi
