#!/bin/bash
# Runs the peer benchmarks: installs Debian's tiled (tmxrasterizer and Tiled) when missing,
# starts an X server for the start-ups when none is given, and pins everything to two cores.
# Usage: bench/peers/run.sh BUILD_DIR [benchmark options...]
set -eu
build=${1:-build}; shift || true
if ! command -v tmxrasterizer >/dev/null || ! command -v tiled >/dev/null; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq tiled
fi
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:87
  Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb' EXIT
  sleep 1
fi
taskset -c 0,1 "$build/bench/peers/peer_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@"
