// baseline_bench [SQLITE3_SECONDS] [--years N] [--groups K] [--size S]
//
// Times the baselines of the statistics, each a fresh computation (no cache),
// best of three, on one thread per core: the calendar's expectation of every
// feature over N years (default 100, 1920 to 2019), and K shuffled control
// groups (default 200) of S births (default 10,000) recombined from S random
// births of those years. With the seconds sqlite3 took to print the table of a
// million charts (bench/baseline_bench.sh measures them), each figure is also
// printed as a multiple of that.

#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "bench_arguments.h"
#include "calendar/chart_caster.h"
#include "stats/calendar_expectation.h"
#include "stats/shuffled_controls.h"
#include "tarnel_calculator.h"

namespace {

using namespace bazi;

double secondsOf(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall time, and the processor time of all threads.
struct Timed {
  double wall = 1e9;
  double cpu = 0;
};

template <class Work>
Timed bestOfThree(Work work) {
  Timed best;
  for (int round = 0; round < 3; ++round) {
    const double wall = secondsOf(CLOCK_MONOTONIC);
    const double cpu = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    work();
    const double took = secondsOf(CLOCK_MONOTONIC) - wall;
    if (took < best.wall) best = {took, secondsOf(CLOCK_PROCESS_CPUTIME_ID) - cpu};
  }
  return best;
}

std::vector<Donor> randomBirths(size_t count, int firstYear, int years) {
  std::mt19937 random(20261213);
  std::vector<Donor> births;
  for (size_t k = 0; k < count; ++k) {
    const int year = firstYear + static_cast<int>(random() % static_cast<unsigned>(years));
    const int month = 1 + static_cast<int>(random() % 12);
    const int day =
        1 + static_cast<int>(random() % static_cast<unsigned>(calendar::daysInMonth(year, month)));
    births.push_back(
        {{year, month, day, static_cast<int>(random() % 24), static_cast<int>(random() % 60), 0},
         random() % 2 ? "男" : "女"});
  }
  return births;
}

void print(const char* what, const Timed& timed, double sqlite) {
  std::printf("%-44s %.3f s (%.3f s)", what, timed.wall, timed.cpu);
  if (sqlite > 0) std::printf(", %.3f x sqlite3", timed.wall / sqlite);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "baseline_bench [SQLITE3_SECONDS] [--years N] [--groups K] [--size S]";
  const bench::CommandLine line =
      bench::readCommandLine(argc, argv, usage, {"--years", "--groups", "--size"}, 0, 1);
  const double sqlite = line.words.empty() ? 0 : bench::seconds(line.words[0], usage);
  const auto number = [&](const char* option, unsigned long long otherwise) {
    const auto it = line.values.find(option);
    if (it == line.values.end()) return otherwise;
    bench::CommandLine one;
    one.words.push_back(it->second);
    return bench::wholeNumber(one, 0, otherwise, usage);
  };
  constexpr int kFirstYear = 1920;
  const auto years = number("--years", 100);
  const auto groups = number("--groups", 200);
  const auto size = number("--size", 10000);
  if (years < 1 || years > calendar::kLastCastYear - kFirstYear + 1 || groups < 1 ||
      groups > 100000 || size < 1 || size > 10000000) {
    std::fprintf(stderr,
                 "--years is 1 to %d, --groups 1 to 100000, --size 1 to 10000000\nusage: %s\n",
                 calendar::kLastCastYear - kFirstYear + 1, usage.c_str());
    return 2;
  }

  TarnelCalculator calculator;
  const ChartFeatures features(calculator, false);
  const CalendarSettings settings{
      {{kFirstYear, 1, 1}, {kFirstYear + static_cast<int>(years) - 1, 12, 31}},
      calendar::ZiHourDay::NextDayFrom23,
      nullptr};
  double minutes = 0;
  const Timed calendarTime =
      bestOfThree([&] { minutes = expectCalendar(features, settings, {0})->minutes; });
  const std::vector<Donor> donors = randomBirths(size, kFirstYear, static_cast<int>(years));
  const Timed controlsTime = bestOfThree([&] {
    countControls(features, donors, size, {static_cast<unsigned>(groups), 20261213}, {0});
  });
  std::printf(
      "baselines, one thread per core; wall time (processor time of all threads), best of 3\n");
  if (sqlite > 0) std::printf("sqlite3 printing a million charts: %.3f s\n", sqlite);
  const std::string calendarWhat = "calendar, " + std::to_string(years) + " years (" +
                                   std::to_string(static_cast<long long>(minutes / 120)) +
                                   " two-hour periods):";
  print(calendarWhat.c_str(), calendarTime, sqlite);
  const std::string controlsWhat =
      std::to_string(groups) + " control groups of " + std::to_string(size) + ":";
  print(controlsWhat.c_str(), controlsTime, sqlite);
  std::printf("goals: the calendar under 1 s, the controls under 5 s\n");
  return 0;
}
