/*
 * Compares and parses text by fixed ASCII rules that do not depend on the locale. The case-blind
 * comparison goes through the single-character LowerAscii, so lowered strings are equal exactly
 * when EqualsNoCase says so. The two number parsers accept the whole text or return nullopt;
 * neither trims blanks, so the caller passes clean digits.
 */
#include "model/text_rules.h"

#include <limits>

namespace brindle {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string ProfileValue(std::string_view raw) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  while (!raw.empty() && blank(raw.front())) raw.remove_prefix(1);
  while (!raw.empty() && blank(raw.back())) raw.remove_suffix(1);
  // The size check keeps a lone quote character as it is. Blanks inside the quotes survive,
  // because trimming is already done.
  if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
    raw = raw.substr(1, raw.size() - 2);
  }
  // Cut last, so the limit counts neither the quotes nor the outer blanks.
  if (raw.size() > kProfileValueLimit) raw = raw.substr(0, kProfileValueLimit);
  return std::string(raw);
}

std::optional<int32_t> ParseHexDigits(std::string_view digits) {
  // Eight digits fill 32 bits exactly, so the sum below cannot overflow; a prefix such as $ is
  // refused as a non-digit.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return static_cast<int32_t>(value);
}

std::optional<int32_t> ParseSignedDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The sign is already gone, so ten digits are allowed, leading zeros included; even 9999999999
  // fits the 64-bit sum.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  // Checked after negation, so -2147483648 passes while 2147483648 is refused.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace brindle
