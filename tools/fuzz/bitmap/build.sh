#!/bin/sh
# Builds the libFuzzer target of the bitmap reader with clang and the address and
# undefined-behaviour sanitizers. Not part of the normal build.
#   tools/fuzz/bitmap/build.sh [output folder, default build-fuzz-bitmap in the project root]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out=${1:-$root/build-fuzz-bitmap}
mkdir -p "$out"
# Code that uses Qt must be position independent.
clang++-14 -std=c++20 -g -O1 -fPIC -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" $(pkg-config --cflags Qt6Gui) \
    "$here/fuzz_bitmapreader.cpp" "$root"/bitmap/*.cpp \
    $(pkg-config --libs Qt6Gui) -o "$out/fuzz_bitmapreader"
echo "$out/fuzz_bitmapreader"
