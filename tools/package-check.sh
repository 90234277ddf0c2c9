#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, desktop-file-validate and appstreamcli,
# installs it with apt-get, runs the installed commands as an ordinary user (the installed
# database is then read-only), starts the installed /usr/bin/kavrel under Xvfb and waits for its
# window, then removes the package. Run as root from anywhere; the exit status is 0 only when
# every step passed. Screenshots go to $KAVREL_SHOTS (default /tmp/kavrel-shots).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --package
build=build-deb
shots=${KAVREL_SHOTS:-/tmp/kavrel-shots}
deadline=60
mkdir -p "$shots"
step() { printf '\n== %s\n' "$*"; }
fail() { echo "package-check: $*" >&2; exit 1; }

step "Release build with Debian's build flags"
# Hardening as Debian packages have it: fortified functions, stack protector, read-only
# relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DKAVREL_TESTS=OFF -DKAVREL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" | tail -n 1
rm -f "$build"/kavrel_*.deb
(cd "$build" && cpack -G DEB | tail -n 1)
deb=$(ls "$build"/kavrel_*.deb)

step "Package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Section Maintainer Depends
dpkg-deb --contents "$deb" | awk '{ print $1, $6, $7, $8 }'

installed=false
xvfb_pid=
program_pid=
work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
    local status=$?
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    if $installed; then
        step "Removing the package after a failure"
        apt-get remove -y -qq kavrel >/dev/null
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# An ordinary user with a home and a runtime folder of its own, as a desktop session has them.
user=nobody
home="$work/home"
mkdir -m 700 "$home" && chown "$user" "$home"
as_user() {
    setpriv --reuid="$user" --regid=nogroup --clear-groups --reset-env -- \
        env HOME="$home" XDG_RUNTIME_DIR="$home" LANG=C.UTF-8 PATH=/usr/bin:/bin "$@"
}

step "lintian"
cp "$deb" "$work/" && chmod 644 "$work/$(basename "$deb")"
as_user lintian --display-info --fail-on error "$work/$(basename "$deb")" \
    || fail "lintian reports errors"
echo "lintian: no errors"

step "apt-get install ./$deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" 2>&1 | grep -v '^N: Download is performed unsandboxed' || true
dpkg-query -W -f='${Status}\n' kavrel | grep -q 'install ok installed' || fail "kavrel is not installed"
installed=true
for command in kavrel kavrel-ara kavrel-import; do
    [[ $(readlink -f "/usr/bin/$command") == "/usr/lib/kavrel/$command" ]] \
        || fail "/usr/bin/$command does not lead to /usr/lib/kavrel/$command"
done
stat -c '%A %U %n' /usr/lib/kavrel/Kavrel.mdb

step "desktop-file-validate, appstreamcli validate (installed files)"
desktop-file-validate /usr/share/applications/org.example.kavrel.Kavrel.desktop \
    || fail "desktop-file-validate reports errors"
echo "desktop-file-validate: passed"
appstreamcli validate --no-net /usr/share/metainfo/org.example.kavrel.Kavrel.metainfo.xml \
    || fail "appstreamcli reports errors"

step "kavrel-ara and kavrel-import as $user, from the PATH"
(cd / && as_user kavrel-ara kitap) || fail "kavrel-ara kitap: exit status $?"
printf 'dictionaries listed: %s\n' "$(as_user kavrel-ara --liste | wc -l)"
for case in "1 kavrel-ara zzzzqqq" "2 kavrel-ara --sozluk Yok kitap" \
            "2 kavrel-ara --veritabani /yok/Kavrel.mdb kitap" \
            "2 kavrel-import --sozluk Yok /yok.txt"; do
    read -r expected command <<<"$case"
    status=0
    # shellcheck disable=SC2086  # the case's words are the command's arguments
    message=$(as_user $command 2>&1 >/dev/null) || status=$?
    printf '%s -> exit %s %s\n' "$command" "$status" "${message:+($message)}"
    [[ $status == "$expected" ]] || fail "$command: exit status $status, not $expected"
done

step "kavrel as $user under Xvfb"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < deadline * 10; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
log="$work/kavrel.log"
(cd / && exec setpriv --reuid="$user" --regid=nogroup --clear-groups --reset-env -- \
    env HOME="$home" XDG_RUNTIME_DIR="$home" LANG=C.UTF-8 DISPLAY="$DISPLAY" /usr/bin/kavrel) \
    >"$log" 2>&1 &
program_pid=$!
# The window's class is the desktop entry's StartupWMClass, its title the program's name.
window=$(timeout "$deadline" xdotool search --sync --onlyvisible --class '^kavrel$' | head -n 1) \
    || fail "no window of class kavrel within $deadline s; the program's output: $(cat "$log")"
echo "window $window: title '$(xdotool getwindowname "$window")'"
[[ $(xdotool getwindowname "$window") == Kavrel ]] || fail "the first window is not the main window"
if xdotool search --onlyvisible --name '^Error$' >/dev/null; then fail "an error box is shown"; fi
import -window root "$shots/installed.png"
echo "screenshot: $shots/installed.png"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=
echo "the program's output: $(if [[ -s $log ]]; then cat "$log"; else echo '(none)'; fi)"
[[ ! -s $log ]] || fail "the installed program wrote to its output"

step "apt-get remove kavrel"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kavrel >/dev/null
installed=false
dpkg-query -W -f='${Status}\n' kavrel 2>/dev/null | grep -q 'install ok installed' \
    && fail "kavrel is still installed"
for path in /usr/bin/kavrel /usr/bin/kavrel-ara /usr/bin/kavrel-import /usr/lib/kavrel; do
    [[ ! -e $path && ! -L $path ]] || fail "$path is left after the removal"
done
echo "removed; the commands in /usr/bin and /usr/lib/kavrel are gone"
echo
echo "package-check: all steps passed"
