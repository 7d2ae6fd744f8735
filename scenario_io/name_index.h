#pragma once
// Positions of names, found without regard to letter case, the first position of a name winning.
// One flat array of slots with open addressing, the names themselves left where they are: a
// section of a million keys costs one cache miss per key, where a node-based map costs several
// and its rehashes walk every node, so that loads of ten times the entries take ten times the time.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/text_rules.h"

namespace brindle {

class NoCaseIndex {
 public:
  static uint32_t Hash(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a over the lower-case letters
    for (char ch : name) {
      auto byte = static_cast<unsigned char>(ch);
      if (byte >= 'A' && byte <= 'Z') byte += 'a' - 'A';  // LowerAscii, inline: once per byte
      hash = (hash ^ byte) * 16777619u;
    }
    hash ^= hash >> 15;  // the low bits pick the slot: give them all of the name
    hash *= 0x2c1b3c6du;
    return hash ^ (hash >> 12);
  }

  // The position already held for name, or position, which is then held for it. nameAt(p) gives
  // the name of a position added before.
  template <typename NameAt>
  uint32_t FirstOrAdd(std::string_view name, uint32_t position, const NameAt& nameAt) {
    return FirstOrAdd(name, Hash(name), position, nameAt);
  }
  // As above, with the name's Hash already known.
  template <typename NameAt>
  uint32_t FirstOrAdd(std::string_view name, uint32_t hash, uint32_t position,
                      const NameAt& nameAt) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      Slot& slot = slots_[i];
      if (slot.Position == kEmpty) {
        slot = {hash, position};
        ++count_;
        return position;
      }
      if (slot.Hash == hash && EqualsNoCase(nameAt(slot.Position), name)) return slot.Position;
    }
  }

  // Adds positions 0 to count - 1 in order, each under nameOf(i) where it has a name (nullopt:
  // none), and calls found(i, first) with the first position of that name. Names are hashed a
  // few positions ahead and their slots fetched meanwhile, so that a million names do not wait
  // on memory once each.
  template <typename NameOf, typename NameAt, typename Found>
  void AddAll(size_t count, const NameOf& nameOf, const NameAt& nameAt, const Found& found) {
    struct Ahead {
      std::optional<std::string_view> Name;
      uint32_t Hash = 0;
    };
    constexpr size_t kAhead = 16;
    Ahead ahead[kAhead];
    auto look = [&](size_t i) {
      Ahead& a = ahead[i % kAhead];
      a.Name = nameOf(i);
      if (!a.Name) return;
      a.Hash = Hash(*a.Name);
      Prefetch(a.Hash);
    };
    for (size_t i = 0; i < std::min(kAhead, count); ++i) look(i);
    for (size_t i = 0; i < count; ++i) {
      const Ahead a = ahead[i % kAhead];
      if (i + kAhead < count) look(i + kAhead);
      if (a.Name) found(i, FirstOrAdd(*a.Name, a.Hash, static_cast<uint32_t>(i), nameAt));
    }
  }

  // Brings the slot a name of that hash starts from into the cache, ahead of its use.
  void Prefetch(uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & Mask()]);
  }

  template <typename NameAt>
  std::optional<uint32_t> Find(std::string_view name, const NameAt& nameAt) const {
    if (slots_.empty()) return std::nullopt;
    const uint32_t hash = Hash(name);
    for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      const Slot& slot = slots_[i];
      if (slot.Position == kEmpty) return std::nullopt;
      if (slot.Hash == hash && EqualsNoCase(nameAt(slot.Position), name)) return slot.Position;
    }
  }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    uint32_t Hash = 0;
    uint32_t Position = kEmpty;
  };
  size_t Mask() const { return slots_.size() - 1; }
  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
    old.swap(slots_);
    constexpr size_t kAhead = 8;  // the new slots of a large table are fetched ahead too
    for (size_t at = 0; at < old.size(); ++at) {
      if (at + kAhead < old.size()) __builtin_prefetch(&slots_[old[at + kAhead].Hash & Mask()]);
      const Slot& slot = old[at];
      if (slot.Position == kEmpty) continue;
      size_t i = slot.Hash & Mask();
      while (slots_[i].Position != kEmpty) i = (i + 1) & Mask();
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  size_t count_ = 0;
};

}  // namespace brindle
