#!/usr/bin/env bash
# Five questions over a million charts, in one run on this machine: sqlite3
# prints the table to /dev/null, questions_bench loads it and asks each
# question through the chart index, and bazi-query-cli answers the first one
# alone, for its peak memory (the process included).
#
#   bench/questions_bench.sh [BUILD_DIR [ROUNDS]]   (default: build, 9 rounds)
#
# The database is made once, in BUILD_DIR/bench-data/, and reused.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
rounds=${2:-9}
bin="$build/bin"
cmake --build "$build" -j2 --target load_make_database questions_bench bazi-query-cli >/dev/null
# shellcheck source=bench/chart_table_baseline.sh
. "$top/bench/chart_table_baseline.sh"

find_million_chart_database "$build"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
sqlite_wall=$(sqlite3_print_seconds)
"$bin/questions_bench" "$db" "$sqlite_wall" "$rounds"

conditions=$(mktemp)
trap 'rm -f "$conditions"' EXIT
cat >"$conditions" <<'JSON'
{"rows": [{"group": "C", "row": 1, "subject": "甲", "position": "日干", "count": "非0"},
          {"group": "D", "row": 1, "subject": "子", "position": "月支", "count": "非0"}]}
JSON
peak=$( { /usr/bin/time -f '%M' "$bin/bazi-query-cli" --count --conditions "$conditions" "$db" \
          >/dev/null; } 2>&1 | tail -1)
awk -v kb="$peak" 'BEGIN { printf "peak memory of bazi-query-cli, question a: %.1f MiB (goal <= 220: %s)\n",
                           kb / 1024, kb / 1024 <= 220 ? "met" : "missed" }'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
