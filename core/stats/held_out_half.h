#pragma once
// The held-out half: every record belongs to 探索 (exploration) or to 验证
// (validation) by a rule anyone can recompute and nobody can redraw. The
// texts of 姓名, 阳历生日 and 八字, each without the blanks that lead and
// trail it (text/blanks.h), are turned into UTF-8 and joined by the unit
// separator U+001F; the first byte of their SHA-256 (OpenSSL's) decides:
// even is 探索, odd is 验证. No other field takes part, so the half survives
// export, import, copying and edits of the rest of the record.
//
// Functions of their arguments alone: safe for concurrent access.
//
//   const ChartTable fresh = recordsOfHalf(workspace.records, Half::Validation);
//   // ... the statistics of `fresh` alone

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/chart_record.h"
#include "records/record_table.h"

namespace bazi {

enum class Half { Exploration, Validation };

// The UTF-8 text that is hashed: the three trimmed fields (GBK) in UTF-8,
// joined by U+001F.
std::string halfKeyOf(std::string_view name, std::string_view birth, std::string_view chart);

// SHA-256 of `bytes`.
std::array<uint8_t, 32> sha256Of(std::string_view bytes);

Half halfOf(std::string_view name, std::string_view birth, std::string_view chart);
Half halfOf(RecordView record);

// The records of `table` in `half`, in table order, sharing its storage.
ChartTable recordsOfHalf(const ChartTable& table, Half half);

// "探索" or "验证" (GBK).
std::string_view halfName(Half half);

}  // namespace bazi
