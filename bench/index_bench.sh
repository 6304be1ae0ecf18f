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

data="$build/bench-data"
db="$data/load-1m.edb"
mkdir -p "$data"
if [ ! -f "$db" ]; then
  echo "making $db (one time)..."
  "$bin/load_make_database" "$db" 1000000
fi

# Warm the page cache so both readers start alike.
cat "$db" >/dev/null

seconds() { date +%s.%N; }
start=$(seconds)
sqlite3 "$db" 'SELECT * FROM charts' >/dev/null
end=$(seconds)
sqlite_wall=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')

"$bin/index_bench" "$db" "$sqlite_wall"
