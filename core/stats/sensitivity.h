#pragma once
// Reruns that test whether a finding holds up: the statistics of the named
// features run again under another reading of the same births. A finding (q
// below the level in the run itself) that keeps its direction (its lift on
// the same side of 1) and stays below the level in the rerun is 稳 (stable);
// any other feature judged is 不稳, a feature that was no finding included.
//
//   Midnight     the other 子时 rule: every record whose 阳历生日 reads as a
//                date and time is cast under both rules, and where the two
//                charts differ the other rule's replaces the stored one; a
//                record whose birth does not read, or holds no time, keeps
//                its stored chart.
//   OffBoundary  without the births that may lie on either side of a 节 or
//                of the turn of a 时辰 (calendar/birth_candidates.h: 15
//                minutes either side of a time, the whole day of a date
//                alone); a record whose birth does not read stays.
//   GradeA       births of 资料来源 grade AA and A only.
//   FourPillars  without the charts of three pillars.
//   SolarTime    true solar time where the longitude is known: a record whose
//                details give a 经度, on the Beijing clock (no 时区), and
//                whose 阳历生日 reads as a date and time is cast again for
//                the true solar time there, under the run's 子时 rule; every
//                other record keeps its stored chart.
//
// The matches stay the records the query found; only their charts, or which
// of them are kept, change with the rerun. Each rerun compares as the run
// does (the collection, or the second group), over the charts it keeps, with
// q over the named features alone. A rerun with fewer than kFewestRerunMatches
// matches, or one the records cannot feed (no grade, no longitude), gives no
// verdict, and says why. The grades and longitudes are the records' birth
// details (`details`; without them no record has any).
//
// Called from one thread; the tables it reads must not change meanwhile.
//
//   const Sensitivity s = sensitivityReruns(matches, collection, false, rows, names,
//                                           calculator, swap, settings);
//   s.verdictOf(Rerun::Midnight, "日主:甲");  // Robustness::Stable

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "records/record_table.h"
#include "stats/record_details.h"
#include "stats/stats_report.h"

namespace bazi {

enum class Rerun { Midnight, OffBoundary, GradeA, FourPillars, SolarTime };
inline constexpr size_t kRerunCount = 5;

// Fewer matches than this make a rerun too small to judge.
inline constexpr size_t kFewestRerunMatches = 30;

enum class Robustness { None, Stable, Unstable };

struct RerunOutcome {
  size_t matches = 0;  // the matches the rerun kept (group against group: not in both)
  size_t charts = 0;   // the charts it compared them with
  bool judged = false;
  std::string why;                                          // when not judged (GBK)
  std::map<std::string, Robustness, std::less<>> verdicts;  // by feature (GBK)
};

struct Sensitivity {
  std::array<RerunOutcome, kRerunCount> reruns;
  Robustness verdictOf(Rerun rerun, std::string_view feature) const;
};

// The CSV column of each rerun, in the order of Rerun: "sens_midnight" ….
extern const std::array<std::string_view, kRerunCount> kSensitivityColumnTitles;

// "稳", "不稳" or "" (GBK).
std::string_view robustnessText(Robustness robustness);

// `rows`: the run's rows of the named features (their lift gives each one's
// direction). `reference` is the collection, or with `versus` the second
// group. `settings` is the run's: its 子时 rule is the one the charts were
// cast under, the rerun takes the other; its forced features stay apart.
// `details`: the birth details of the records, null when none are known.
Sensitivity sensitivityReruns(const ChartTable& matches, const ChartTable& reference, bool versus,
                              std::span<const FeatureStat> rows,
                              const std::vector<std::string>& names, PillarCalculator& calculator,
                              bool yinYangSwap, const StatsSettings& settings, double level = 0.05,
                              const RecordDetails* details = nullptr);

}  // namespace bazi
