#pragma once
// Little-endian reads that never leave their bytes: a read past the end yields nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace brindle::gamedata {

using Bytes = std::span<const uint8_t>;

inline std::optional<uint16_t> U16At(Bytes bytes, size_t at) {
  if (at > bytes.size() || bytes.size() - at < 2) return std::nullopt;
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::optional<uint32_t> U32At(Bytes bytes, size_t at) {
  if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
  return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Whether [offset, offset + size) lies inside a buffer of `length` bytes, without overflow.
inline bool Inside(uint64_t offset, uint64_t size, uint64_t length) {
  return offset <= length && size <= length - offset;
}

}  // namespace brindle::gamedata
