#pragma once
// The game's MIX archives: file ids from names, the public-key step and Blowfish that hide an
// archive's index, and the index itself, checked against the archive's length.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/byte_reader.h"
#include "gamedata/result.h"

namespace brindle::gamedata {

// The id an archive stores for a file name: the name upper-cased, read as little-endian
// 32-bit words (the last padded with zeros), each added to the sum rotated left by one.
uint32_t MixFileId(std::string_view name);

// Blowfish in ECB over 8-byte blocks (big-endian halves, as the standard cipher).
class Blowfish {
 public:
  explicit Blowfish(std::span<const uint8_t> key);  // 1..56 bytes
  ~Blowfish();
  Blowfish(const Blowfish&) = delete;
  Blowfish& operator=(const Blowfish&) = delete;
  void Encrypt(std::span<uint8_t> blocks) const;  // whole blocks, in place
  void Decrypt(std::span<uint8_t> blocks) const;

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// The public key that opens an encrypted index: modulus (big-endian bytes) and exponent.
struct MixKey {
  std::vector<uint8_t> Modulus;
  unsigned long Exponent = 65537;
};
// The key every copy of the game uses.
const MixKey& GamePublicKey();
// c^e mod n of a little-endian number, as little-endian bytes of the given width; empty when
// the result does not fit.
std::vector<uint8_t> ApplyKey(const MixKey& key, std::span<const uint8_t> littleEndian,
                              size_t width);

constexpr size_t kKeySourceBytes = 80;  // two 40-byte blocks after the flags
constexpr size_t kBlowfishKeyBytes = 56;
// The Blowfish key hidden in an encrypted archive's 80 key bytes.
Result<std::vector<uint8_t>> RecoverBlowfishKey(std::span<const uint8_t> keySource,
                                                const MixKey& key);

struct MixEntry {
  uint32_t Id = 0;
  uint64_t Offset = 0;  // from the start of the archive's bytes
  uint32_t Size = 0;
};

// The bytes an archive lives in: a mapped or read file, shared by the archives inside it.
struct Storage {
  virtual ~Storage() = default;
  virtual Bytes Data() const = 0;
};
std::shared_ptr<const Storage> StorageOf(std::vector<uint8_t> bytes);

struct MixArchive {
  std::shared_ptr<const Storage> Owner;
  Bytes Whole;  // inside Owner's data
  bool Encrypted = false;
  bool Extended = false;
  std::vector<MixEntry> Entries;  // offsets made relative to Whole; every one inside it
  Bytes Of(const MixEntry& entry) const { return Whole.subspan(entry.Offset, entry.Size); }
};

// Reads an archive's index; every entry is checked to lie inside the archive.
Result<MixArchive> ReadMixArchive(std::shared_ptr<const Storage> owner, Bytes whole,
                                  const MixKey& key = GamePublicKey());

}  // namespace brindle::gamedata
