// Writing a scenario's packed map from its grids, as a save after a terrain edit does.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench_corpus.h"
#include "scenario_io/packed_map.h"
#include "scenario_io/packed_map_encoder.h"

namespace brindle {
namespace {

using bench::CorpusText;
using bench::kLargestFile;
using bench::kLongestSections;

// The shipped catalogue's layout: template number i + 1 at index i, CLEAR1 (0) last.
Catalogue ShippedLikeCatalogue() {
  Catalogue catalogue;
  for (size_t i = 0; i < catalogue.GraphicsTable.size(); ++i) {
    catalogue.GraphicsTable[i].TemplateNumber = static_cast<uint16_t>((i + 1) % 256);
  }
  return catalogue;
}

// withBytesAsRead: an edit of a few cells, the rest given back as read; without: every cell
// from the grids and the catalogue, as for a new map.
void EncodeCorpusFile(benchmark::State& state, const char* name, bool withBytesAsRead) {
  const std::string text = CorpusText(name);
  const Catalogue catalogue = ShippedLikeCatalogue();
  auto s = std::make_unique<Scenario>();
  PackedMapBytes asRead;
  if (DecodePackedText(text, catalogue, s->CellGrid, s->OverlayGrid, &asRead) != kPackedOk) {
    state.SkipWithError("corpus file not found or not decodable");
    return;
  }
  ConnectWalls(s->OverlayGrid);
  if (withBytesAsRead) {
    s->MapPackBytes = std::move(asRead.Map);
    s->OverlayPackBytes = std::move(asRead.Overlay);
  }
  size_t characters = 0;
  for (auto _ : state) {
    auto map = EncodeMapPackLines(*s, catalogue);
    auto overlay = EncodeOverlayPackLines(*s);
    characters = map.size() + overlay.size();
    benchmark::DoNotOptimize(map.data());
    benchmark::DoNotOptimize(overlay.data());
  }
  state.counters["lines"] = static_cast<double>(characters);
}

void BM_EncodePackedMapLargestFile(benchmark::State& state) {
  EncodeCorpusFile(state, kLargestFile, true);
}
BENCHMARK(BM_EncodePackedMapLargestFile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_EncodePackedMapLargestFileFromGridsOnly(benchmark::State& state) {
  EncodeCorpusFile(state, kLargestFile, false);
}
BENCHMARK(BM_EncodePackedMapLargestFileFromGridsOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_EncodePackedMapLongestSections(benchmark::State& state) {
  EncodeCorpusFile(state, kLongestSections, true);
}
BENCHMARK(BM_EncodePackedMapLongestSections)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace brindle
