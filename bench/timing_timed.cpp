// timing_timed [COUNT]: works out the timing facts (luck sequence, start, the
// years of five events) of COUNT records (default 1,000,000) as a load would,
// and prints the time and the memory they take. The records: births spread
// over 1901–2099 with the charts they cast, one in ten with a date alone, one
// in twenty with a 性别 other than 男/女, and five events of which three are
// dated. The goal for a million is 1 s.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calendar/chart_caster.h"
#include "calendar/date_time_text.h"
#include "text/gbk_codec.h"
#include "timed_births.h"
#include "timing/record_timing.h"

namespace {

using bazi::calendar::CivilDateTime;

struct Record {
  bazi::calendar::FourPillars chart;
  std::string birth;
  std::string gender;
  std::array<std::string, bazi::timing::kEventFields> events;
};

std::string gbkOf(const char8_t* text) {
  return gbk::fromUtf8(reinterpret_cast<const char*>(text));
}

std::vector<Record> records(long count) {
  const std::string man = gbkOf(u8"男");
  const std::string woman = gbkOf(u8"女");
  const std::string enlisted = gbkOf(u8"年参军");
  const std::string married = gbkOf(u8"25岁结婚");
  const std::string promoted = gbkOf(u8"年升职");
  const std::string moved = gbkOf(u8"一九九三年搬家");
  std::vector<Record> list;
  list.reserve(static_cast<size_t>(count));
  bazi::calendar::ChartCaster caster;
  long i = 0;
  for (const CivilDateTime& birth : bazi::bench::randomBirths(count)) {
    Record r;
    r.chart = caster.cast(birth).pillars;
    r.birth = bazi::calendar::dateTimeText(birth);
    if (i % 10 == 0) r.birth.resize(10);  // the date alone
    r.gender = i % 20 == 1 ? std::string() : (i % 2 == 0 ? man : woman);
    r.events = {std::to_string(birth.year + 20) + enlisted, married,
                std::to_string(birth.year + 30) + promoted, "", moved};
    list.push_back(std::move(r));
    ++i;
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::vector<Record> list = records(count);

  bazi::timing::TimingTable table;
  const auto start = std::chrono::steady_clock::now();
  table.reserve(list.size());
  for (const Record& r : list) {
    bazi::timing::TimingInput input{r.chart, r.birth, r.gender, {}};
    for (size_t k = 0; k < r.events.size(); ++k) input.events[k] = r.events[k];
    table.append(input);
  }
  const double elapsed = bazi::bench::secondsSince(start);
  size_t known = 0;
  for (size_t i = 1; i <= table.recordCount(); ++i) known += table.at(i).hasStart() ? 1 : 0;
  std::printf(
      "timing facts of %ld records in %.3f s (goal for 1,000,000: 1 s); %zu bytes, %zu a "
      "record; %zu with a start\n",
      count, elapsed, table.storedBytes(), sizeof(bazi::timing::RecordTiming), known);
  return 0;
}
