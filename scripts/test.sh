#!/usr/bin/env bash
# Builds Kavrel with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole test
# suite: unit, widget and end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVREL_SANITIZE=ON -DKAVREL_BENCH=OFF
cmake --build "$build"
cd "$build"
ctest --output-on-failure --timeout 300 "$@"
