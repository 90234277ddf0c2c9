#!/usr/bin/env bash
# Start-up time of built kavrel programs: from the start of the process until its main window is
# mapped, under a private Xvfb, over several runs; prints each run and each program's median in
# ms. With more than one build, their programs start in turns (first, second, first...), so that
# all share the same load. The map is told by the X server's own event (bench_startup_clock, a
# target of the build's bench folder): polling with xdotool measured its own process starts too,
# a third to a half of the figure, and competed with the program for the cores.
# Usage: bench/startup.sh BUILD_DIR [RUNS] [OTHER_BUILD_DIR...]
#   (the database must lie beside each BUILD_DIR/app/kavrel; the clock is BUILD_DIR's)
set -euo pipefail
clock="$1/bench/bench_startup_clock"
[ -x "$clock" ] || { echo "build the target bench_startup_clock in $1 first" >&2; exit 2; }
runs="${2:-15}"
programs=("$1/app/kavrel")
for build in "${@:3}"; do programs+=("$build/app/kavrel"); done
work=$(mktemp -d)
# Xvfb picks a free display and writes its number once it accepts connections; a window program
# started before that cannot connect and aborts.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start within 30 s" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

"$clock" Kavrel "$runs" "${programs[@]}"
