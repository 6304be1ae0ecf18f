// The upper halves of the vector registers, which a library may leave in
// use (Qt's start-up does), are cleared for the SSE code that follows.

#include "shell/processor_state.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace bazi {
namespace {

#if defined(__x86_64__)

// Which parts of the processor's register state are in use (XINUSE): bit 2
// the upper halves of the AVX registers, bit 6 those of the AVX-512 ones.
__attribute__((target("xsave"))) unsigned long long registerStateInUse() { return _xgetbv(1); }
constexpr unsigned long long kUpperHalves = (1ull << 2) | (1ull << 6);

bool processorTellsStateInUse() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__builtin_cpu_supports("avx")) return false;
  if (!__get_cpuid(1, &a, &b, &c, &d) || (c & bit_OSXSAVE) == 0) return false;
  return __get_cpuid_count(0xD, 1, &a, &b, &c, &d) && (a & (1u << 2)) != 0;
}

// vpcmpeqd ymm1, ymm1, ymm1 written out, so that the compiler adds no
// vzeroupper after it as it does in a function compiled for AVX.
__attribute__((noinline)) void useUpperHalves() {
  asm volatile(".byte 0xc5, 0xf5, 0x76, 0xc9" ::: "xmm1");
}

TEST(ProcessorState, UpperHalvesLeftInUseAreCleared) {
  if (!processorTellsStateInUse()) GTEST_SKIP() << "the processor tells no AVX state";
  useUpperHalves();
  ASSERT_NE(registerStateInUse() & kUpperHalves, 0u);
  clearUpperVectorState();
  EXPECT_EQ(registerStateInUse() & kUpperHalves, 0u);
}

#else

TEST(ProcessorState, NothingToClearElsewhere) { clearUpperVectorState(); }

#endif

}  // namespace
}  // namespace bazi
