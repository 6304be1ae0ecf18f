#!/usr/bin/env bash
# The calculator library shows exactly its functions under their own names:
# none missing, none renamed, nothing of its insides in the dynamic symbol
# table. Exits 77 (skipped) when nm is missing.
#
# usage: library_exports.sh LIBRARY
set -euo pipefail
command -v nm >/dev/null || { echo "skipped: nm is not installed"; exit 77; }
expected=$(printf '%s\n' 取干支五行 取干支序数 取十神关系 取地支藏干 取天干五行数量 取地支五行数量 \
  取藏干五行数量 取干支数量 取天干十神数量 取地支十神数量 取藏干十神数量 取神煞柱位 取干支纳音 \
  取全部神煞柱位 取全部神煞柱位表 取神煞参照柱位 取两柱关系 取三柱关系 取十二长生 | LC_ALL=C sort)
actual=$(nm -D --defined-only "$1" | awk '{ print $3 }' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "exports of $1 differ (- expected, + found):"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "$(echo "$actual" | wc -l) exports, as expected"
