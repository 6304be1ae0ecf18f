#pragma once
// Memory a passing job freed, given back to the system. The C library keeps
// what a thread's buffers freed for that thread's later use; after a load,
// whose reading thread ends with it, nothing would use it again, and a
// million charts' peak would carry its batches along.
//
// Any thread may call it; it takes the allocator's locks in turn.

namespace bazi {

// Returns the free pages the allocator holds to the system, where the C
// library offers that; does nothing elsewhere.
void releaseFreedMemory();

}  // namespace bazi
