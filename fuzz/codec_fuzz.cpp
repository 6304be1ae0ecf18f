// The codec on any bytes: valid UTF-8 survives the trip to GB18030 and back
// unchanged; any bytes read as GB18030 give valid UTF-8.

#include <string>

#include "fuzz_check.h"
#include "text/gbk_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::bytes(data, size);
  const std::string inside = gbk::fromUtf8(input);
  if (gbk::isValidUtf8(input)) {
    fuzz::check(gbk::toUtf8(inside) == input, "valid UTF-8 survives the round trip");
  }
  fuzz::check(gbk::isValidUtf8(gbk::toUtf8(input)), "any bytes read as GB18030 give UTF-8");
  return 0;
}
