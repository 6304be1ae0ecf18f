#pragma once
// How a record's birth was recorded, beside its 26 fields: where (出生地, with
// its 经度 and 纬度), on which clock (时区, a zone of the tz database such as
// "Asia/Hong_Kong"), how exact its time is (时间精度) and how far its source
// can be trusted (资料来源, a grade after Rodden's scale, used by research
// collections of births). Texts (GBK), as the fields are; an empty text is a
// detail not known. A chart file keeps them in a table of their own; a record
// of a file without that table has none.
//
// Plain values and pure functions: usable from any thread.
//
//   BirthDetails details;
//   details[kGradeDetail] = "AA";
//   if (const int bad = faultyDetail(details); bad >= 0) refuse(DetailTitles[bad]);

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bazi {

inline constexpr int kDetailCount = 6;
// The details in their fixed order, as DetailTitles names them.
enum DetailField : int {
  kPlaceDetail,      // 出生地: any text
  kLongitudeDetail,  // 经度: degrees east, -180 to 180 ("116.40"; west negative)
  kLatitudeDetail,   // 纬度: degrees north, -90 to 90
  kZoneDetail,       // 时区: a zone name of the tz database; empty for the Beijing clock
  kPrecisionDetail,  // 时间精度: one of PrecisionTexts
  kGradeDetail,      // 资料来源: the code of one of SourceGrades
};

using BirthDetails = std::array<std::string, kDetailCount>;

// "出生地", "经度", "纬度", "时区", "时间精度", "资料来源" (GBK).
extern const std::array<std::string_view, kDetailCount> DetailTitles;

// True when some detail is known.
bool hasDetails(const BirthDetails& details);

// 时间精度: to the minute, to the 刻 (15 minutes), to the 时辰, not known.
// Defined where the texts are compiled as GBK, as every text of this header:
// a unit compiled otherwise would see other bytes.
extern const std::array<std::string_view, 4> PrecisionTexts;

// 资料来源, from the surest: its code and its name.
struct SourceGrade {
  std::string_view code;
  std::string_view name;
};
extern const std::array<SourceGrade, 6> SourceGrades;

// The grade a text names — its code in either case, its name, or both
// ("AA 出生证明或医院记录", "出生证明或医院记录（AA）") — as an index of
// SourceGrades; none for any other text.
std::optional<int> gradeNamed(std::string_view gbkText);
// "AA 出生证明或医院记录".
std::string gradeShown(int grade);

// Degrees written as a decimal number ("116.4", "-74.01", "+22"), within
// ±`limit`; none for any other text.
inline constexpr double kLongitudeLimit = 180;
inline constexpr double kLatitudeLimit = 90;
std::optional<double> readDegrees(std::string_view text, double limit);

// Details as a file keeps them: each text trimmed, a grade by its code.
// Leaves a text it cannot read as it is, for faultyDetail to name.
BirthDetails normalizedDetails(BirthDetails details);

// The first detail that is not as its field takes (a zone name is only
// checked for its characters), or -1 when all are.
int faultyDetail(const BirthDetails& details);

}  // namespace bazi
