#!/usr/bin/env bash
# The window keeping its collection, beside bazi-db, in one run:
#
#   bench/collection_bench.sh [BUILD_DIR]     (default: build)
#
# Builds what it needs, makes a chart database of 1,000,000 charts once (in
# BUILD_DIR/bench-data/, reused afterwards), then times an import of 100,000
# rows with casting by the window and by bazi-db import --cast, and adding
# one record to the loaded million until the live count shows it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$top/build}"
bin="$build/bin"
BUILD_DIR="$build" "$top/scripts/build" --target load_make_database collection_bench bazi-db \
  >/dev/null

data="$build/bench-data"
mkdir -p "$data"
big="$data/collection-1m.edb"
if [ ! -f "$big" ]; then
  echo "making $big (one time)..."
  "$bin/load_make_database" "$big" 1000000 3
fi
work=$(mktemp -d "$data/collection-XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$bin/collection_bench" "$bin/bazi-db" "$work" --big "$big"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
