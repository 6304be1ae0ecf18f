#!/usr/bin/env bash
# The statistics' baselines in one run on this machine: sqlite3 prints the
# table of a million charts to /dev/null, then baseline_bench times the
# calendar's expectation over a century and 200 control groups of 10,000.
#
#   bench/baseline_bench.sh [BUILD_DIR]     (default: build; needs BAZI_BUILD_BENCH=ON)
#
# The database is made once, in BUILD_DIR/bench-data/, and reused.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
bin="$build/bin"
cmake --build "$build" -j2 --target load_make_database baseline_bench >/dev/null
# shellcheck source=bench/chart_table_baseline.sh
. "$top/bench/chart_table_baseline.sh"

find_million_chart_database "$build"
sqlite_wall=$(sqlite3_print_seconds)

"$bin/baseline_bench" "$sqlite_wall"
