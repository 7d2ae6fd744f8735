/*
 * Both decoders run a loop that reads a command byte, checks its operands and lengths, and then
 * moves two positions: `in` through the source and `at` through the output. Neither position
 * passes the end of its buffer, so the subtractions that give the room left cannot wrap. Only an
 * end mark finishes with success. Output is written as commands are read, so a failure leaves the
 * work of earlier commands in the buffer.
 */
#include "gamedata/codecs.h"

#include <string>

namespace brindle::gamedata {

Result<size_t> LcwDecode(Bytes source, std::span<uint8_t> out) {
  size_t in = 0;
  size_t at = 0;
  const auto fail = [&](const char* what) {
    return Result<size_t>::Fail(std::string("LCW data damaged: ") + what + " at byte " +
                                std::to_string(in));
  };
  // The source has to start in bytes already written, but may run on into those this copy writes.
  // That is why it goes byte by byte: with `from` at - 1 and a count of 5, the last byte is
  // repeated five times, which memmove would not do.
  const auto copy = [&](size_t from, size_t count) -> bool {
    if (from >= at || count > out.size() - at) return false;
    for (size_t k = 0; k < count; ++k) out[at + k] = out[from + k];  // may overlap forwards
    at += count;
    return true;
  };
  while (true) {
    if (in >= source.size()) return fail("the data ends without its end mark");
    const uint8_t op = source[in++];
    if (op == 0x80) return at;
    if ((op & 0x80) == 0) {  // relative copy
      if (in >= source.size()) return fail("a copy lacks its offset");
      // 0x23 0x45 goes back 0x345 (837) bytes and copies 2 + 3 = 5. Testing `back > at` first
      // keeps `at - back` from wrapping.
      const size_t back = (static_cast<size_t>(op & 0x0F) << 8) | source[in++];
      const size_t count = static_cast<size_t>(op >> 4) + 3;
      if (back == 0 || back > at || !copy(at - back, count)) return fail("a copy reaches outside");
    } else if ((op & 0x40) == 0) {  // literal run
      const size_t count = op & 0x3F;
      if (count > source.size() - in) return fail("a literal run passes the end");
      if (count > out.size() - at) return fail("the output does not fit");
      for (size_t k = 0; k < count; ++k) out[at + k] = source[in + k];
      in += count;
      at += count;
    } else if (op == 0xFE) {  // fill
      const auto count = U16At(source, in);
      // U16At vouches for the two count bytes only; the value behind them needs its own check.
      if (!count || in + 2 >= source.size()) return fail("a fill lacks its count or value");
      const uint8_t value = source[in + 2];
      in += 3;
      if (*count > out.size() - at) return fail("the output does not fit");
      for (size_t k = 0; k < *count; ++k) out[at + k] = value;
      at += *count;
    } else {  // absolute copy, short (C0-FD) or long (FF)
      // The offset counts from the start of the output. Short counts run from 3 (C0) to 64 (FD);
      // the long form takes its count as it stands, without adding 3, and reads it before the
      // offset.
      size_t count = static_cast<size_t>(op & 0x3F) + 3;
      if (op == 0xFF) {
        const auto longCount = U16At(source, in);
        if (!longCount) return fail("a copy lacks its count");
        count = *longCount;
        in += 2;
      }
      const auto from = U16At(source, in);
      if (!from) return fail("a copy lacks its offset");
      in += 2;
      if (!copy(*from, count)) return fail("a copy reaches outside");
    }
  }
}

// Bytes that no command reaches keep the previous frame's content, and the end mark may come
// before the frame is covered.
Result<Done> ApplyXorDelta(Bytes source, std::span<uint8_t> frame) {
  size_t in = 0;
  size_t at = 0;
  const auto fail = [&](const char* what) {
    return Result<Done>::Fail(std::string("XOR delta damaged: ") + what + " at byte " +
                              std::to_string(in));
  };
  const auto fill = [&](size_t count, uint8_t value) {
    if (count > frame.size() - at) return false;
    for (size_t k = 0; k < count; ++k) frame[at + k] ^= value;
    at += count;
    return true;
  };
  const auto literal = [&](size_t count) {
    // Both limits are tested before the first XOR, so a literal that does not fit changes nothing
    // itself.
    if (count > source.size() - in || count > frame.size() - at) return false;
    for (size_t k = 0; k < count; ++k) frame[at + k] ^= source[in + k];
    in += count;
    at += count;
    return true;
  };
  const auto skip = [&](size_t count) {
    if (count > frame.size() - at) return false;
    at += count;
    return true;
  };
  while (true) {
    if (in >= source.size()) return fail("the data ends without its end mark");
    const uint8_t op = source[in++];
    bool fits = true;
    if (op == 0) {
      if (source.size() - in < 2) return fail("a fill lacks its count or value");
      const size_t count = source[in];
      const uint8_t value = source[in + 1];
      in += 2;
      fits = fill(count, value);
    } else if (op < 0x80) {
      fits = literal(op);
    } else if (op > 0x80) {
      fits = skip(op & 0x7F);
    } else {
      // The word's top two bits choose the command: below 0x8000 skips, 0x8000 to 0xBFFF is a
      // literal, and from 0xC000 on is a fill. The bytes 80 05 C0 FF give the word 0xC005, which
      // XORs five bytes with 0xFF. A zero word is the end mark.
      const auto word = U16At(source, in);
      if (!word) return fail("a long command lacks its word");
      in += 2;
      if (*word == 0) return Done{};
      if (*word < 0x8000) {
        fits = skip(*word);
      } else if ((*word & 0x4000) == 0) {
        fits = literal(*word & 0x3FFF);
      } else {
        if (in >= source.size()) return fail("a fill lacks its value");
        const uint8_t value = source[in++];
        fits = fill(*word & 0x3FFF, value);
      }
    }
    if (!fits) return fail("a command reaches past the frame or the data");
  }
}

}  // namespace brindle::gamedata
