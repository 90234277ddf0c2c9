#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing; with --package,
# packaging) Kavrel needs and that are not installed yet. Runs apt-get as root, or through sudo
# otherwise.
set -euo pipefail

packages=(
    g++ cmake ninja-build
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6printsupport6 qt6-translations-l10n
    libsqlite3-dev libicu-dev zlib1g-dev pkgconf mdbtools-dev
    fonts-dejavu-core fonts-dejavu-extra dict-freedict-tur-eng dict-freedict-eng-tur
    libhunspell-dev hunspell-tr hunspell-en-us
)
case "${1:-}" in
--test)
    packages+=(xvfb xauth xdotool imagemagick dbus at-spi2-core python3 python3-pyatspi trayer xclip
        poppler-utils clang-format clang-14 libclang-rt-14-dev mdbtools)
    # The test-only oracles in tests/oracles run on Node.js; one that brings its own npm is kept.
    command -v npm >/dev/null || packages+=(nodejs npm) ;;
--package)
    # The .deb's dependencies, build flags and checks; the installed program is started under Xvfb.
    packages+=(dpkg-dev file lintian desktop-file-utils appstream xvfb xauth xdotool imagemagick) ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "${missing[@]}"
