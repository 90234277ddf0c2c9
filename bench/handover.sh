#!/usr/bin/env bash
# The time from a later start `kavrel WORD` until its word is searched in the running window
# (bench_handover, a target of the build's bench folder), under a private Xvfb and a private
# runtime folder, so that no desktop session's Kavrel answers.
# Usage: bench/handover.sh BUILD_DIR [ROUNDS] [WORD...]
#   (the database must lie beside BUILD_DIR/app/kavrel)
set -euo pipefail
bench="$1/bench/bench_handover"
[ -x "$bench" ] || { echo "build the target bench_handover in $1 first" >&2; exit 2; }
rounds="${2:-30}"
words=("${@:3}")
[ ${#words[@]} -gt 0 ] || words=(kitap ev okumak defter güzel)
work=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start within 30 s" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

"$bench" "$1/app/kavrel" "$rounds" "${words[@]}"
