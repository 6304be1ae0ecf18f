#!/usr/bin/env bash
# The chart index over a million charts, in one run on this machine: sqlite3
# prints the table to /dev/null, then index_bench loads it, builds the index
# and runs two queries through the index and by decomposition.
#
#   bench/index_bench.sh [BUILD_DIR]     (default: build; needs BAZI_BUILD_BENCH=ON)
#
# The database is made once, in BUILD_DIR/bench-data/, and reused.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
bin="$build/bin"
cmake --build "$build" -j2 --target load_make_database index_bench >/dev/null
# shellcheck source=bench/chart_table_baseline.sh
. "$top/bench/chart_table_baseline.sh"

find_million_chart_database "$build"
sqlite_wall=$(sqlite3_print_seconds)

"$bin/index_bench" "$db" "$sqlite_wall"
