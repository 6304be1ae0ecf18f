#pragma once
// What the fuzz targets share: the entry point every engine calls, and a
// check that stops the run where a property does not hold, so the engine
// keeps the input that broke it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional: runs once, before the engine starts forking or looping.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fuzz {

inline void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

inline std::string_view bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A refusal is one line: no line break, no terminal control character.
inline bool isOneLine(std::string_view message) {
  for (unsigned char c : message) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return !message.empty();
}

}  // namespace fuzz
