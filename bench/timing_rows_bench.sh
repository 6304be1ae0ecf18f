#!/usr/bin/env bash
# The event-timing rows (group L) over a million charts with events, in one
# run on this machine: sqlite3 prints the table to /dev/null, then
# timing_rows_bench loads it (the chart index and every record's timing facts
# built once), and times three rows of group L and the ten chart rows of the
# other benchmarks, through the index on one thread per core.
#
#   bench/timing_rows_bench.sh [BUILD_DIR]     (default: build)
#
# The database is made once, in BUILD_DIR/bench-data/, and reused; its
# records carry the sample generator's dated events.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
bin="$build/bin"
cmake --build "$build" -j2 --target load_make_database timing_rows_bench >/dev/null
# shellcheck source=bench/chart_table_baseline.sh
. "$top/bench/chart_table_baseline.sh"

find_million_chart_database "$build"
sqlite_wall=$(sqlite3_print_seconds)

"$bin/timing_rows_bench" "$db" "$sqlite_wall"
