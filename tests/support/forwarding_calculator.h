/*
 * Wraps a PillarCalculator so that every method reaches the inner calculator with its arguments
 * unchanged and returns its result, after first reporting a short English name to noteCall.
 * Because noteCall is pure virtual, a test derives from this class to record or count the names.
 * 取干支数量 goes through noteOccurrences, which receives its text and part, so a subclass can also see
 * what is counted. threadSafe is answered by the inner calculator alone.
 */
#pragma once
// Passes every call on to another calculator and names it first, so a test can
// see which calls the code under test makes, in which order and from where.

#include <string>
#include <string_view>

#include "analysis/pillar_calculator.h"

namespace bazi::testing {

class ForwardingCalculator : public PillarCalculator {
 public:
  // Holds a reference and does not own it, so the inner calculator must outlive this wrapper.
  explicit ForwardingCalculator(PillarCalculator& inner) : inner_(inner) {}

  // The answer comes from the inner calculator and ignores the subclass. When it is true, a
  // subclass whose noteCall writes to shared state must cope with calls arriving from several
  // threads.
  bool threadSafe() const override { return inner_.threadSafe(); }

  std::string 取干支五行(const std::string& c) override {
    // The note comes before the forwarded call, so a call is recorded even if the inner calculator
    // then throws.
    noteCall("element");
    return inner_.取干支五行(c);
  }
  int 取干支序数(const std::string& c) override {
    noteCall("ordinal");
    return inner_.取干支序数(c);
  }
  std::string 取十神关系(const std::string& d, const std::string& c, int f) override {
    noteCall("tenGod");
    return inner_.取十神关系(d, c, f);
  }
  std::string 取地支藏干(const std::string& b) override {
    noteCall("hiddenStems");
    return inner_.取地支藏干(b);
  }
  int 取天干五行数量(const std::string& a, const std::string& b, const std::string& c,
                     const std::string& d, const std::string& e) override {
    noteCall("stemElements");
    return inner_.取天干五行数量(a, b, c, d, e);
  }
  int 取地支五行数量(const std::string& a, const std::string& b, const std::string& c,
                     const std::string& d, const std::string& e) override {
    noteCall("branchElements");
    return inner_.取地支五行数量(a, b, c, d, e);
  }
  int 取藏干五行数量(const std::array<const std::string*, 12>& es, const std::string& e) override {
    noteCall("hiddenElements");
    return inner_.取藏干五行数量(es, e);
  }
  int 取干支数量(const std::string& text, const std::string& part) override {
    // This is the only method that hands its arguments to the hook, through noteOccurrences
    // instead of noteCall.
    noteOccurrences(text, part);
    return inner_.取干支数量(text, part);
  }
  int 取天干十神数量(const std::string& a, const std::string& b, const std::string& c,
                     const std::string& g) override {
    noteCall("stemTenGods");
    return inner_.取天干十神数量(a, b, c, g);
  }
  int 取地支十神数量(const std::string& a, const std::string& b, const std::string& c,
                     const std::string& d, const std::string& g) override {
    noteCall("branchTenGods");
    return inner_.取地支十神数量(a, b, c, d, g);
  }
  int 取藏干十神数量(const std::array<const std::string*, 12>& gs, const std::string& g) override {
    noteCall("hiddenTenGods");
    return inner_.取藏干十神数量(gs, g);
  }
  int 取神煞柱位(const std::array<const std::string*, 8>& cs, const std::string& gender,
                 const std::string& shensha) override {
    noteCall("shenshaPillars");
    return inner_.取神煞柱位(cs, gender, shensha);
  }
  void 取全部神煞柱位表(const std::array<const std::string*, 8>& cs, const std::string& gender,
                        std::span<uint8_t> pillars) override {
    noteCall("allShenshaPillars");
    // The results come back only through the pillars span, which the inner calculator fills; the
    // wrapper does not read or change it.
    inner_.取全部神煞柱位表(cs, gender, pillars);
  }
  int 取神煞参照柱位(const std::string& held, int reference, const std::string& pillar,
                     const std::string& gender, const std::string& shensha) override {
    noteCall("shenshaThroughReference");
    return inner_.取神煞参照柱位(held, reference, pillar, gender, shensha);
  }
  std::string 取干支纳音(const std::string& pillar) override {
    noteCall("naYin");
    return inner_.取干支纳音(pillar);
  }
  void 取两柱关系(const std::string& a, const std::string& b, std::span<uint8_t> kinds) override {
    noteCall("pairRelations");
    // Like the other span methods, this forwards the caller's buffer so the inner calculator
    // writes the relation kinds straight into it.
    inner_.取两柱关系(a, b, kinds);
  }
  void 取三柱关系(const std::string& a, const std::string& b, const std::string& c,
                  std::span<uint8_t> kinds) override {
    noteCall("tripleRelations");
    inner_.取三柱关系(a, b, c, kinds);
  }
  std::string 取十二长生(const std::string& stem, const std::string& branch) override {
    noteCall("stage");
    return inner_.取十二长生(stem, branch);
  }

 protected:
  virtual void noteCall(std::string_view name) = 0;
  // 取干支数量, with what it counts where.
  virtual void noteOccurrences(const std::string& /*text*/, const std::string& /*part*/) {
    noteCall("occurrences");
  }

 private:
  PillarCalculator& inner_;
};

}  // namespace bazi::testing
