/*
 * Builds small game files in memory, as byte vectors that the tests hand to the readers or damage
 * first. The writers work out sizes and offsets before appending the data they describe, so a
 * change to a header's fields must be matched in the constants used for those offsets. Multi-byte
 * fields go through PutU16 and PutU32, low byte first. An encrypted archive takes the longest
 * path: WriteMix makes a Blowfish key, Sign wraps it with the private exponent from TestKeys, and
 * the index is then encrypted under that key. The key pair is the only state kept between calls.
 */
#include "game_data_writer.h"

#include <gmp.h>

#include <algorithm>
#include <stdexcept>

namespace brindle::test {
namespace {

// Frees the number on every way out of a scope, including the throw in Sign. Don't copy one: both
// copies would hold the same limb pointer and clear it twice.
struct Mpz {
  Mpz() { mpz_init(v); }
  ~Mpz() { mpz_clear(v); }
  mpz_t v;
};

// Gives the value big-endian without leading zero bytes. 319 bits round up to (319 + 7) / 8 = 40
// bytes; zero gives an empty vector.
std::vector<uint8_t> Export(const mpz_t value) {
  std::vector<uint8_t> out((mpz_sizeinbase(value, 2) + 7) / 8);
  size_t written = 0;
  mpz_export(out.data(), &written, 1, 1, 0, 0, value);
  out.resize(written);
  return out;
}

// m^d mod n of 39 little-endian bytes, as 40 little-endian bytes.
ByteVector Sign(const TestKeyPair& keys, const ByteVector& block) {
  Mpz n, d, m, c;
  // The modulus and exponent are stored big-endian (order 1), but the block and the result are
  // little-endian (order -1).
  mpz_import(n.v, keys.Public.Modulus.size(), 1, 1, 0, 0, keys.Public.Modulus.data());
  mpz_import(d.v, keys.PrivateExponent.size(), 1, 1, 0, 0, keys.PrivateExponent.data());
  mpz_import(m.v, block.size(), -1, 1, 0, 0, block.data());
  mpz_powm(c.v, m.v, d.v, n.v);
  // mpz_export writes only the bytes the number needs. Low bytes come first, so the zeros already
  // here serve as the high bytes and the block keeps its fixed width of 40.
  ByteVector out(40, 0);
  size_t written = 0;
  mpz_export(out.data(), &written, -1, 1, 0, 0, c.v);
  if (written > 40) throw std::logic_error("test key too large");
  return out;
}

}  // namespace

// Built on the first call and shared from then on. The primes lie just above 3 * 2^158 and 5 *
// 2^157, so the modulus is about 15 * 2^315: 319 bits in 40 bytes, the same size as the game's
// key.
const TestKeyPair& TestKeys() {
  static const TestKeyPair keys = [] {
    Mpz p, q, n, phi, e, d, p1, q1;
    mpz_ui_pow_ui(p.v, 2, 158);
    mpz_mul_ui(p.v, p.v, 3);
    mpz_nextprime(p.v, p.v);
    mpz_ui_pow_ui(q.v, 2, 157);
    mpz_mul_ui(q.v, q.v, 5);
    mpz_set_ui(e.v, 65537);
    // mpz_invert returns 0 when e has no inverse modulo phi; the loop then moves q to the next
    // prime. The first pass also turns the starting value of q into a prime.
    do {
      mpz_nextprime(q.v, q.v);
      mpz_sub_ui(p1.v, p.v, 1);
      mpz_sub_ui(q1.v, q.v, 1);
      mpz_mul(phi.v, p1.v, q1.v);
    } while (mpz_invert(d.v, e.v, phi.v) == 0);
    mpz_mul(n.v, p.v, q.v);
    TestKeyPair pair;
    pair.Public.Modulus = Export(n.v);
    pair.Public.Exponent = 65537;
    pair.PrivateExponent = Export(d.v);
    return pair;
  }();
  return keys;
}

// Keeps only the low 16 bits; a larger value is cut without notice.
void PutU16(ByteVector& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(ByteVector& out, uint32_t value) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

ByteVector WriteMix(const NamedFiles& files, MixLayout layout) {
  struct Entry {
    uint32_t Id;
    uint32_t Offset;
    uint32_t Size;
  };
  std::vector<Entry> entries;
  ByteVector body;
  for (const auto& [name, bytes] : files) {
    // Offsets count from the start of the body, not of the file, so they are the same in all three
    // layouts.
    entries.push_back({gamedata::MixFileId(name), static_cast<uint32_t>(body.size()),
                       static_cast<uint32_t>(bytes.size())});
    body.insert(body.end(), bytes.begin(), bytes.end());
  }
  // The game binary-searches by signed id.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // CONQUER.MIX, 0xA2361104, is negative when signed and sorts before TEMPERAT.MIX, 0x42010709;
    // an unsigned sort would swap them. The body keeps the input order.
    return static_cast<int32_t>(a.Id) < static_cast<int32_t>(b.Id);
  });
  ByteVector index;
  PutU16(index, static_cast<uint32_t>(entries.size()));
  PutU32(index, static_cast<uint32_t>(body.size()));
  for (const Entry& e : entries) {
    PutU32(index, e.Id);
    PutU32(index, e.Offset);
    PutU32(index, e.Size);
  }
  ByteVector out;
  if (layout == MixLayout::Plain) {
    out = index;
  } else if (layout == MixLayout::Extended) {
    // A plain archive begins with its file count, so a zero word here marks the other layouts. The
    // second word is 0 for a readable index and 2 for an encrypted one.
    PutU16(out, 0);
    PutU16(out, 0);
    out.insert(out.end(), index.begin(), index.end());
  } else {
    PutU16(out, 0);
    PutU16(out, 2);
    ByteVector key(gamedata::kBlowfishKeyBytes);
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 37 + 11);
    for (size_t b = 0; b < 2; ++b) {
      // 39 bytes stay below 2^312 and so below the modulus, as RSA requires. Two blocks carry up
      // to 78 key bytes, with zeros after the key's end.
      ByteVector block(39, 0);
      for (size_t k = 0; k < 39 && b * 39 + k < key.size(); ++k) block[k] = key[b * 39 + k];
      const ByteVector c = Sign(TestKeys(), block);
      out.insert(out.end(), c.begin(), c.end());
    }
    // Blowfish works on whole 8-byte blocks: four files make 6 + 48 = 54 bytes, padded to 56. The
    // body follows the padding and is not encrypted.
    index.resize((index.size() + 7) / 8 * 8, 0);
    gamedata::Blowfish(key).Encrypt(index);
    out.insert(out.end(), index.begin(), index.end());
  }
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

