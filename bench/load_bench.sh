#!/usr/bin/env bash
# Times the load of a million charts through the window's path against
# sqlite3 printing the same table to /dev/null, in one run on this machine.
#
#   bench/load_bench.sh [BUILD_DIR]     (default: build; needs BAZI_BUILD_BENCH=ON)
#
# The database is made once, in BUILD_DIR/bench-data/, and reused.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
bin="$build/bin"
cmake --build "$build" -j2 --target load_make_database load_bench >/dev/null
# shellcheck source=bench/chart_table_baseline.sh
. "$top/bench/chart_table_baseline.sh"

find_million_chart_database "$build"
echo "database: $db ($(du -m "$db" | cut -f1) MiB)"
sqlite_wall=$(sqlite3_print_seconds)
printf 'sqlite3 SELECT * > /dev/null: %.3f s\n' "$sqlite_wall"

load_out=$("$bin/load_bench" "$db")
echo "$load_out"
load_wall=$(echo "$load_out" | sed -n 's/^load wall time: \([0-9.]*\) s$/\1/p')
peak=$(echo "$load_out" | sed -n 's/^peak RSS: \([0-9.]*\) MiB$/\1/p')
ratio=$(awk -v a="$load_wall" -v b="$sqlite_wall" 'BEGIN { printf "%.2f", a / b }')
echo "load / sqlite3: $ratio (goal: at most 2)"
echo "peak RSS: $peak MiB (goal: under 1024)"
