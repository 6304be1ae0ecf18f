#include "shell/processor_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace bazi {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// Compiled for AVX, run only where the processor has it.
__attribute__((target("avx"))) void zeroUpperHalves() { _mm256_zeroupper(); }

}  // namespace

void clearUpperVectorState() {
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) zeroUpperHalves();
}

#else

void clearUpperVectorState() {}

#endif

}  // namespace bazi