ByteVector LcwLiterals(const ByteVector& pixels) {
  ByteVector out;
  // The low six bits of the command hold the length, hence 63 at most. A run has at least one
  // byte, so its command cannot be mistaken for the end mark 0x80. 200 pixels become runs of 63,
  // 63, 63 and 11.
  for (size_t at = 0; at < pixels.size(); at += 63) {
    const size_t n = std::min<size_t>(63, pixels.size() - at);
    out.push_back(static_cast<uint8_t>(0x80 | n));
    out.insert(out.end(), pixels.begin() + static_cast<long>(at),
               pixels.begin() + static_cast<long>(at + n));
  }
  out.push_back(0x80);
  return out;
}

ByteVector WritePalette(uint8_t (*colour)(int index, int channel)) {
  ByteVector out;
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) out.push_back(colour(i, c));
  }
  return out;
}

ByteVector WriteCps(const ByteVector& pixels) {
  const ByteVector packed = LcwLiterals(pixels);
  ByteVector out;
  // The header is 10 bytes and this field leaves out its own two. A 320 by 200 picture packs to
  // 65017 bytes, and 65025 still fits in 16 bits.
  PutU16(out, static_cast<uint32_t>(packed.size() + 8));
  out.push_back(4);
  out.push_back(0);
  PutU32(out, static_cast<uint32_t>(pixels.size()));
  PutU16(out, 0);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

ByteVector WriteTemplate(int columns, int rows, const std::vector<uint8_t>& cellImage,
                         int imageCount, const std::vector<uint8_t>& imageFill) {
  constexpr int kSide = 24;
  const uint32_t icons = 40;
  // Six 2-byte and seven 4-byte fields make the 40 bytes before the images. Each image takes 576
  // bytes, so with one image the cell map starts at 616.
  const uint32_t map = icons + static_cast<uint32_t>(imageCount * kSide * kSide);
  ByteVector out;
  for (int v : {kSide, kSide, imageCount, imageCount, columns, rows}) PutU16(out, v);
  const uint32_t size = map + static_cast<uint32_t>(cellImage.size());
  for (uint32_t v : {size, icons, 0u, 0u, 0u, 0u, map}) PutU32(out, v);
  for (int i = 0; i < imageCount; ++i) out.insert(out.end(), kSide * kSide, imageFill[i]);
  out.insert(out.end(), cellImage.begin(), cellImage.end());
  return out;
}

ByteVector WriteShape(int width, int height, const std::vector<ShapeFrameSpec>& frames) {
  ByteVector out;
  const size_t largest = static_cast<size_t>(width) * height;
  for (uint32_t v : {static_cast<uint32_t>(frames.size()), 0u, 0u, static_cast<uint32_t>(width),
                     static_cast<uint32_t>(height), static_cast<uint32_t>(largest), 0u}) {
    PutU16(out, v);
  }
  // The 14-byte header is followed by 8 bytes per frame and two closing entries, so with three
  // frames the data starts at 14 + 40 = 54.
  uint32_t at = static_cast<uint32_t>(14 + (frames.size() + 2) * 8);
  std::vector<uint32_t> offsets;
  for (const ShapeFrameSpec& f : frames) {
    offsets.push_back(at);
    at += static_cast<uint32_t>(f.Data.size());
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    // The format shares the word with the offset, which has only the low 24 bits.
    PutU32(out, offsets[i] | (uint32_t{frames[i].Format} << 24));
    uint32_t reference = frames[i].Reference;
    // For this format the caller's Reference is a frame index, which must be below frames.size().
    // It is written as that frame's offset tagged 0x80; other formats have theirs written
    // unchanged.
    if (frames[i].Format == 0x40) reference = offsets[reference] | (0x80u << 24);
    PutU32(out, reference);
  }
  // The first closing entry carries the end of the data, the second is all zeros.
  PutU32(out, at);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  for (const ShapeFrameSpec& f : frames) out.insert(out.end(), f.Data.begin(), f.Data.end());
  return out;
}

}  // namespace brindle::test
