#!/usr/bin/env bash
# Every test built with clang under the address and undefined-behaviour sanitizers (with
# libFuzzer's instrumentation, so that the same build holds the fuzz targets), then each fuzz
# target for the given number of seconds, all at once: tools/sanitize.sh [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BRINDLE_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
seconds="${1:-30}"

# -O1 with line tables only: reports still name file and line, and the build takes half the time.
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DBRINDLE_FUZZ=ON -DBRINDLE_TESTS=ON -DBRINDLE_BENCH=OFF \
  ${BRINDLE_WERROR:+-DBRINDLE_WERROR="$BRINDLE_WERROR"} >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
BRINDLE_FUZZ_BUILD_DIR="$build" BRINDLE_FUZZ_PARALLEL=1 "$here/tools/fuzz.sh" "$seconds"
