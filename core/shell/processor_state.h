#pragma once
// The processor's vector registers left as plain SSE code needs them. A
// library that uses the wide AVX registers and does not clean their upper
// halves (Qt does so on x86-64, at start-up and while it builds and paints
// widgets) makes every later SSE instruction of the thread, and of each
// thread it starts, pay a penalty: the calendar's arithmetic ran about five
// times slower in the window than in bazi-db. The window's working threads
// call this first.
//
// Acts on the calling thread only; any thread may call it.

namespace bazi {

// Zeroes the upper halves of the vector registers, on processors that have
// them; does nothing elsewhere.
void clearUpperVectorState();

}  // namespace bazi
