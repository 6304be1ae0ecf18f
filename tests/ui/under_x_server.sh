#!/usr/bin/env bash
# under_x_server.sh [--window-manager] PROGRAM [ARGS...]
#
# Runs a Qt test program on an X server of its own (Xvfb, 1280 x 800) with
# Qt's xcb platform, where keys and windows behave as on a user's desktop.
# With --window-manager, openbox runs on it first and frames the windows, and
# the program starts once openbox is ready. Exits with the program's status.
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  # Started by openbox once it is up: run the program, keep its status, end openbox.
  status_file=$2
  shift 2
  status=0
  QT_QPA_PLATFORM=xcb "$@" || status=$?
  echo "$status" >"$status_file"
  openbox --exit
  exit 0
fi

with_window_manager=false
if [ "${1:-}" = "--window-manager" ]; then
  with_window_manager=true
  shift
fi
screen=(-s "-screen 0 1280x800x24 -nolisten tcp")

if ! $with_window_manager; then
  QT_QPA_PLATFORM=xcb exec xvfb-run -a "${screen[@]}" "$@"
fi

# openbox starts the program from a folder of its own choosing.
program=$(realpath "$1")
shift
set -- "$program" "$@"
status_file=$(mktemp)
trap 'rm -f "$status_file"' EXIT
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
# openbox splits the startup command at blanks, so no path may hold one.
for word in "$self" "$status_file" "$@"; do
  case $word in *[[:space:]]*) echo "under_x_server.sh: a blank in '$word'" >&2; exit 2 ;; esac
done
xvfb-run -a "${screen[@]}" openbox --startup "$self --inside $status_file $*" || true
status=$(cat "$status_file")
exit "${status:-1}"
