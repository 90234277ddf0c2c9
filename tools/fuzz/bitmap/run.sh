#!/bin/sh
# Runs the bitmap reader's fuzz target (built by build.sh) for a number of seconds, default 600,
# seeded with the shared bitmap corpus. New inputs are kept in <output folder>/corpus, and a
# crashing input is written to <output folder>.
#   tools/fuzz/bitmap/run.sh [seconds] [output folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-600}
out=${2:-$root/build-fuzz-bitmap}
seeds=$root/../shared/corpora/bmp
mkdir -p "$out/corpus"
cd "$out"
exec nice ./fuzz_bitmapreader -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 corpus "$seeds/g" "$seeds/q" "$seeds/b"
