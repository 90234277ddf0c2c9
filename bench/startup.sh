#!/usr/bin/env bash
# Start-up time of a built kavrel: from the start of the process until its main window is
# mapped, under a private Xvfb, over several runs; prints each run and the median in ms.
# The window is looked for in a tight loop: xdotool's own --sync waits half a second between
# tries, which is what it would measure.
# Usage: bench/startup.sh BUILD_DIR [RUNS]   (the database must lie beside BUILD_DIR/app/kavrel)
set -euo pipefail
binary="$1/app/kavrel"
runs="${2:-15}"
work=$(mktemp -d)
# Xvfb picks a free display and writes its number once it accepts connections; a window program
# started before that cannot connect and aborts.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start within 30 s" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

times=()
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$binary" >/dev/null 2>"$work/kavrel.log" &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" --name '^Kavrel$' >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "kavrel ended before its window showed:" >&2; cat "$work/kavrel.log" >&2; exit 1; }
    done
    end=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    times+=($(( (end - start) / 1000000 )))
done
printf '%s\n' "${times[@]}" | tr '\n' ' '; echo
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print "median", a[int((NR + 1) / 2)], "ms" }'
