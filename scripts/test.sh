#!/usr/bin/env bash
# Builds Kavrel with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, and the
# fuzz targets with clang, and runs the whole test suite: unit, widget and end-to-end tests, the
# layout and layer checks, the Jet fixtures' checks and a short run of each fuzzer. Two tests run
# at a time: each end-to-end test has an X server, buses and temporary folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
# The test-only oracles from npm, exactly as the lock file pins them.
(cd tests/oracles && npm ci --no-audit --no-fund --loglevel=error)
build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVREL_SANITIZE=ON -DKAVREL_BENCH=OFF \
    -DKAVREL_WERROR=ON -DKAVREL_FUZZ=ON
cmake --build "$build"
cd "$build"
ctest --output-on-failure --timeout 300 -j2 "$@"
