// The conditions file reader on any bytes: it gives a panel or refuses with
// one line; a panel it gives, written and read again, is the same panel.

#include <string>

#include "conditions/condition_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bazi::ConditionPanel panel;
  try {
    panel = bazi::readConditions(fuzz::bytes(data, size));
  } catch (const bazi::ConditionFileError& e) {
    fuzz::check(fuzz::isOneLine(e.what()), "a refusal is one line");
    return 0;
  }
  const std::string written = bazi::writeConditions(panel);
  fuzz::check(bazi::writeConditions(bazi::readConditions(written)) == written,
              "a written panel reads back as the same panel");
  return 0;
}
