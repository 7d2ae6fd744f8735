// MIX archives: an index read from any bytes (plain, extended or encrypted with the game's
// key), every entry inside the archive, and a game folder holding the bytes as its archives.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gamedata/game_files.h"
#include "gamedata/mix_archive.h"

using namespace brindle;
using namespace brindle::gamedata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 2;
  // An exact-sized copy, so that a read past the end is seen.
  std::vector<uint8_t> bytes(data + 1, data + size);
  const auto storage = StorageOf(bytes);
  const Bytes whole = storage->Data();
  if (mode == 0) {
    auto archive = ReadMixArchive(storage, whole);
    if (!archive) {
      if (archive.Error().empty()) fuzz::Fail("a failure without its reason");
      return 0;
    }
    uint64_t sum = 0;
    for (const MixEntry& entry : archive->Entries) {
      if (!Inside(entry.Offset, entry.Size, whole.size())) fuzz::Fail("an entry outside");
      for (uint8_t b : archive->Of(entry)) sum += b;
    }
    if (sum == 1) return 0;  // keeps the reads
    return 0;
  }
  // The bytes as REDALERT.MIX, and again as whatever it holds by the registered names.
  const auto folder = fuzz::ScratchDir() / "game";
  std::filesystem::create_directories(folder);
  fuzz::WriteBytes(folder / "REDALERT.MIX",
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  auto files = GameFiles::Mount(folder);
  if (!files) fuzz::Fail("a folder that exists did not mount: " + files.Error());
  for (const std::string& name : RegisteredArchives()) {
    if (const auto file = files->Find(name)) {
      if (file->Data.size() > bytes.size()) fuzz::Fail("a file larger than its archive");
    }
  }
  return 0;
}
