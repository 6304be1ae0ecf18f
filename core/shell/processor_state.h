#pragma once
// The processor's vector registers left as plain SSE code needs them. A
// library that uses the wide AVX registers and does not clean their upper
// halves (Qt's start-up does so on x86-64) makes every later SSE instruction
// of the thread, and of each thread it starts, pay a transition penalty: the
// calendar's arithmetic ran about five times slower in the window than in
// bazi-db until this was called.
//
// Acts on the calling thread only; any thread may call it.

namespace bazi {

// Zeroes the upper halves of the vector registers, on processors that have
// them; does nothing elsewhere.
void clearUpperVectorState();

}  // namespace bazi
