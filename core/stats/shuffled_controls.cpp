/*
 * Builds shuffled control groups from the matches' readable births and counts their chart
 * features. donorsOf gathers the births that read as a date and time. countControls hands group
 * numbers to walkCharts, whose workers each make a GroupCounter; it rebuilds every group from that
 * group's own Generator stream, casts each recombined birth and tallies its features.
 * controlColumns then turns the per-group tallies of one feature into the controls' mean share, a
 * 2.5–97.5 % band and a p-value. Each group's tally depends only on the donors, the seed and the
 * group number.
 */
#include "stats/shuffled_controls.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "calendar/birth_text.h"
#include "calendar/solar_terms.h"
#include "index/chart_index.h"
#include "walk/chart_walk.h"

namespace bazi {
namespace {

// SplitMix64: small, fast and the same on every platform, which the seed's
// promise needs (the standard distributions are not).
class Generator {
 public:
  // The group number, plus one so that group 0 still alters the seed, is mixed into the seed so
  // each group starts its own stream; one output is drawn and dropped before use.
  Generator(uint64_t seed, unsigned group) : state_(seed ^ (0x9E3779B97F4A7C15u * (group + 1))) {
    next();
  }
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // Uniform in [0, bound), by rejection.
  size_t below(size_t bound) {
    // limit is the largest multiple of bound not above UINT64_MAX, and draws at or above it are
    // redrawn so every remainder is equally likely. For bound 3, UINT64_MAX % 3 is 0, so only
    // UINT64_MAX itself is redrawn. bound must be nonzero, which non-empty donors ensure.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t draw;
    do {
      draw = next();
    } while (draw >= limit);
    return static_cast<size_t>(draw % bound);
  }

 private:
  uint64_t state_;
};

// Draws beyond which a year with no fitting day among the donors' month-days
// (only 29 February, and no leap year) is drawn again too.
constexpr int kDayDraws = 64;

// The year donor is held across the inner loop, so its year and sex stay fixed while up to
// kDayDraws month-days are tried against that year; the time donor is drawn only once a day fits.
// A 29 February drawn against 1983 exceeds daysInMonth(1983, 2), which is 28, so another day is
// drawn.
Donor recombined(std::span<const Donor> donors, Generator& random) {
  for (;;) {
    const Donor& ofYear = donors[random.below(donors.size())];
    for (int draw = 0; draw < kDayDraws; ++draw) {
      const calendar::CivilDateTime& day = donors[random.below(donors.size())].birth;
      if (day.day > calendar::daysInMonth(ofYear.birth.year, day.month)) continue;
      const calendar::CivilDateTime& time = donors[random.below(donors.size())].birth;
      return {{ofYear.birth.year, day.month, day.day, time.hour, time.minute, time.second},
              ofYear.sex};
    }
  }
}

// Packs each pillar as stem * kIndexBranches + branch, in year, month, day, hour order, the form
// readShapes takes.
std::array<uint8_t, 4> shapesOf(const calendar::FourPillars& p) {
  const auto shape = [](const calendar::Pillar& pillar) {
    return static_cast<uint8_t>(pillar.stem * kIndexBranches + pillar.branch);
  };
  return {shape(p.year), shape(p.month), shape(p.day), shape(p.hour)};
}

using GroupCounts = std::array<uint32_t, kMaxChartFeatures>;

// Counts the groups of a run; the walk's "records" are the groups.
class GroupCounter {
 public:
  GroupCounter(std::span<const Donor> donors, size_t groupSize, const ControlSettings& settings,
               const ChartFeatures& features)
      : donors_(donors),
        groupSize_(groupSize),
        settings_(settings),
        reader_(features.newReader()) {}

  // Group g draws from generator stream g - 1.
  std::vector<GroupCounts> examine(size_t first, size_t end) {
    std::vector<GroupCounts> groups;
    for (size_t g = first; g < end; ++g) groups.push_back(countGroup(static_cast<unsigned>(g - 1)));
    return groups;
  }

 private:
  // A fresh Generator per group means counting a group again gives the same births. Each birth is
  // cast under the settings' 子时 rule, and each of its features adds one to that feature's tally.
  GroupCounts countGroup(unsigned group) {
    GroupCounts counts{};
    Generator random(settings_.seed, group);
    for (size_t k = 0; k < groupSize_; ++k) {
      const Donor birth = recombined(donors_, random);
      const calendar::FourPillars pillars =
          calendar::fourPillarsAt(birth.birth, settings_.ziHourDay, terms_);
      const ChartFeatureSet features = reader_->readShapes(shapesOf(pillars), birth.sex);
      forEachFeature(features, [&counts](size_t id) { ++counts[id]; });
    }
    return counts;
  }

