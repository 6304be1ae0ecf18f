// The library's face: each export recognises its characters through the byte
// pair table and answers from the constant tables.

#include "character_table.h"
#include "na_yin.h"
#include "pillar_facts.h"
#include "relations.h"
#include "shensha.h"
#include "tarnel_exports.h"
#include "text_counting.h"

using tarnel::codeOf;

namespace {

bool isEmptyText(const char* text) { return text == nullptr || text[0] == '\0'; }

// An hour given as two empty texts is a chart of three pillars.
tarnel::ChartCodes chartCodes(const char* yearStem, const char* yearBranch, const char* monthStem,
                              const char* monthBranch, const char* dayStem, const char* dayBranch,
                              const char* hourStem, const char* hourBranch) {
  const bool noHour = isEmptyText(hourStem) && isEmptyText(hourBranch);
  return {codeOf(yearStem),
          codeOf(yearBranch),
          codeOf(monthStem),
          codeOf(monthBranch),
          codeOf(dayStem),
          codeOf(dayBranch),
          noHour ? tarnel::kNoHour : codeOf(hourStem),
          noHour ? tarnel::kNoHour : codeOf(hourBranch)};
}

}  // namespace

extern "C" {

const char* 取干支五行(const char* character) { return tarnel::elementText(codeOf(character)); }

int32_t 取干支序数(const char* character) { return tarnel::ordinalOf(codeOf(character)); }

const char* 取十神关系(const char* dayStem, const char* character, int32_t swapFlag) {
  return tarnel::tenGodText(codeOf(dayStem), codeOf(character), swapFlag);
}

const char* 取地支藏干(const char* branch) { return tarnel::hiddenStemsText(codeOf(branch)); }

int32_t 取天干五行数量(const char* year, const char* month, const char* day, const char* hour,
                       const char* element) {
  return tarnel::countEqual(element, year, month, day, hour);
}

int32_t 取地支五行数量(const char* year, const char* month, const char* day, const char* hour,
                       const char* element) {
  return tarnel::countEqual(element, year, month, day, hour);
}

int32_t 取藏干五行数量(const char* e1, const char* e2, const char* e3, const char* e4,
                       const char* e5, const char* e6, const char* e7, const char* e8,
                       const char* e9, const char* e10, const char* e11, const char* e12,
                       const char* element) {
  return tarnel::countEqual(element, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12);
}

int32_t 取干支数量(const char* text, const char* part) {
  return tarnel::countOccurrences(text, part);
}

int32_t 取天干十神数量(const char* year, const char* month, const char* hour, const char* tenGod) {
  return tarnel::countEqual(tenGod, year, month, hour);
}

int32_t 取地支十神数量(const char* year, const char* month, const char* day, const char* hour,
                       const char* tenGod) {
  return tarnel::countEqual(tenGod, year, month, day, hour);
}

int32_t 取藏干十神数量(const char* g1, const char* g2, const char* g3, const char* g4,
                       const char* g5, const char* g6, const char* g7, const char* g8,
                       const char* g9, const char* g10, const char* g11, const char* g12,
                       const char* tenGod) {
  return tarnel::countEqual(tenGod, g1, g2, g3, g4, g5, g6, g7, g8, g9, g10, g11, g12);
}

int32_t 取神煞柱位(const char* yearStem, const char* yearBranch, const char* monthStem,
                   const char* monthBranch, const char* dayStem, const char* dayBranch,
                   const char* hourStem, const char* hourBranch, const char* gender,
                   const char* shensha) {
  return tarnel::shenshaPillars(chartCodes(yearStem, yearBranch, monthStem, monthBranch, dayStem,
                                           dayBranch, hourStem, hourBranch),
                                gender, shensha);
}

uint64_t 取全部神煞柱位(const char* yearStem, const char* yearBranch, const char* monthStem,
                        const char* monthBranch, const char* dayStem, const char* dayBranch,
                        const char* hourStem, const char* hourBranch, const char* gender) {
  return tarnel::packedShenshaPillars(chartCodes(yearStem, yearBranch, monthStem, monthBranch,
                                                 dayStem, dayBranch, hourStem, hourBranch),
                                      gender);
}

int32_t 取全部神煞柱位表(const char* yearStem, const char* yearBranch, const char* monthStem,
                         const char* monthBranch, const char* dayStem, const char* dayBranch,
                         const char* hourStem, const char* hourBranch, const char* gender,
                         uint8_t* pillars, int32_t capacity) {
  return tarnel::shenshaPillarTable(chartCodes(yearStem, yearBranch, monthStem, monthBranch,
                                               dayStem, dayBranch, hourStem, hourBranch),
                                    gender, pillars, capacity);
}

int32_t 取神煞参照柱位(const char* referencePillar, int32_t reference, const char* pillar,
                       const char* gender, const char* shensha) {
  tarnel::PillarCodes referenced{};
  tarnel::PillarCodes standing{};
  if (!tarnel::readPillar(referencePillar, referenced) || !tarnel::readPillar(pillar, standing)) {
    return 0;
  }
  return tarnel::shenshaThroughReference(shensha, reference, referenced, standing, gender);
}

const char* 取干支纳音(const char* pillar) { return tarnel::naYinName(pillar); }

int32_t 取两柱关系(const char* pillarA, const char* pillarB, uint8_t* kinds, int32_t capacity) {
  tarnel::PillarCodes a{};
  tarnel::PillarCodes b{};
  if (!tarnel::readPillar(pillarA, a) || !tarnel::readPillar(pillarB, b)) {
    return tarnel::noRelations(kinds, capacity);
  }
  return tarnel::pairRelations(a, b, kinds, capacity);
}

int32_t 取三柱关系(const char* pillarA, const char* pillarB, const char* pillarC, uint8_t* kinds,
                   int32_t capacity) {
  tarnel::PillarCodes a{};
  tarnel::PillarCodes b{};
  tarnel::PillarCodes c{};
  if (!tarnel::readPillar(pillarA, a) || !tarnel::readPillar(pillarB, b) ||
      !tarnel::readPillar(pillarC, c)) {
    return tarnel::noRelations(kinds, capacity);
  }
  return tarnel::tripleRelations(a, b, c, kinds, capacity);
}

const char* 取十二长生(const char* stem, const char* branch) {
  const tarnel::Code s = codeOf(stem);
  const tarnel::Code b = codeOf(branch);
  if (!tarnel::isStem(s) || !tarnel::isBranch(b)) return "";
  return tarnel::growthStage(s - 1, b - tarnel::kFirstBranch);
}

}  // extern "C"
