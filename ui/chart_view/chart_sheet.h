#pragma once
// One chart as its view, the text 复制 copies and the printed page show it:
// the record, its reading and its 大运 under one state of the box
// 亥子巳午阴阳置换, and what the box changes. The branches' ten gods follow
// the branch's own polarity with the box unticked (子 and 午 yang, 巳 and 亥
// yin), the polarity of its main hidden stem with it ticked; under the first
// convention 子 reads 正财 over its hidden 癸 偏财, which a reader takes for a
// fault unless the sheet says which convention it follows. So every branch
// whose ten god the box changes is marked "※", and a line under the pillars
// names the convention and what the marked ones become the other way.
//
// Usage:
//   const ChartSheet sheet = sheetOf(record, readingNow, readingOtherWay, luck, swapped);
//   label->setText(branchTenGodShown(sheet, 0));   // "偏印※"
//   note->setText(branchPolarityNote(sheet));
//
// A sheet is a plain value; used from the window's thread only.

#include <QString>
#include <array>
#include <optional>
#include <string>

#include "reading/chart_reading.h"
#include "reading/luck_reading.h"
#include "records/birth_details.h"
#include "records/chart_record.h"

namespace bazi::ui {

struct ChartSheet {
  ChartRecord record;
  ChartReading reading;
  std::optional<LuckReading> luck;
  bool yinYangSwap = false;  // the state of the box the texts were read under
  // The ten god of each pillar's branch (year … hour) with the box the other
  // way, where that differs from the one read (GBK); empty elsewhere.
  std::array<std::string, 4> otherBranchTenGods;
  // Where and how sure the birth is, as the collection keeps it (GBK).
  BirthDetails details;
};

// The sheet of `reading`, read under `yinYangSwap`, and `other`, the same
// chart read with the box the other way.
ChartSheet sheetOf(ChartRecord record, ChartReading reading, const ChartReading& other,
                   std::optional<LuckReading> luck, bool yinYangSwap);

// Whether the box changes the ten god of pillar `pillar`'s branch.
bool branchTenGodSwaps(const ChartSheet& sheet, int pillar);
// The branch's ten god, "※" after it where the box changes it.
QString branchTenGodShown(const ChartSheet& sheet, int pillar);
// What the mark means and the convention the branches' ten gods follow, in
// one or two sentences; empty for a chart that cannot be read.
QString branchPolarityNote(const ChartSheet& sheet);

inline constexpr const char* kSwapMark = "※";

}  // namespace bazi::ui
