#pragma once
// Tiny game files written by the tests themselves: archives (plain, extended, encrypted with a
// key pair of the tests' own), palettes, CPS pictures, templates and shapes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/mix_archive.h"

namespace brindle::test {

using ByteVector = std::vector<uint8_t>;
using NamedFiles = std::vector<std::pair<std::string, ByteVector>>;

// A public key and its private exponent, made once from fixed primes.
struct TestKeyPair {
  gamedata::MixKey Public;
  std::vector<uint8_t> PrivateExponent;  // big-endian
};
const TestKeyPair& TestKeys();

enum class MixLayout { Plain, Extended, Encrypted };
ByteVector WriteMix(const NamedFiles& files, MixLayout layout = MixLayout::Plain);

void PutU16(ByteVector& out, uint32_t value);
void PutU32(ByteVector& out, uint32_t value);

// LCW of literal runs only, which every decoder must read.
ByteVector LcwLiterals(const ByteVector& pixels);

// 256 colours, channel values 0..63 as given by colour(i, channel).
ByteVector WritePalette(uint8_t (*colour)(int index, int channel));
ByteVector WriteCps(const ByteVector& pixels);  // LCW-packed
// A template of columns by rows cells, 24 by 24 pixels, cell c drawn with image cellImage[c]
// (0xFF for none), each image filled with its own index plus `first`.
ByteVector WriteTemplate(int columns, int rows, const std::vector<uint8_t>& cellImage,
                         int imageCount, const std::vector<uint8_t>& imageFill);

struct ShapeFrameSpec {
  uint8_t Format = 0x80;  // 0x80 key, 0x40 XOR over key, 0x20 XOR over the previous
  ByteVector Data;        // already encoded
  uint32_t Reference = 0;
};
ByteVector WriteShape(int width, int height, const std::vector<ShapeFrameSpec>& frames);

}  // namespace brindle::test
