#pragma once
// The functions of the pillar calculator, as the core calls them. All
// knowledge of elements, stems, branches and ten gods lives behind this
// interface; the core only compares and shows the texts and numbers it returns.
//
// Texts are GBK. Text results are copies owned by the caller; a null result
// of the library arrives as the empty text.
//
// Each text call also comes in a form that writes its result into a string
// the caller keeps: the same call, but the string's buffer is reused instead
// of a new string being built and moved for every call. By default that form
// makes the plain call, so a calculator needs to override it only to be fast.
//
// A calculator requires external synchronization unless threadSafe() says it may be called from
// several threads at once. It keeps the tables of pillar relations made from
// its answers (analysis/pillar_relations.h) and of its shensha
// (analysis/shensha_references.h), which any thread may ask for.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace bazi {

class PillarRelations;
class ShenshaReferences;
struct ShenshaReferencesKept;

class PillarCalculator {
 public:
  PillarCalculator();
  virtual ~PillarCalculator();
  PillarCalculator(const PillarCalculator&) = delete;
  PillarCalculator& operator=(const PillarCalculator&) = delete;

  // Whether one instance may be called from several threads at once. Only
  // then does a query spread the charts over threads.
  virtual bool threadSafe() const { return false; }

  // Element ("金", "水", "木", "火", "土") of a stem or branch.
  virtual std::string 取干支五行(const std::string& character) = 0;
  // Ordinal of a stem or branch.
  virtual int 取干支序数(const std::string& character) = 0;
  // Ten god of `character` relative to `dayStem`; `swapFlag` is 1 when the
  // box 亥子巳午阴阳置换 is not ticked, 0 when it is.
  virtual std::string 取十神关系(const std::string& dayStem, const std::string& character,
                                 int swapFlag) = 0;
  // Hidden stems of a branch, 2 bytes per stem, main stem first.
  virtual std::string 取地支藏干(const std::string& branch) = 0;

  // The three text calls above, writing into `result`.
  virtual void 取干支五行(const std::string& character, std::string& result) {
    result = 取干支五行(character);
  }
  virtual void 取十神关系(const std::string& dayStem, const std::string& character, int swapFlag,
                          std::string& result) {
    result = 取十神关系(dayStem, character, swapFlag);
  }
  virtual void 取地支藏干(const std::string& branch, std::string& result) {
    result = 取地支藏干(branch);
  }

  // How many of the four stem elements (year, month, day, hour) equal `element`.
  virtual int 取天干五行数量(const std::string& year, const std::string& month,
                             const std::string& day, const std::string& hour,
                             const std::string& element) = 0;
  // How many of the four branch elements equal `element`.
  virtual int 取地支五行数量(const std::string& year, const std::string& month,
                             const std::string& day, const std::string& hour,
                             const std::string& element) = 0;
  // How many of the twelve hidden-stem elements equal `element`.
  virtual int 取藏干五行数量(const std::array<const std::string*, 12>& elements,
                             const std::string& element) = 0;
  // How many times `part` occurs in `text`.
  virtual int 取干支数量(const std::string& text, const std::string& part) = 0;
  // The same count over a NUL-terminated text the caller keeps in a buffer of
  // its own, such as texts joined on the stack.
  virtual int 取干支数量(const char* text, const std::string& part) {
    return 取干支数量(std::string(text), part);
  }
  // How many of the three stem ten gods (year, month, hour) equal `tenGod`.
  virtual int 取天干十神数量(const std::string& year, const std::string& month,
                             const std::string& hour, const std::string& tenGod) = 0;
  // How many of the four branch ten gods equal `tenGod`.
  virtual int 取地支十神数量(const std::string& year, const std::string& month,
                             const std::string& day, const std::string& hour,
                             const std::string& tenGod) = 0;
  // How many of the twelve hidden-stem ten gods equal `tenGod`.
  virtual int 取藏干十神数量(const std::array<const std::string*, 12>& tenGods,
                             const std::string& tenGod) = 0;

  // Pillars of the chart that carry the shensha `shensha` (an item of
  // ShenshaList), as bits: 1 year, 2 month, 4 day, 8 hour pillar. `characters`
  // are the chart's eight in chart order (year stem, year branch, … hour
  // branch); `gender` is the record's 性别. 0 when the characters are not four
  // sexagenary pillars.
  virtual int 取神煞柱位(const std::array<const std::string*, 8>& characters,
                         const std::string& gender, const std::string& shensha) = 0;
  // The pillars of every shensha of the chart at once: those of ShenshaList's
  // item k + 1 (天乙贵人 0 … 天赦 32) in pillars[k], as 取神煞柱位 gives them
  // for that item, for every k below pillars.size(); 0 for an item the
  // calculator does not know. By default it asks 取神煞柱位 once per item.
  virtual void 取全部神煞柱位表(const std::array<const std::string*, 8>& characters,
                                const std::string& gender, std::span<uint8_t> pillars);

  // The pillars on which `pillar` carries the shensha `shensha` through one
  // reference of a chart alone, as bits as 取神煞柱位 gives them: the chart's
  // year (`reference` 0), month (1) or day pillar (2) holding
  // `referencePillar`; pillars as their stem and branch ("甲子"). The bit of a
  // place other than the reference's: whether `pillar` standing there carries
  // the star through the reference; of the reference's own place: whether
  // `referencePillar` does. 取神煞柱位 of a chart of sexagenary pillars is the
  // union of these over its three references. -1 when the calculator cannot
  // tell (by default): its shensha are then asked chart by chart.
  virtual int 取神煞参照柱位(const std::string& referencePillar, int reference,
                             const std::string& pillar, const std::string& gender,
                             const std::string& shensha);

  // 纳音 of a pillar given as its stem and branch ("甲子" gives "海中金");
  // empty when the text is not one of the sixty pillars.
  virtual std::string 取干支纳音(const std::string& pillar) = 0;

  // The relations two pillars form, each given as its stem and branch
  // ("甲子"): for RelationList item k + 1 (天干五合 0 … 暗合 13) in kinds[k], 0
  // when they do not form it, otherwise 1 + the RelationElementList item of
  // the element they form (1: a kind that forms none); for every k below
  // kinds.size(), 0 for a kind the calculator does not know. All 0 unless both
  // are of the sixty pillars. By default the calculator knows no relation.
  virtual void 取两柱关系(const std::string& pillarA, const std::string& pillarB,
                          std::span<uint8_t> kinds);
  // The same for what three pillars form together (三合, 三会, 三刑).
  virtual void 取三柱关系(const std::string& pillarA, const std::string& pillarB,
                          const std::string& pillarC, std::span<uint8_t> kinds);
  // The growth stage of `stem` on `branch`, a StageList item ("长生" … "养");
  // empty when either is not a stem or a branch, and by default.
  virtual std::string 取十二长生(const std::string& stem, const std::string& branch);

 private:
  // What this calculator says of the sixty pillars' relations, asked once
  // (analysis/pillar_relations.h).
  friend const PillarRelations& pillarRelationsOf(PillarCalculator& calculator);
  std::once_flag relationsAsked_;
  std::unique_ptr<const PillarRelations> relations_;
  // Its shensha tables, each asked once (analysis/shensha_references.h).
  friend const ShenshaReferences* shenshaReferencesOf(PillarCalculator& calculator, int item,
                                                      const std::string& gender);
  std::unique_ptr<ShenshaReferencesKept> shenshaKept_;
};

}  // namespace bazi
