// Decoding a scenario's packed map from its text already in memory, as the loader does.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "scenario_io/packed_map.h"

namespace brindle {
namespace {

std::string CorpusText(const char* name) {
  const char* env = std::getenv("BRINDLE_CORPUS");
  std::filesystem::path dir = env && *env ? env : BRINDLE_DEFAULT_CORPUS;
  std::ifstream in(dir / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Template numbers spread over 0..510 like the game's; 0xFFFF and odd numbers scan the whole
// table, the costliest lookups.
Catalogue SpreadCatalogue() {
  Catalogue catalogue;
  for (size_t i = 0; i < catalogue.GraphicsTable.size(); ++i) {
    catalogue.GraphicsTable[i].TemplateNumber = static_cast<uint16_t>(2 * i);
  }
  return catalogue;
}

void DecodeCorpusFile(benchmark::State& state, const char* name) {
  const std::string text = CorpusText(name);
  if (text.empty()) {
    state.SkipWithError("corpus file not found");
    return;
  }
  const Catalogue catalogue = SpreadCatalogue();
  auto cells = std::make_unique<CellGridArray>();
  auto overlays = std::make_unique<OverlayGridArray>();
  for (auto _ : state) {
    if (DecodePackedText(text, catalogue, *cells, *overlays) != kPackedOk) {
      state.SkipWithError("decoding failed");
    }
    benchmark::DoNotOptimize(cells->data());
    benchmark::DoNotOptimize(overlays->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

constexpr const char* kLongestSections = "tmthomsen__RedAlert-MapPack__IcePirates_v1.0.mpr";
constexpr const char* kLargestFile =
    "borgfriend__cncnet-ra-archive-missions__FullCollection--CMU770EA.ini";

// The file with the longest packed sections of the corpus.
void BM_PackedMapLongestSections(benchmark::State& state) {
  DecodeCorpusFile(state, kLongestSections);
}
BENCHMARK(BM_PackedMapLongestSections)->Unit(benchmark::kMicrosecond);

// The largest file of the corpus: most lines to pass over around the sections.
void BM_PackedMapLargestFile(benchmark::State& state) { DecodeCorpusFile(state, kLargestFile); }
BENCHMARK(BM_PackedMapLargestFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindle
