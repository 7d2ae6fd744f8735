#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers) and runs each
# for the given number of seconds: tools/fuzz.sh [SECONDS] [TARGET...]
# Seeds: fuzz/seeds/, the real scenarios in ../shared/corpus/ra1/ (read in place, BRINDLE_CORPUS
# overrides) and resources/init.dat; inputs that once failed (fuzz/regressions/) are run first.
# New inputs go to the build folder's fuzz-corpus/, failing ones to fuzz-findings/; with
# BRINDLE_FUZZ_PARALLEL=1 the targets run at the same time.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BRINDLE_FUZZ_BUILD_DIR:-$here/build-fuzz}"
cd "$build" 2>/dev/null || { mkdir -p "$build" && cd "$build"; }  # libFuzzer writes its logs here
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(ini_fuzz packed_fuzz scenario_fuzz catalogue_fuzz render_fuzz mix_fuzz picture_fuzz)
corpus="${BRINDLE_CORPUS:-$here/../shared/corpus/ra1}"

# A new build folder holds only the fuzz targets; an existing one (tools/sanitize.sh's) keeps
# its settings.
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRINDLE_FUZZ=ON -DBRINDLE_TESTS=OFF -DBRINDLE_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_targets

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# One target: the inputs that once failed, then the timed run. Returns non-zero on a finding.
run_target() {
  local target="$1" status=0
  local binary="$build/fuzz/$target"
  local work="$build/fuzz-corpus/$target"
  local findings="$build/fuzz-findings/$target"
  mkdir -p "$work" "$findings"
  local seeds=()
  case "$target" in
    ini_fuzz) seeds=("$here/fuzz/seeds/ini" "$here/fuzz/seeds/scenario") ;;
    packed_fuzz) seeds=("$here/fuzz/seeds/packed") ;;
    scenario_fuzz) seeds=("$here/fuzz/seeds/scenario" "$here/fuzz/seeds/ini") ;;
    catalogue_fuzz) seeds=("$here/fuzz/seeds/catalogue" "$here/resources/init.dat") ;;
    render_fuzz) seeds=("$here/fuzz/seeds/render" "$here/fuzz/seeds/scenario") ;;
    mix_fuzz) seeds=("$here/fuzz/seeds/mix") ;;
    picture_fuzz) seeds=("$here/fuzz/seeds/picture") ;;
  esac
  # The scenarios seed the readers of scenario text only.
  if [[ ! "$target" =~ ^(catalogue|mix|picture)_fuzz$ ]] && [ -d "$corpus" ]; then
    seeds+=("$corpus")
  fi
  local regressions=("$here"/fuzz/regressions/"$target"/*)
  if [ -e "${regressions[0]}" ]; then
    echo "== $target: inputs that once failed"
    "$binary" "${regressions[@]}" 2>&1 | tail -n 2 || status=1
  fi
  echo "== $target: $seconds s"
  # A single file given as a seed is copied in, as libFuzzer reads only folders.
  local args=() s
  for s in "${seeds[@]}"; do
    if [ -f "$s" ]; then cp "$s" "$work/"; else args+=("$s"); fi
  done
  "$binary" -max_total_time="$seconds" -max_len=131072 -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "${args[@]}" \
    >"$build/fuzz-$target.log" 2>&1 || true
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|SUMMARY|fuzz check)|^Done|ERROR" \
    "$build/fuzz-$target.log" | sed "s/^/$target: /" || true
  if [ -n "$(ls -A "$findings")" ]; then
    echo "$target: failing inputs in $findings (log: $build/fuzz-$target.log)"
    status=1
  fi
  return $status
}

status=0
if [ -n "${BRINDLE_FUZZ_PARALLEL:-}" ]; then
  pids=()
  for target in "${targets[@]}"; do run_target "$target" & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
else
  for target in "${targets[@]}"; do run_target "$target" || status=1; done
fi
exit $status
