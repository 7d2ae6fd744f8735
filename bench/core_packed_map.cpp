// Decoding a scenario's packed map from its text already in memory, as the loader does, against
// a zlib inflate of the same decoded bytes as the yardstick.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "scenario_io/packed_map.h"

namespace brindle {
namespace {

using bench::CorpusText;
using bench::kLargestFile;
using bench::kLongestSections;

using Clock = std::chrono::steady_clock;

// Template numbers spread over 0..510 like the game's; 0xFFFF and odd numbers scan the whole
// table, the costliest lookups.
Catalogue SpreadCatalogue() {
  Catalogue catalogue;
  for (size_t i = 0; i < catalogue.GraphicsTable.size(); ++i) {
    catalogue.GraphicsTable[i].TemplateNumber = static_cast<uint16_t>(2 * i);
  }
  return catalogue;
}

// The bytes both sections decode to, one after the other (49152 and 16384); empty when a
// section does not decode.
std::vector<uint8_t> DecodedBytes(const std::string& text) {
  std::vector<uint8_t> all;
  const std::pair<std::string_view, int> sections[] = {{"[MapPack]", kMapPackBlocks},
                                                       {"[OverlayPack]", kOverlayPackBlocks}};
  for (const auto& [header, blocks] : sections) {
    std::string packedText;
    std::vector<uint8_t> packed(kPackedBytesSize), output(kBlockOutputSize);
    if (!ReadPackedText(text, header, packedText)) return {};
    Base64ToBytes(packedText, packed);
    if (!DecodeBlocks(packed, blocks, output)) return {};
    all.insert(all.end(), output.begin(), output.begin() + blocks * kPackedBlockSize);
  }
  return all;
}

struct Subject {
  std::string Text;
  std::vector<uint8_t> Decoded;
  std::vector<uint8_t> Deflated;  // Decoded through zlib at its default level
};

bool Prepare(benchmark::State& state, const char* name, Subject& subject) {
  subject.Text = CorpusText(name);
  subject.Decoded = DecodedBytes(subject.Text);
  if (subject.Decoded.empty()) {
    state.SkipWithError("corpus file not found or not decodable");
    return false;
  }
  uLongf size = compressBound(subject.Decoded.size());
  subject.Deflated.resize(size);
  if (compress(subject.Deflated.data(), &size, subject.Decoded.data(), subject.Decoded.size()) !=
      Z_OK) {
    state.SkipWithError("zlib compress failed");
    return false;
  }
  subject.Deflated.resize(size);
  return true;
}

struct Decoder {
  const Catalogue catalogue = SpreadCatalogue();
  std::unique_ptr<CellGridArray> cells = std::make_unique<CellGridArray>();
  std::unique_ptr<OverlayGridArray> overlays = std::make_unique<OverlayGridArray>();
  bool operator()(const std::string& text) {
    bool ok = DecodePackedText(text, catalogue, *cells, *overlays) == kPackedOk;
    benchmark::DoNotOptimize(cells->data());
    benchmark::DoNotOptimize(overlays->data());
    return ok;
  }
};

struct Inflater {
  std::vector<uint8_t> out;
  bool operator()(const std::vector<uint8_t>& deflated) {
    uLongf size = out.size();
    bool ok = uncompress(out.data(), &size, deflated.data(), deflated.size()) == Z_OK;
    benchmark::DoNotOptimize(out.data());
    return ok && size == out.size();
  }
};

void DecodeCorpusFile(benchmark::State& state, const char* name) {
  Subject subject;
  if (!Prepare(state, name, subject)) return;
  Decoder decode;
  for (auto _ : state) {
    if (!decode(subject.Text)) state.SkipWithError("decoding failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * subject.Decoded.size()));
}

void InflateCorpusFile(benchmark::State& state, const char* name) {
  Subject subject;
  if (!Prepare(state, name, subject)) return;
  Inflater inflate{std::vector<uint8_t>(subject.Decoded.size())};
  for (auto _ : state) {
    if (!inflate(subject.Deflated)) state.SkipWithError("zlib uncompress failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * subject.Decoded.size()));
}

// Decode and inflate taken in turn, so that both see the same machine state; the time shown is
// the decode's, the counter "vs_zlib" its share of the inflate's (the goal is 0.25 at most),
// "memcpy_us" a memcpy of the decoded bytes.
void DecodeOverInflate(benchmark::State& state, const char* name) {
  Subject subject;
  if (!Prepare(state, name, subject)) return;
  Decoder decode;
  Inflater inflate{std::vector<uint8_t>(subject.Decoded.size())};
  Clock::duration decoding{}, inflating{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    bool decoded = decode(subject.Text);
    auto t1 = Clock::now();
    bool inflated = inflate(subject.Deflated);
    auto t2 = Clock::now();
    if (!decoded || !inflated) state.SkipWithError("decoding or inflating failed");
    decoding += t1 - t0;
    inflating += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["vs_zlib"] =
      std::chrono::duration<double>(decoding) / std::chrono::duration<double>(inflating);
  // The floor: a memcpy of the decoded bytes, also in turn.
  std::vector<uint8_t> copy(subject.Decoded.size());
  const auto c0 = Clock::now();
  for (int i = 0; i < 1000; ++i) {
    std::memcpy(copy.data(), subject.Decoded.data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.counters["memcpy_us"] =
      std::chrono::duration<double, std::micro>(Clock::now() - c0).count() / 1000;
  state.counters["deflated_bytes"] = static_cast<double>(subject.Deflated.size());
}

// The file with the longest packed sections of the corpus.
void BM_PackedMapLongestSections(benchmark::State& state) {
  DecodeCorpusFile(state, kLongestSections);
}
BENCHMARK(BM_PackedMapLongestSections)->Unit(benchmark::kMicrosecond);

void BM_ZlibInflateLongestSections(benchmark::State& state) {
  InflateCorpusFile(state, kLongestSections);
}
BENCHMARK(BM_ZlibInflateLongestSections)->Unit(benchmark::kMicrosecond);

void BM_PackedMapOverZlibLongestSections(benchmark::State& state) {
  DecodeOverInflate(state, kLongestSections);
}
BENCHMARK(BM_PackedMapOverZlibLongestSections)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The largest file of the corpus: most lines to pass over around the sections.
void BM_PackedMapLargestFile(benchmark::State& state) { DecodeCorpusFile(state, kLargestFile); }
BENCHMARK(BM_PackedMapLargestFile)->Unit(benchmark::kMicrosecond);

void BM_ZlibInflateLargestFile(benchmark::State& state) { InflateCorpusFile(state, kLargestFile); }
BENCHMARK(BM_ZlibInflateLargestFile)->Unit(benchmark::kMicrosecond);

void BM_PackedMapOverZlibLargestFile(benchmark::State& state) {
  DecodeOverInflate(state, kLargestFile);
}
BENCHMARK(BM_PackedMapOverZlibLargestFile)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindle
