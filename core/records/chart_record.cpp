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

size_t RecordView::blockBytes() const {
  const auto* lengths = reinterpret_cast<const unsigned char*>(block_);
  if (lengths[0] == kWideMarker) return kWideHeaderBytes + wideEnd(kFieldCount - 1);
  return kCompactHeaderBytes + lengthsBefore(kFieldCount);
}

bool sameTexts(RecordView a, RecordView b) {
  for (int k = 0; k < kFieldCount; ++k) {
    if (a.field(k) != b.field(k)) return false;
  }
  return true;
}

}  // namespace bazi
