#!/bin/bash
# Runs one end-to-end test file inside a private X server (Xvfb), a private
# D-Bus session and a private accessibility bus, so that the program under
# test can be driven with xdotool and read with pyatspi.
#
#   run-e2e.sh <python test file> [unittest arguments...]
#
# Environment:
#   KAVREL_BIN            the program binary (read by the test file)
#   KAVREL_E2E_ARTIFACTS  folder for screenshots and program logs (default: a
#                         new folder in $TMPDIR, kept after the run)
#   KAVREL_E2E_TIMEOUT    seconds before everything is stopped (default 170)
#
# The exit status is the test file's; everything started here is stopped on
# exit, on failure, on a signal and on timeout.

set -u

# Second stage: we are inside dbus-run-session, with DISPLAY set.
if [[ ${1-} == --inside-session ]]; then
    shift
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>>"$KAVREL_E2E_ARTIFACTS/at-spi-bus.log" &
    launcher_pid=$!
    trap 'kill "$launcher_pid" 2>/dev/null; wait "$launcher_pid" 2>/dev/null' EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    /usr/bin/python3 "$@"
    exit $?
fi

if [[ $# -lt 1 ]]; then
    echo "usage: $0 <python test file> [arguments...]" >&2
    exit 2
fi
if [[ ! -f $1 ]]; then
    echo "run-e2e.sh: no test file '$1'" >&2
    exit 2
fi

for tool in Xvfb dbus-run-session xdotool import convert /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "run-e2e.sh: '$tool' is missing (Debian packages: xvfb, dbus, xdotool, imagemagick, at-spi2-core)" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-e2e-run.XXXXXX") || exit 2
xvfb_pid=
session_pid=

# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    if [[ -n $session_pid ]] && kill -0 "$session_pid" 2>/dev/null; then
        kill -TERM "$session_pid" 2>/dev/null
        wait "$session_pid" 2>/dev/null
    fi
    if [[ -n $xvfb_pid ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Xvfb picks a free display number and writes it to fd 5 once it accepts
# connections.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset \
    5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!

display=
deadline=$((SECONDS + 30))
while [[ -z $display ]]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "run-e2e.sh: Xvfb exited at start:" >&2
        cat "$work/xvfb.log" >&2
        exit 2
    fi
    if ((SECONDS >= deadline)); then
        echo "run-e2e.sh: Xvfb gave no display number within 30 s" >&2
        exit 2
    fi
    # Only a complete line counts: the number is written in one go with "\n".
    if ! read -r display 2>/dev/null <"$work/display"; then
        display=
        sleep 0.1
    fi
done

export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0
# The program's leaks fail the test; the system libraries' known ones are suppressed.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
if [[ -z ${KAVREL_E2E_ARTIFACTS-} ]]; then
    KAVREL_E2E_ARTIFACTS=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-e2e-artifacts.XXXXXX") || exit 2
fi
mkdir -p "$KAVREL_E2E_ARTIFACTS" || exit 2
export KAVREL_E2E_ARTIFACTS
echo "run-e2e.sh: artifacts in $KAVREL_E2E_ARTIFACTS" >&2
# Temporary files of the tests and of the program go below the run's folder,
# which is removed even when the tests are stopped by a signal.
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
# A private runtime folder keeps the accessibility bus socket of this run
# apart from any desktop session on the machine.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# No desktop theme: the same style and icons on every machine.
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE XDG_CURRENT_DESKTOP DESKTOP_SESSION

# timeout runs the session in its own process group and signals the whole
# group when the time is up, so the program under test is stopped too.
timeout --kill-after=10 "${KAVREL_E2E_TIMEOUT:-170}" \
    dbus-run-session -- "$BASH" "$0" --inside-session "$@" &
session_pid=$!
wait "$session_pid"
status=$?
session_pid=
if ((status == 124)); then
    echo "run-e2e.sh: timed out after ${KAVREL_E2E_TIMEOUT:-170} s" >&2
fi
exit "$status"
