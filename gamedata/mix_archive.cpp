/*
 * Turns a MIX archive's bytes into a list of entries whose positions are checked and counted from
 * the archive's first byte. ReadMixArchive tells the layouts apart by the leading 16-bit words.
 * For an encrypted index, DecryptIndex gets the Blowfish key from RecoverBlowfishKey, which runs
 * the public-key step in ApplyKey, then deciphers one block to learn the entry count and finally
 * the whole index. Failures travel up as Result texts, while a Blowfish key of bad length throws.
 * Only the index is deciphered; the files' data stays where it is, kept alive by the archive's
 * owner.
 */
#include "gamedata/mix_archive.h"

#include <gmp.h>
#include <nettle/blowfish.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace brindle::gamedata {
namespace {

// An entry is three 32-bit words: id, offset and size.
constexpr size_t kEntryBytes = 12;
constexpr size_t kPlainHeader = 6;  // count and data size
constexpr size_t kBlock = 8;
constexpr size_t kKeyBlock = 40;
constexpr size_t kKeyPlainBlock = 39;
constexpr uint16_t kFlagEncrypted = 2;

// The bytes do not change after construction, so a view from Data() holds as long as this object
// lives.
class VectorStorage : public Storage {
 public:
  explicit VectorStorage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  Bytes Data() const override { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Characters outside the alphabet, '=' included, are skipped, and fewer than eight bits left over
// at the end are dropped.
std::vector<uint8_t> DecodeBase64(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '+') v = 62;
    if (c == '/') v = 63;
    if (v < 0) continue;
    // Old bits may fall off the top of the word, since at most 12 are waiting at once. Four
    // characters make 24 bits, so three bytes.
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return out;
}

// The modulus of a DER INTEGER: tag 2, a short length, big-endian bytes.
MixKey KeyFromDer(std::string_view base64) {
  const std::vector<uint8_t> der = DecodeBase64(base64);
  MixKey key;
  // Any other form leaves the modulus empty, which ApplyKey answers with an empty result.
  if (der.size() >= 2 && der[0] == 2 && der[1] < 0x80 && der.size() >= 2u + der[1]) {
    key.Modulus.assign(der.begin() + 2, der.begin() + 2 + der[1]);
  }
  return key;
}

// Clears the GMP number on every return path. Copies are barred because two owners would clear the
// same memory.
struct Mpz {
  Mpz() { mpz_init(value); }
  ~Mpz() { mpz_clear(value); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  mpz_t value;
};

// The index bytes after the flags of an encrypted archive, deciphered: count and data size
// first. `length` is the archive's; the index and its key must lie inside it.
Result<std::vector<uint8_t>> DecryptIndex(Bytes whole, const MixKey& key, size_t& dataStart) {
  using R = Result<std::vector<uint8_t>>;
  const size_t first = 4 + kKeySourceBytes;
  if (whole.size() < first + kBlock) {
    return R::Fail("the encrypted index is cut short: " + std::to_string(whole.size()) +
                   " bytes, at least " + std::to_string(first + kBlock) + " needed");
  }
  auto blowfishKey = RecoverBlowfishKey(whole.subspan(4, kKeySourceBytes), key);
  if (!blowfishKey) return R::Fail(blowfishKey.Error());
  const Blowfish cipher(*blowfishKey);
  std::vector<uint8_t> head(whole.begin() + first, whole.begin() + first + kBlock);
  cipher.Decrypt(head);
  // The count sizes the index, so the first block is deciphered alone. For 3 entries the index
  // takes 6 + 36 = 42 bytes, rounded up to 6 blocks or 48 bytes, and the data starts at 84 + 48 =
  // 132.
  const size_t count = head[0] | (head[1] << 8);
  const size_t blocks = (kPlainHeader + kEntryBytes * count + kBlock - 1) / kBlock;
  if (!Inside(first, blocks * kBlock, whole.size())) {
    return R::Fail("the encrypted index of " + std::to_string(count) + " entries is cut short");
  }
  std::vector<uint8_t> index(whole.begin() + first, whole.begin() + first + blocks * kBlock);
  cipher.Decrypt(index);
  dataStart = first + blocks * kBlock;
  return index;
}

}  // namespace

uint32_t MixFileId(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  uint32_t id = 0;
  for (size_t i = 0; i < upper.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4 && i + k < upper.size(); ++k) {
      word |= static_cast<uint32_t>(static_cast<uint8_t>(upper[i + k])) << (8 * k);
    }
    // For "ABCDE" the first word 0x44434241 becomes the id, is rotated to 0x88868482, and adding
    // 0x45 for the lone E gives 0x888684C7.
    id = std::rotl(id, 1) + word;
  }
  return id;
}

// The header only names this type, so its users need no Nettle header. The destructor stands in
// this file because unique_ptr needs the complete type there.
struct Blowfish::Context {
  blowfish_ctx Nettle;
};

Blowfish::Blowfish(std::span<const uint8_t> key) : context_(std::make_unique<Context>()) {
  if (key.empty() || key.size() > kBlowfishKeyBytes) throw std::invalid_argument("Blowfish key");
  // A weak key is still a key: the archives were made with whatever key came out.
  blowfish_set_key(&context_->Nettle, key.size(), key.data());
}

Blowfish::~Blowfish() = default;

void Blowfish::Encrypt(std::span<uint8_t> blocks) const {
  // The length is rounded down to whole blocks, as Nettle requires; up to seven trailing bytes
  // stay as they were.
  blowfish_encrypt(&context_->Nettle, blocks.size() / kBlock * kBlock, blocks.data(),
                   blocks.data());
}

void Blowfish::Decrypt(std::span<uint8_t> blocks) const {
  blowfish_decrypt(&context_->Nettle, blocks.size() / kBlock * kBlock, blocks.data(),
                   blocks.data());
}

const MixKey& GamePublicKey() {
  static const MixKey key = KeyFromDer("AihRvNoIbTn85FZRYNZRcT+i6KpU+maCsEqr3Q5q+LDB5tH7Tz2qQ38V");
  return key;
}

std::vector<uint8_t> ApplyKey(const MixKey& key, std::span<const uint8_t> littleEndian,
                              size_t width) {
  if (key.Modulus.empty()) return {};
  Mpz n, c, m, e;
  mpz_import(n.value, key.Modulus.size(), 1, 1, 0, 0, key.Modulus.data());
  if (!littleEndian.empty()) {
    mpz_import(c.value, littleEndian.size(), -1, 1, 0, 0, littleEndian.data());
  }
  // The power is taken modulo n, and GMP would divide by zero here.
  if (mpz_sgn(n.value) == 0) return {};
  mpz_set_ui(e.value, key.Exponent);
  mpz_powm(m.value, c.value, e.value, n.value);
  const size_t bytes = (mpz_sizeinbase(m.value, 2) + 7) / 8;
  // The buffer fits the whole number even when it is wider than asked, so the export cannot
  // overrun it; the width is judged afterwards. Shorter results keep zeros at the high end.
  std::vector<uint8_t> out(std::max(bytes, width), 0);
  size_t written = 0;
  if (mpz_sgn(m.value) != 0) mpz_export(out.data(), &written, -1, 1, 0, 0, m.value);
  if (written > width) return {};
  out.resize(width);
  return out;
}

Result<std::vector<uint8_t>> RecoverBlowfishKey(std::span<const uint8_t> keySource,
                                                const MixKey& key) {
  using R = Result<std::vector<uint8_t>>;
  if (keySource.size() < kKeySourceBytes) return R::Fail("the encrypted index's key is cut short");
  std::vector<uint8_t> plain;
  for (size_t b = 0; b < kKeySourceBytes / kKeyBlock; ++b) {
    // The key step leaves a number below the modulus; its low 39 bytes are kept.
    std::vector<uint8_t> m = ApplyKey(key, keySource.subspan(b * kKeyBlock, kKeyBlock), kKeyBlock);
    if (m.empty()) return R::Fail("the archive key does not open the index");
    plain.insert(plain.end(), m.begin(), m.begin() + kKeyPlainBlock);
  }
  // Two blocks give 2 * 39 = 78 bytes. The key is the first 56: all 39 of the first block and 17
  // of the second.
  plain.resize(kBlowfishKeyBytes);
  return plain;
}

std::shared_ptr<const Storage> StorageOf(std::vector<uint8_t> bytes) {
  return std::make_shared<VectorStorage>(std::move(bytes));
}

Result<MixArchive> ReadMixArchive(std::shared_ptr<const Storage> owner, Bytes whole,
                                  const MixKey& key) {
  using R = Result<MixArchive>;
  MixArchive archive;
  archive.Owner = std::move(owner);
  archive.Whole = whole;
  const auto first = U16At(whole, 0);
  if (!first) return R::Fail("not an archive: " + std::to_string(whole.size()) + " bytes");
  // Declared out here because `index` points into it until the entries are read.
  std::vector<uint8_t> decrypted;
  Bytes index;  // count, data size, then the entries
  size_t dataStart = 0;
  // A plain archive opens with its entry count, so zero there marks the extended form, whose flags
  // follow. An empty archive can therefore only be written in the extended form.
  if (*first != 0) {
    index = whole;
    dataStart = kPlainHeader + kEntryBytes * *first;
  } else {
    archive.Extended = true;
    const auto flags = U16At(whole, 2);
    if (!flags) return R::Fail("an extended archive cut short in its flags");
    if (*flags & kFlagEncrypted) {
      archive.Encrypted = true;
      auto opened = DecryptIndex(whole, key, dataStart);
      if (!opened) return R::Fail(opened.Error());
      decrypted = std::move(*opened);
      index = decrypted;
    } else {
      index = whole.subspan(4);
      const auto count = U16At(index, 0);
      if (!count) return R::Fail("an extended archive cut short in its header");
      dataStart = 4 + kPlainHeader + kEntryBytes * *count;
    }
  }
  const auto count = U16At(index, 0);
  const auto dataSize = U32At(index, 2);
  if (!count || !dataSize) return R::Fail("the archive's header is cut short");
  // DecryptIndex has made this check for encrypted archives. It must come before the body length
  // is computed, or the unsigned subtraction would wrap.
  if (!archive.Encrypted && !Inside(0, dataStart, whole.size())) {
    return R::Fail("the index of " + std::to_string(*count) + " entries passes the end of the " +
                   std::to_string(whole.size()) + "-byte archive");
  }
  // This makes the unchecked dereferences in the loop valid.
  if (!Inside(0, kPlainHeader + kEntryBytes * *count, index.size())) {
    return R::Fail("the index of " + std::to_string(*count) + " entries is cut short");
  }
  const size_t bodyLength = whole.size() - dataStart;
  archive.Entries.reserve(*count);
  for (size_t i = 0; i < *count; ++i) {
    const size_t at = kPlainHeader + kEntryBytes * i;
    const MixEntry entry{*U32At(index, at), *U32At(index, at + 4), *U32At(index, at + 8)};
    if (!Inside(entry.Offset, entry.Size, bodyLength)) {
      char id[16];
      std::snprintf(id, sizeof id, "%08X", entry.Id);
      return R::Fail("entry " + std::to_string(i) + " (id " + id + ") at " +
                     std::to_string(entry.Offset) + " of " + std::to_string(entry.Size) +
                     " bytes passes the end of the archive's " + std::to_string(bodyLength) +
                     " bytes of data");
    }
    // Stored offsets count from the end of the index. In a plain archive of 3 entries the data
    // starts at 42, so a stored offset of 100 becomes 142.
    archive.Entries.push_back({entry.Id, entry.Offset + dataStart, entry.Size});
  }
  return archive;
}

}  // namespace brindle::gamedata
