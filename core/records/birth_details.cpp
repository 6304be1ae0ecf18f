/*
 * Checks and normalizes the six birth detail texts of a record. gradeNamed matches a trimmed text
 * against every accepted spelling of each source grade; normalizedDetails uses it to keep a grade
 * by its code, and faultyDetail uses it with readDegrees, looksLikeZone and PrecisionTexts to find
 * the first detail, in field order, that does not read. An empty detail is never faulty, since it
 * stands for a detail not known.
 */
#include "records/birth_details.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "text/blanks.h"

namespace bazi {

const std::array<std::string_view, 4> PrecisionTexts = {"分钟", "刻", "时辰", "不详"};

// gradeNamed returns, and gradeShown takes, an index into this array, so its order is part of what
// a grade index means.
const std::array<SourceGrade, 6> SourceGrades = {{
    {"AA", "出生证明或医院记录"},
    {"A", "本人或家人所记"},
    {"B", "传记或报道"},
    {"C", "来源不明"},
    {"DD", "说法矛盾"},
    {"X", "无时间"},
}};
namespace {

// The cast to unsigned char keeps GBK bytes from reaching std::toupper as negative values; case is
// folded only as std::toupper folds it.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// A zone name of the tz database: letters, digits and "/_-+", no blank.
bool looksLikeZone(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/' || c == '_' || c == '-' ||
           c == '+';
  });
}

}  // namespace

const std::array<std::string_view, kDetailCount> DetailTitles = {"出生地", "经度",     "纬度",
                                                                 "时区",   "时间精度", "资料来源"};

bool hasDetails(const BirthDetails& details) {
  return std::any_of(details.begin(), details.end(),
                     [](const std::string& text) { return !text.empty(); });
}

std::optional<int> gradeNamed(std::string_view gbkText) {
  const std::string_view text = gbk::trimBlanks(gbkText);
  for (size_t k = 0; k < SourceGrades.size(); ++k) {
    const SourceGrade& grade = SourceGrades[k];
    const std::string code(grade.code);
    const std::string name(grade.name);
    // For each grade, five spellings are tried: the code, the name, "code name", and the name
    // followed by the code in full-width or ASCII parentheses. With case folding, "aa" gives index
    // 0.
    for (const std::string& form :
         {code, name, code + " " + name, name + "（" + code + "）", name + "(" + code + ")"}) {
      if (equalsIgnoringCase(text, form)) return static_cast<int>(k);
    }
  }
  return std::nullopt;
}

std::string gradeShown(int grade) {
  const SourceGrade& g = SourceGrades.at(static_cast<size_t>(grade));
  return std::string(g.code) + " " + std::string(g.name);
}

std::optional<double> readDegrees(std::string_view text, double limit) {
  text = gbk::trimBlanks(text);
  // std::from_chars takes no leading '+', so it is dropped here; "+22" reads as 22.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double degrees = NAN;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, degrees, std::chars_format::fixed);
  // Text left after the number fails through stop != end, so "1e2" (fixed format stops at 'e') and
  // "116.4E" are refused. The negated comparison also refuses NaN as well as anything beyond
  // ±limit.
  if (text.empty() || error != std::errc() || stop != end || !(std::fabs(degrees) <= limit)) {
    return std::nullopt;
  }
  return degrees;
}

BirthDetails normalizedDetails(BirthDetails details) {
  // Every detail is trimmed, not only the grade, so faultyDetail later sees the texts as they will
  // be kept.
  for (std::string& text : details) text = std::string(gbk::trimBlanks(text));
  // For example, "aa" or "出生证明或医院记录（AA）" both become "AA".
  if (const std::optional<int> grade = gradeNamed(details[kGradeDetail])) {
    details[kGradeDetail] = std::string(SourceGrades[static_cast<size_t>(*grade)].code);
  }
  return details;
}

// The order of the checks decides which detail is reported when several are faulty. The place is
// never checked.
int faultyDetail(const BirthDetails& details) {
  const auto known = [&](int field) { return !details[static_cast<size_t>(field)].empty(); };
  const auto text = [&](int field) { return details[static_cast<size_t>(field)]; };
  if (known(kLongitudeDetail) && !readDegrees(text(kLongitudeDetail), kLongitudeLimit)) {
    return kLongitudeDetail;
  }
  if (known(kLatitudeDetail) && !readDegrees(text(kLatitudeDetail), kLatitudeLimit)) {
    return kLatitudeDetail;
  }
  if (known(kZoneDetail) && !looksLikeZone(text(kZoneDetail))) return kZoneDetail;
  // The precision must equal one of PrecisionTexts byte for byte, with no trimming or case
  // folding, so " 刻" with a leading blank is reported.
  if (known(kPrecisionDetail) && std::find(PrecisionTexts.begin(), PrecisionTexts.end(),
                                           text(kPrecisionDetail)) == PrecisionTexts.end()) {
    return kPrecisionDetail;
  }
  if (known(kGradeDetail) && !gradeNamed(text(kGradeDetail))) return kGradeDetail;
  return -1;
}

}  // namespace bazi
