#pragma once
// The best of several runs of one query over a loaded workspace, on one
// thread per core, through the chart index or decomposing every chart.
//
// Used by one thread.

#include <cstddef>

#include "bench_query.h"
#include "query/query_run.h"

namespace bazi::bench {

struct Timed {
  double seconds;
  size_t matches;
};

inline Timed timeQuery(Workspace& workspace, const ConditionPanel& panel,
                       PillarCalculator& calculator, bool chartIndex, int rounds) {
  Timed best{1e9, 0};
  for (int round = 0; round < rounds; ++round) {
    SilentWindow window;
    QueryPorts ports{window, window};
    const double start = nowSeconds();
    runQuery(workspace, panel, calculator, ports, QueryThreading{0, 4096, chartIndex});
    const double seconds = nowSeconds() - start;
    if (seconds < best.seconds) best = {seconds, workspace.results.recordCount()};
  }
  return best;
}

}  // namespace bazi::bench
