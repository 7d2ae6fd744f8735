#!/bin/bash
# Runs the peer benchmarks: installs Debian's tiled (tmxrasterizer and Tiled) when missing,
# starts an X server for the start-ups when none is given, and pins everything to two cores.
# Usage: [BENCH_CORES=0,1] bench/peers/run.sh BUILD_DIR [benchmark options...]
# BENCH_CORES names the cores (a taskset list), so that runs sharing a machine keep apart.
set -eu
build=${1:-build}; shift || true
if ! command -v tmxrasterizer >/dev/null || ! command -v tiled >/dev/null; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq tiled
fi
if [ -z "${DISPLAY:-}" ]; then
  # A free display of the server's choosing: other runs on this machine may have theirs.
  shown=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$shown" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb; rm -f "$shown"' EXIT
  for _ in $(seq 50); do [ -s "$shown" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -1 "$shown")
fi
taskset -c "${BENCH_CORES:-0,1}" "$build/bench/peers/peer_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@"
