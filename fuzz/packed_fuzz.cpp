// The packed map decoder: raw Format80 blocks, raw bytes of whole sections, and section text.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "scenario_io/packed_map.h"

using namespace brindle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 4;
  std::span<const uint8_t> rest(data + 1, size - 1);
  switch (mode) {
    case 0: {  // one block, into an exact-sized heap buffer so that overruns are seen
      size_t limit = rest.empty() ? 0 : rest[0] * 40;
      std::vector<uint8_t> out(limit);
      Format80Decode(rest.subspan(rest.empty() ? 0 : 1), out, limit);
      break;
    }
    case 1: {  // the chunk stream of a section
      std::vector<uint8_t> bytes(rest.begin(), rest.end());
      std::vector<uint8_t> output(kBlockOutputSize);
      DecodeBlocks(bytes, kMapPackBlocks, output);
      break;
    }
    default: {  // a scenario's text, with or without the headers in front
      std::string text(reinterpret_cast<const char*>(rest.data()), rest.size());
      if (mode == 2) text = "[MapPack]\n1=" + text + "\n[OverlayPack]\n1=" + text + "\n";
      auto cells = std::make_unique<CellGridArray>();
      auto overlays = std::make_unique<OverlayGridArray>();
      int result = DecodePackedText(text, fuzz::ShippedCatalogue(), *cells, *overlays);
      if (result == kPackedOk) ConnectWalls(*overlays);
      if (DecodeResultText(result).empty() != (result == kPackedOk)) fuzz::Fail("result text");
      break;
    }
  }
  return 0;
}
