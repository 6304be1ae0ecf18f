#pragma once
// The functions of the pillar calculator library (libtarnel.so), with C
// linkage under their own names: the eleven the panel has always called, the
// shensha lookups (one shensha, or many at once, or through one reference of
// a chart), the 纳音 of a pillar, the relations of two and of three pillars
// and the growth stage of a stem on a branch.
// Texts are NUL-terminated GBK strings; a null argument reads as the empty
// text. Text results point to constant texts owned by the library: callers
// copy them and never free them. Every function may be called from any number
// of threads at once.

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
// shensha named `shensha` as bits: 1 year, 2 month, 4 day, 8 hour pillar. The
// thirty-three names, in the library's order: "天乙贵人", "天德贵人",
// "月德贵人", "天医", "咸池", "驿马", "将星", "华盖", "童子", "元辰", "指背",
// "卷舌", "空亡" (the first thirteen), then "太极贵人", "文昌贵人", "国印贵人",
// "天德合", "月德合", "金舆", "禄神", "羊刃", "红艳煞", "红鸾", "天喜", "劫煞",
// "亡神", "灾煞", "孤辰", "寡宿", "魁罡", "阴差阳错", "十恶大败", "天赦".
// `gender` is the record's 性别, "男" or "女"; any other text is unknown and
// puts 元辰 on no pillar (no other shensha reads it). 0 for any other name,
// and when the characters are not four sexagenary pillars. An hour given as
// two empty texts is unknown: a chart of three sexagenary pillars carries its
// stars on the three, read from them as always, and none on the hour.
TARNEL_EXPORT int32_t 取神煞柱位(const char* yearStem, const char* yearBranch,
                                 const char* monthStem, const char* monthBranch,
                                 const char* dayStem, const char* dayBranch, const char* hourStem,
                                 const char* hourBranch, const char* gender, const char* shensha);
// The pillars of the first thirteen shensha at once, four bits each: the k-th
// name of the list above (天乙贵人 0, 天德贵人 1, … 卷舌 11, 空亡 12) in bits 4k
// to 4k + 3, the bits as 取神煞柱位 gives them for that name and the same
// chart and gender (both read the one table of rules). Bits 52 to 63 are 0. 0
// when the characters are not four sexagenary pillars.
TARNEL_EXPORT uint64_t 取全部神煞柱位(const char* yearStem, const char* yearBranch,
                                      const char* monthStem, const char* monthBranch,
                                      const char* dayStem, const char* dayBranch,
                                      const char* hourStem, const char* hourBranch,
                                      const char* gender);
// The pillars of every shensha at once, one byte each: the k-th name of the
// list above (天乙贵人 0 … 空亡 12, 太极贵人 13 … 天赦 32) in pillars[k], the
// bits as 取神煞柱位 gives them for that name, chart and gender (the one table
// of rules again). Writes the first `capacity` entries, or all thirty-three
// when `capacity` is larger, and returns how many it wrote: a caller with room
// for more learns where the library's list ends. Nothing is written and 0
// returned for a null `pillars` or a `capacity` below 1. The entries written
// are all 0 when the characters are not four sexagenary pillars.
TARNEL_EXPORT int32_t 取全部神煞柱位表(const char* yearStem, const char* yearBranch,
                                       const char* monthStem, const char* monthBranch,
                                       const char* dayStem, const char* dayBranch,
                                       const char* hourStem, const char* hourBranch,
                                       const char* gender, uint8_t* pillars, int32_t capacity);

// The pillars on which `pillar` carries the shensha named `shensha` through
// one reference of a chart alone, as bits as 取神煞柱位 gives them: the
// chart's year (`reference` 0), month (1) or day pillar (2) holding
// `referencePillar`, for a record of `gender`. Pillars are written as their
// stem and branch ("甲子"). The bit of a place other than the reference's says
// whether `pillar` standing in that place carries the star through the
// reference; the bit of the reference's own place, whether `referencePillar`
// does there. The star's pillars of a chart of four sexagenary pillars are
// the union, over its year, month and day pillar as references, of the bits
// that each gives for the chart's own pillar in each place: what 取神煞柱位
// answers (for three, the hour's bit left out). Every rule reads only these
// three references, so the answers can be tabled once for the sixty pillars.
// 0 unless both texts are of the sixty pillars, `reference` is 0 to 2 and
// the name is one of the thirty-three.
TARNEL_EXPORT int32_t 取神煞参照柱位(const char* referencePillar, int32_t reference,
                                     const char* pillar, const char* gender, const char* shensha);

// 纳音 ("海中金" …) of a pillar written as its stem and branch ("甲子"); "" for
// any text that is not one of the sixty pillars.
TARNEL_EXPORT const char* 取干支纳音(const char* pillar);

// The relations two pillars form, each pillar written as its stem and branch
// ("甲子"), one byte per kind of this list in kinds[k]: "天干五合" 0,
// "天干相冲" 1, "地支六合" 2, "地支六冲" 3, "三合" 4, "半合" 5, "拱合" 6,
// "三会" 7, "相刑" 8, "三刑" 9, "自刑" 10, "六害" 11, "六破" 12, "暗合" 13. A
// byte is 0 when the pillars do not form the kind; otherwise 1 + the place of
// the element they form in the list "-", "金", "木", "水", "火", "土" (so 1 for
// a kind that forms no element: 天干相冲, 地支六冲, the punishments, 六害,
// 六破, 暗合). Two pillars never form 三合, 三会 or 三刑; a pair may form
// several kinds (巳申: 地支六合 水, 相刑, 六破). Writes the first `capacity`
// entries, or all fourteen when `capacity` is larger, and returns how many it
// wrote; nothing is written and 0 returned for a null `kinds` or a `capacity`
// below 1. The entries written are all 0 unless both texts are of the sixty
// pillars.
TARNEL_EXPORT int32_t 取两柱关系(const char* pillarA, const char* pillarB, uint8_t* kinds,
                                 int32_t capacity);
// The relations three pillars form together, written as 取两柱关系 writes
// them: only "三合", "三会" and "三刑" (when the three branches are exactly
// the three of the group, in any order); every other entry is 0. All 0
// unless the three texts are of the sixty pillars.
TARNEL_EXPORT int32_t 取三柱关系(const char* pillarA, const char* pillarB, const char* pillarC,
                                 uint8_t* kinds, int32_t capacity);
// The growth stage of `stem` on `branch`: "长生", "沐浴", "冠带", "临官", "帝旺",
// "衰", "病", "死", "墓", "绝", "胎" or "养" (yang stems forward, yin stems
// backward from their 长生; 戊 as 丙, 己 as 丁). "" unless `stem` is one stem
// and `branch` one branch.
TARNEL_EXPORT const char* 取十二长生(const char* stem, const char* branch);
}
