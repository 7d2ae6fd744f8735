#pragma once
// Text rules shared by the catalogue and the INI reader: ASCII letter case (scenario bytes above
// 0x7F are no letters to the game) and digit parsing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brindle {

char LowerAscii(char c);
std::string LowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A raw value as the profile-string reader gives it: blanks and one pair of quotes removed,
// cut to kProfileValueLimit characters.
inline constexpr size_t kProfileValueLimit = 1023;
std::string ProfileValue(std::string_view raw);

// One to eight hexadecimal digits, taken as 32 bits (so "$FFFFFFFF" is -1).
std::optional<int32_t> ParseHexDigits(std::string_view digits);
// Decimal digits with an optional sign, inside the signed 32-bit range.
std::optional<int32_t> ParseSignedDecimal(std::string_view text);

}  // namespace brindle
