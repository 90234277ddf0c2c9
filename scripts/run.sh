#!/usr/bin/env bash
# Builds an optimised Kavrel, makes the sample database beside the executable when it is missing,
# and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVREL_TESTS=OFF -DKAVREL_BENCH=OFF
cmake --build "$build" --target kavrel kavrel-sampledb kavrel-import
if [[ ! -f "$build/app/Kavrel.mdb" ]]; then
    "$build/programs/sampledb/kavrel-sampledb" "$build/app/Kavrel.mdb"
fi
exec "$build/app/kavrel"
