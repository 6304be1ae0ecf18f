/*
 * Finds a pillar's 纳音 by halving its place in the sixty-pillar cycle, because each two
 * neighbouring pillars share one of the thirty table entries. naYinOf checks ranges and polarity
 * before asking cyclePlace for the place, and naYinName reads pillar text with readPillar first.
 */
#include "na_yin.h"

#include <iterator>

namespace tarnel {
namespace {

using enum NaYinElement;

// The pairs 甲子乙丑 … 壬戌癸亥 in the order of the cycle.
constexpr NaYin kNaYin[] = {
    {"海中金", Metal}, {"炉中火", Fire},  {"大林木", Wood},  {"路旁土", Earth}, {"剑锋金", Metal},
    {"山头火", Fire},  {"涧下水", Water}, {"城头土", Earth}, {"白蜡金", Metal}, {"杨柳木", Wood},
    {"泉中水", Water}, {"屋上土", Earth}, {"霹雳火", Fire},  {"松柏木", Wood},  {"长流水", Water},
    {"沙中金", Metal}, {"山下火", Fire},  {"平地木", Wood},  {"壁上土", Earth}, {"金箔金", Metal},
    {"覆灯火", Fire},  {"天河水", Water}, {"大驿土", Earth}, {"钗钏金", Metal}, {"桑柘木", Wood},
    {"大溪水", Water}, {"沙中土", Earth}, {"天上火", Fire},  {"石榴木", Wood},  {"大海水", Water},
};
static_assert(std::size(kNaYin) == 30);

}  // namespace

const NaYin* naYinOf(int stem, int branch) {
  // Stem and branch must share parity: 甲丑 (0, 1) returns null.
  if (stem < 0 || stem > 9 || branch < 0 || branch > 11 || stem % 2 != branch % 2) return nullptr;
  return &naYinAt(cyclePlace(stem, branch));
}

// Places 0 and 1 (甲子, 乙丑) both give entry 0, 海中金; place 59 gives entry 29.
const NaYin& naYinAt(int place) { return kNaYin[place / 2]; }

const char* naYinName(const char* pillar) {
  PillarCodes codes{};
  if (!readPillar(pillar, codes)) return "";
  return naYinOf(codes.stem, codes.branch)->name;
}

}  // namespace tarnel
