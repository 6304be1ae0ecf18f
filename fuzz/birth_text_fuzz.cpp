// The reader of typed births on any bytes: a text that reads is written back
// as a text that reads the same, and casts, candidates and all; one that does
// not read says why on one line.

#include <string>

#include "calendar/birth_candidates.h"
#include "calendar/birth_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bazi::calendar;
  const BirthReading reading = readBirthText(fuzz::bytes(data, size));
  if (!reading.ok()) {
    fuzz::check(fuzz::isOneLine(problemPhrase(reading)), "a refusal says why on one line");
    fuzz::check(!problemText(reading).empty(), "a refusal has a reason for the window");
    return 0;
  }
  const BirthReading again = readBirthText(storedBirthText(reading));
  fuzz::check(again.ok() && again.form == reading.form &&
                  secondsFromCivil(again.moment) == secondsFromCivil(reading.moment),
              "the stored text reads as the same birth");
  fuzz::check(!understoodText(reading).empty(), "what was read is said");
  ChartCaster caster;
  const std::optional<CastChart> chart = caster.cast(reading);
  fuzz::check(chart.has_value(), "a birth that reads casts");
  const std::vector<CandidateChart> candidates =
      candidateCharts(caster, reading, TimePrecision::Minute);
  fuzz::check(!candidates.empty(), "a birth that reads has a candidate");
  return 0;
}
