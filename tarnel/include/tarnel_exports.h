#pragma once
// The functions of the pillar calculator library (libtarnel.so), with C
// linkage under their own names: the eleven the panel has always called, the
// shensha lookups (one shensha, or all at once) and the 纳音 of a pillar. Texts are NUL-terminated
// GBK strings; a null argument reads as the empty text. Text results point to constant texts owned
// by the library: callers copy them and never free them.

#include <stdint.h>

#define TARNEL_EXPORT __attribute__((visibility("default")))

extern "C" {

// Element ("金", "水", "木", "火", "土") of a stem or branch; "" otherwise.
TARNEL_EXPORT const char* 取干支五行(const char* character);
// Ordinal of a stem (甲 1 … 癸 10) or branch (子 1 … 亥 12); 0 otherwise.
TARNEL_EXPORT int32_t 取干支序数(const char* character);
// Ten god of `character` against `dayStem`. `swapFlag` 1 takes every branch's
// polarity by order; 0 gives 亥 子 巳 午 the polarity of their main hidden
// stem. "" when `dayStem` is not a stem or `character` is neither stem nor branch.
TARNEL_EXPORT const char* 取十神关系(const char* dayStem, const char* character, int32_t swapFlag);
// Hidden stems of a branch, main stem first, 2 bytes each; "" otherwise.
TARNEL_EXPORT const char* 取地支藏干(const char* branch);

// How many of the first texts equal the last one.
TARNEL_EXPORT int32_t 取天干五行数量(const char* year, const char* month, const char* day,
                                     const char* hour, const char* element);
TARNEL_EXPORT int32_t 取地支五行数量(const char* year, const char* month, const char* day,
                                     const char* hour, const char* element);
TARNEL_EXPORT int32_t 取藏干五行数量(const char* e1, const char* e2, const char* e3, const char* e4,
                                     const char* e5, const char* e6, const char* e7, const char* e8,
                                     const char* e9, const char* e10, const char* e11,
                                     const char* e12, const char* element);
// Whole, non-overlapping occurrences of `part` in `text` that start on a
// character boundary of `text`; 0 for an empty `part`.
TARNEL_EXPORT int32_t 取干支数量(const char* text, const char* part);
TARNEL_EXPORT int32_t 取天干十神数量(const char* year, const char* month, const char* hour,
                                     const char* tenGod);
TARNEL_EXPORT int32_t 取地支十神数量(const char* year, const char* month, const char* day,
                                     const char* hour, const char* tenGod);
TARNEL_EXPORT int32_t 取藏干十神数量(const char* g1, const char* g2, const char* g3, const char* g4,
                                     const char* g5, const char* g6, const char* g7, const char* g8,
                                     const char* g9, const char* g10, const char* g11,
                                     const char* g12, const char* tenGod);

// Pillars of the chart (its eight characters in chart order) that carry the
// shensha named `shensha`, one of "天乙贵人", "天德贵人", "月德贵人", "天医",
// "咸池", "驿马", "将星", "华盖", "童子", "元辰", "指背", "卷舌", "空亡", as bits:
// 1 year, 2 month, 4 day, 8 hour pillar. `gender` is the record's 性别, "男" or
// "女"; any other text is unknown and puts 元辰 on no pillar. 0 for any other
// name, and when the characters are not four sexagenary pillars.
TARNEL_EXPORT int32_t 取神煞柱位(const char* yearStem, const char* yearBranch,
                                 const char* monthStem, const char* monthBranch,
                                 const char* dayStem, const char* dayBranch, const char* hourStem,
                                 const char* hourBranch, const char* gender, const char* shensha);
// The pillars of all thirteen shensha at once, four bits each: the k-th name
// of the list above (天乙贵人 0, 天德贵人 1, … 卷舌 11, 空亡 12) in bits 4k to
// 4k + 3, the bits as 取神煞柱位 gives them for that name and the same chart
// and gender (both read the one table of rules). Bits 52 to 63 are 0. 0 when
// the characters are not four sexagenary pillars.
TARNEL_EXPORT uint64_t 取全部神煞柱位(const char* yearStem, const char* yearBranch,
                                      const char* monthStem, const char* monthBranch,
                                      const char* dayStem, const char* dayBranch,
                                      const char* hourStem, const char* hourBranch,
                                      const char* gender);

// 纳音 ("海中金" …) of a pillar written as its stem and branch ("甲子"); "" for
// any text that is not one of the sixty pillars.
TARNEL_EXPORT const char* 取干支纳音(const char* pillar);
}
