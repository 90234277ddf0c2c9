#!/usr/bin/env bash
# Screenshots of the main window at device pixel ratios 1 and 2 (QT_SCALE_FACTOR under Xvfb),
# after a search for «kitap», to look at the layout, texts and banner on a dense screen.
#
#   tools/hidpi-screenshots.sh KAVREL_BINARY DATABASE [OUTPUT_FOLDER]
#
# The binary is copied beside a copy of the database in a temporary folder. Writes
# kavrel-1x.png and kavrel-2x.png (each the window alone) to the output folder (default
# /tmp/kavrel-shots). Needs xvfb, xdotool and imagemagick (scripts/setup.sh --test).
set -euo pipefail
[[ $# -ge 2 ]] || { echo "usage: $0 KAVREL_BINARY DATABASE [OUTPUT_FOLDER]" >&2; exit 2; }
binary=$1
database=$2
out=${3:-/tmp/kavrel-shots}
deadline=60
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cp "$binary" "$work/kavrel"
cp "$database" "$work/Kavrel.mdb"

Xvfb -displayfd 5 -screen 0 2048x1536x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < deadline * 10; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# Waits until the command succeeds, polling, for at most the deadline.
wait_for() {
    local what=$1
    shift
    for ((i = 0; i < deadline * 10; i++)); do "$@" && return 0; sleep 0.1; done
    echo "hidpi-screenshots: timed out waiting for $what" >&2
    exit 1
}
differs() { [[ $(compare -metric AE "$1" "$2" null: 2>&1 || true) != 0 ]]; }
# True once the window has changed since before.png and shows the same in two shots in a row.
settled() {
    import -window "$1" "$work/now.png"
    differs "$work/before.png" "$work/now.png" || return 1
    if [[ -f $work/last.png ]] && ! differs "$work/last.png" "$work/now.png"; then return 0; fi
    mv "$work/now.png" "$work/last.png"
    return 1
}

for scale in 1 2; do
    ASAN_OPTIONS=detect_leaks=0 QT_SCALE_FACTOR=$scale "$work/kavrel" >"$work/kavrel-$scale.log" 2>&1 &
    program_pid=$!
    window=$(timeout "$deadline" xdotool search --sync --onlyvisible --name '^Kavrel$' | head -n 1)
    xdotool windowfocus --sync "$window"
    import -window "$window" "$work/before.png"
    rm -f "$work/last.png"
    xdotool type kitap
    xdotool key Return
    wait_for "the result of the search" settled "$window"
    mv "$work/now.png" "$out/kavrel-${scale}x.png"
    echo "$out/kavrel-${scale}x.png: $(identify -format '%wx%h' "$out/kavrel-${scale}x.png")"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    [[ -s $work/kavrel-$scale.log ]] && sed "s/^/kavrel (scale $scale): /" "$work/kavrel-$scale.log"
done
