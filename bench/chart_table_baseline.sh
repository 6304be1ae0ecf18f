# shellcheck shell=bash
# Sourced by the benchmarks measured against sqlite3 printing the chart table
# of a million charts.

# find_million_chart_database BUILD_DIR: sets db to the database of a million
# charts, made once in BUILD_DIR/bench-data/ and reused.
find_million_chart_database() {
  local data="$1/bench-data"
  db="$data/load-1m.edb"
  mkdir -p "$data"
  if [ ! -f "$db" ]; then
    echo "making $db (one time)..."
    "$1/bin/load_make_database" "$db" 1000000
  fi
}

# Prints the wall seconds sqlite3 takes to print the table of $db to
# /dev/null, the page cache warmed first so that every reader starts alike.
sqlite3_print_seconds() {
  cat "$db" >/dev/null
  local start end
  start=$(date +%s.%N)
  sqlite3 "$db" 'SELECT * FROM charts' >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
