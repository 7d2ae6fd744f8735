#pragma once
// Writes "[MapPack]" and "[OverlayPack]" from the grids: blocks of 8192 bytes, each compressed
// with the Format80 commands the decoder reads and framed as it expects, in base64 lines of 70
// characters under keys 1, 2, 3 ... as the game writes them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/game_catalogue.h"
#include "model/scenario_model.h"

namespace brindle {

// The data lines ("1=...") of each section, without line ends.
std::vector<std::string> EncodeMapPackLines(const Scenario& s, const Catalogue& catalogue);
std::vector<std::string> EncodeOverlayPackLines(const Scenario& s);

// The bytes a section is written from. Decoding maps template numbers and overlay bytes onto
// fewer values, so a cell keeps its bytes as read (MapPackBytes, OverlayPackBytes) while the grid
// still shows what they decode to; any other cell gets the catalogue's template number for its
// GraphicsTable index, or the first overlay byte of its code (0xFF for none).
std::vector<uint8_t> MapPackPayload(const Scenario& s, const Catalogue& catalogue);
std::vector<uint8_t> OverlayPackPayload(const Scenario& s);

// Every 8192 bytes of the payload as one block: the length of its commands, the length it
// unpacks to, then the commands.
std::vector<uint8_t> PackPayloadBlocks(std::span<const uint8_t> payload);
// Appends one block's commands, ending with the end command; the block is at most 8192 bytes.
void Format80Encode(std::span<const uint8_t> block, std::vector<uint8_t>& out);
// Standard base64 with "=" padding, 70 characters a line, keys counted from 1.
std::vector<std::string> Base64Lines(std::span<const uint8_t> bytes);

}  // namespace brindle
