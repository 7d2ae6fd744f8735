#!/bin/bash
# Prints the speed table of the largest corpus file, each row beside its reference timed in the
# same run: the render as a whole process against tmxrasterizer writing BMP, the editor's start
# against Tiled's, the decode of both packed sections against zlib's inflate (largest file and
# longest sections), the load's wall and CPU time, and the one-thread full redraw against a
# memcpy of its picture. Medians of five repetitions, on two cores.
# Usage: [BENCH_CORES=0,1] bench/scripts/speed_table.sh BUILD_DIR
set -eu
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cores=${BENCH_CORES:-0,1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json)

taskset -c "$cores" "$build/bench/core_bench" --benchmark_filter='OverZlib|LoadLargestCorpusFile$' \
  "${options[@]}" >"$work/core.json" 2>/dev/null
taskset -c "$cores" "$build/bench/render/render_bench" --benchmark_filter='OverMemcpy' \
  "${options[@]}" >"$work/render.json" 2>/dev/null
BENCH_CORES=$cores "$here/../peers/run.sh" "$build" --benchmark_filter='InTurn' \
  --benchmark_format=json >"$work/peers.json" 2>/dev/null

python3 - "$work" <<'EOF'
import json, sys, pathlib
work = pathlib.Path(sys.argv[1])
rows = {}
for name in ("core", "render", "peers"):
    for b in json.loads((work / f"{name}.json").read_text())["benchmarks"]:
        # Medians where there are repetitions; the start-ups run as one repetition.
        name_of = b["run_name"].split("/")[0]
        if b.get("aggregate_name") == "median" or (b.get("run_type") == "iteration"
                                                    and name_of not in rows):
            rows[name_of] = b

def ms(b, key="real_time"):
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b[key] * unit

print("| what | ours | reference, same run | ratio |")
print("|---|---|---|---|")
def line(what, name, ours, reference, ratio):
    b = rows.get(name)
    if b is None:
        print(f"| {what} | not run | | |")
        return
    print(f"| {what} | {ours(b)} | {reference(b)} | {ratio(b)} |")

line("render CMU770EA as a process", "BM_RenderInTurnWithTmxRasterizerBmp",
     lambda b: f"{b['ours_ms']:.1f} ms", lambda b: f"tmxrasterizer BMP {b['peer_ms']:.1f} ms",
     lambda b: f"{b['vs_peer']:.2f}x")
line("editor start to the titled window", "BM_StartInTurnWithTiled",
     lambda b: f"{b['ours_ms']:.1f} ms", lambda b: f"Tiled 128x128 {b['peer_ms']:.1f} ms",
     lambda b: f"{b['vs_peer']:.2f}")
for what, name in (("decode, largest file", "BM_PackedMapOverZlibLargestFile"),
                   ("decode, longest sections", "BM_PackedMapOverZlibLongestSections")):
    line(what, name, lambda b: f"{ms(b) * 1000:.1f} us",
         lambda b: f"zlib inflate {ms(b) * 1000 / b['vs_zlib']:.1f} us, memcpy {b['memcpy_us']:.2f} us",
         lambda b: f"{b['vs_zlib']:.3f}")
line("load of the largest file", "BM_LoadLargestCorpusFile",
     lambda b: f"{ms(b):.2f} ms wall", lambda b: f"{ms(b, 'cpu_time'):.2f} ms CPU",
     lambda b: f"{ms(b) / ms(b, 'cpu_time'):.2f}x")
line("full redraw, one thread", "BM_FullRedrawOverMemcpyLargestCorpusFile",
     lambda b: f"{ms(b):.2f} ms", lambda b: f"memcpy {b['memcpy_ms']:.2f} ms, memset {b['memset_ms']:.2f} ms",
     lambda b: f"{b['vs_memcpy']:.2f}x")
EOF
