#pragma once
// The two compressions of the game's pictures: LCW (key frames, CPS files) and the XOR delta
// that turns one frame into the next.

#include <cstdint>
#include <span>

#include "gamedata/byte_reader.h"
#include "gamedata/result.h"

namespace brindle::gamedata {

// Decodes LCW into `out`; the number of bytes written. Fails when the data ends inside a
// command, a copy reaches outside what was written, or the output would not fit.
Result<size_t> LcwDecode(Bytes source, std::span<uint8_t> out);

// XORs a delta into `frame` in place. Fails when the data ends inside a command or a command
// reaches past the frame.
Result<Done> ApplyXorDelta(Bytes source, std::span<uint8_t> frame);

}  // namespace brindle::gamedata
