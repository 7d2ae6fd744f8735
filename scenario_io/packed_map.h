#pragma once
// The packed terrain sections "[MapPack]" and "[OverlayPack]": base64 text spread over numbered
// lines, over Format80 blocks of 8192 bytes. The writer's side is packed_map_encoder.h.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"
#include "scenario_io/file_layer.h"

namespace brindle {

// Result codes; 2 to 8 are the Windows error numbers of opening the file.
enum PackedResult : int {
  kPackedOk = 255,
  kPackedFileNotFound = 2,
  kPackedPathNotFound = 3,
  kPackedAccessDenied = 5,
  kPackedInvalidHandle = 6,
  kPackedOutOfMemory = 8,
  kPackedMapFileError = 20,
  kPackedOverlayFileError = 21,
  kPackedNoMapPack = 30,
  kPackedNoOverlayPack = 31,
  kPackedMapPackCorrupt = 34,
  kPackedOverlayPackCorrupt = 35,
  kPackedWideText = 40,       // UTF-16 or UTF-32 text, which no scenario is
  kPackedUnknownOsError = 1,  // any other system error: shown as "Unbekannter Fehler"
};

constexpr size_t kPackedBlockSize = 8192;
constexpr int kMapPackBlocks = 6;
// The longest block the writer makes (bytes that do not compress): its 4-byte header, the bytes
// as literals with a command byte for each 63 of them, and the end command. The reader has room
// for six of them, so that whatever the writer writes is read back.
constexpr size_t kPackedBlockMax = 4 + kPackedBlockSize + (kPackedBlockSize + 62) / 63 + 1;
constexpr size_t kPackedBytesSize = (kMapPackBlocks * kPackedBlockMax + 2) / 3 * 3;
constexpr size_t kPackedTextSize = kPackedBytesSize / 3 * 4;
constexpr int kOverlayPackBlocks = 2;
constexpr size_t kBlockOutputSize = kMapPackBlocks * kPackedBlockSize;
constexpr int kMapCells = 16384;

// The text shown for a result code; empty for success.
std::string_view DecodeResultText(int code);

// The decoded bytes of both sections as read, before the catalogue and the overlay table map
// them: what lets the packed map writer give back the bytes of cells that were not edited.
struct PackedMapBytes {
  std::vector<uint8_t> Map;      // 49152 bytes once "[MapPack]" decoded, else empty
  std::vector<uint8_t> Overlay;  // 16384 bytes once "[OverlayPack]" decoded, else empty
};

// Decodes both sections of a scenario's text into the grids, as far as it gets; returns the
// result code. Walls are left unlinked. asRead, when given, receives the decoded bytes.
int DecodePackedText(std::string_view fileText, const Catalogue& catalogue, CellGridArray& cells,
                     OverlayGridArray& overlays, PackedMapBytes* asRead = nullptr);

// Decodes a scenario's packed map as the editor shows it: walls are linked on success.
// readResult is ReadScenarioText's code for fileText; a failed read is returned as any other
// failure. Returns the result code and shows nothing: the caller decides (ShowUnpackResult).
int UnpackMap(int readResult, std::string_view fileText, const Catalogue& catalogue,
              CellGridArray& cells, OverlayGridArray& overlays, PackedMapBytes* asRead = nullptr);
// How the editor tells an unpack's result for the file at path: message 9 when the file's
// folder is missing, then the failure box unless the result is success.
void ShowUnpackResult(Feedback& feedback, const std::filesystem::path& path, int result);

// The steps of a decode.

// Joins the texts of the section's data lines into packedText (at most kPackedTextSize
// characters, the rest is cut off); false when no line holds the header. Of several copies of
// the section, the first that holds an entry is read, as the game reads it.
bool ReadPackedText(std::string_view fileText, std::string_view header, std::string& packedText);
// Decodes groups of four characters into packedBytes (zero-filled first, kPackedBytesSize
// bytes); characters past the end of packedText count as zeros.
void Base64ToBytes(std::string_view packedText, std::span<uint8_t> packedBytes);
// Decompresses blockCount blocks into consecutive 8192-byte parts of blockOutput.
bool DecodeBlocks(std::span<const uint8_t> packedBytes, int blockCount,
                  std::span<uint8_t> blockOutput);
// Decompresses one block; writes at most limit bytes and reads nothing outside its spans.
bool Format80Decode(std::span<const uint8_t> source, std::span<uint8_t> destination, size_t limit);

void StoreTemplates(std::span<const uint8_t> blockOutput, const Catalogue& catalogue,
                    CellGridArray& cells);
int16_t OverlayCodeOf(uint8_t overlayByte);
void StoreOverlays(std::span<const uint8_t> blockOutput, OverlayGridArray& overlays);
// Adds to each wall code 1 north, 2 east, 4 south and 8 west for each neighbouring wall.
void ConnectWalls(OverlayGridArray& overlays);

}  // namespace brindle
