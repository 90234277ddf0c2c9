#!/bin/sh
# Runs a fuzz target built from tools/fuzz for a number of seconds, seeded with the shared test
# corpus beside the project (../shared/corpora) when it is there, else with the seeds beside the
# target. New inputs are kept in <build folder>/<target>-corpus; a crashing input is written to
# <build folder>/<target>-crash-<hash>.
# The Jet reader's seeds are made by the tests' Jet writer.
#   tools/fuzz/run.sh rtf|bitmap|jet [seconds, default 600] [build folder, default build-fuzz]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
target=${1:?usage: run.sh rtf|bitmap|jet [seconds] [build folder]}
seconds=${2:-600}
build=$(cd "${3:-$root/build-fuzz}" && pwd)

case $target in
rtf)
    binary=$build/rtf/fuzz_rtf
    shared=$root/../shared/corpora/rtf
    extension=rtf
    set -- -dict="$here/rtf/rtf.dict" -max_len=16384 ;;
bitmap)
    binary=$build/bitmap/fuzz_bitmapreader
    shared=$root/../shared/corpora/bmp
    extension=bmp
    set -- ;;
jet)
    binary=$build/jet/fuzz_jetreader
    shared=
    extension=mdb
    # libmdb leaks a few bytes on some damaged files, through glib, where no frame names it:
    # not checked after each input, and left out of the check at exit (lsan.supp).
    export LSAN_OPTIONS="suppressions=$here/jet/lsan.supp"
    set -- -max_len=131072 -detect_leaks=0 ;;
*)
    echo "run.sh: no fuzz target '$target'" >&2
    exit 2 ;;
esac

# The shared corpus holds other files beside the inputs (expected texts, reference pictures).
seeds=$build/$target-seeds
rm -rf "$seeds"
mkdir -p "$seeds" "$build/$target-corpus"
if [ "$target" = jet ]; then
    for fixture in tiny extra-table missing-column; do
        python3 "$root/tests/support/jet/jetwrite.py" fixture "$fixture" "$seeds/$fixture.mdb"
    done
elif [ -d "$shared" ]; then
    find "$shared" -type f -name "*.$extension" -exec cp {} "$seeds" \;
else
    cp "$here/$target/seeds/"* "$seeds"
fi

exec nice "$binary" "$@" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/$target-" "$build/$target-corpus" "$seeds"