  std::span<const Donor> donors_;
  size_t groupSize_;
  const ControlSettings& settings_;
  std::unique_ptr<ChartFeatures::Reader> reader_;
  // Kept across every group this counter counts.
  calendar::SolarTermCache terms_;
};

// The value at fraction `q` of sorted `values`, linear between ranks.
double quantile(const std::vector<double>& sorted, double q) {
  // at is the fractional rank. For 200 sorted shares and q = 0.025, at = 4.975, so the result is
  // sorted[4] plus 0.975 of the step to sorted[5]. above is clamped so that q = 1 reads the last
  // element.
  const double at = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<size_t>(std::floor(at));
  const size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

}  // namespace

Donors donorsOf(const ChartTable& matches) {
  Donors donors;
  // Records count from 1. A birth text read in any form other than DateTime is only counted in
  // leftOut.
  for (size_t r = 1; r <= matches.recordCount(); ++r) {
    const RecordView record = matches.recordAt(r);
    const calendar::BirthReading birth = calendar::readBirthText(record.field(kBirthField));
    if (birth.form != calendar::BirthForm::DateTime) {
      ++donors.leftOut;
      continue;
    }
    donors.births.push_back({birth.moment, std::string(record.field(kGenderField))});
  }
  return donors;
}

// With the same donors, seed and count, stream g gives the same births that countGroup draws for
// stream g.
std::vector<Donor> recombinedBirths(std::span<const Donor> donors, size_t count, uint64_t seed,
                                    unsigned group) {
  Generator random(seed, group);
  std::vector<Donor> births;
  births.reserve(count);
  for (size_t k = 0; k < count; ++k) births.push_back(recombined(donors, random));
  return births;
}

std::optional<ControlCounts> countControls(const ChartFeatures& features,
                                           std::span<const Donor> donors, size_t groupSize,
                                           const ControlSettings& settings,
                                           const CountingOptions& threads,
                                           const std::stop_token& stop,
                                           const ProgressReport& progress) {
  ControlCounts counts;
  counts.groupSize = groupSize;
  // An empty result still carries groupSize; controlColumns then gives its defaults.
  if (donors.empty() || groupSize == 0 || settings.groups == 0) return counts;
  const size_t groups = settings.groups;
  // A group of a few thousand births is worth a thread of its own.
  const size_t groupsPerThread =
      std::max<size_t>(1, threads.minChartsPerThread / std::max<size_t>(1, groupSize));
  const bool finished = walkCharts(
      groups, walkThreads(groups, threads.threads, groupsPerThread, features), stop,
      [&] { return GroupCounter(donors, groupSize, settings, features); },
      [&](std::vector<GroupCounts>&& part, size_t done) {
        // Groups are appended in the order the walk delivers them; controlColumns gives the same
        // result for any order.
        for (GroupCounts& group : part) counts.groups.push_back(group);
        if (progress) progress(done, groups);
      });
  // A stop discards the groups counted so far.
  if (!finished) return std::nullopt;
  return counts;
}

ControlColumns controlColumns(const ControlCounts& counts, size_t id, double observed) {
  ControlColumns columns;
  // With no groups the defaults stand: mean, low and high 0, p 1.
  if (counts.groups.empty() || counts.groupSize == 0) return columns;
  std::vector<double> shares;
  shares.reserve(counts.groups.size());
  double sum = 0;
  for (const auto& group : counts.groups) {
    shares.push_back(static_cast<double>(group[id]) / static_cast<double>(counts.groupSize));
    sum += shares.back();
  }
  columns.mean = sum / static_cast<double>(shares.size());
  // Distances equal but for rounding count as equal.
  const double distance = std::abs(observed - columns.mean) * (1 - 1e-9);
  size_t asFar = 0;
  for (double share : shares) asFar += std::abs(share - columns.mean) >= distance ? 1 : 0;
  // With 200 groups and 3 as far, p = 4/201 ≈ 0.0199; with none it is 1/201, so p never reaches 0.
  columns.p = static_cast<double>(1 + asFar) / static_cast<double>(1 + shares.size());
  std::sort(shares.begin(), shares.end());
  columns.low = quantile(shares, 0.025);
  columns.high = quantile(shares, 0.975);
  return columns;
}

}  // namespace bazi
