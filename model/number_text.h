#pragma once
// The digit parsing shared by the catalogue's and the INI reader's number rules.

#include <cstdint>
#include <optional>
#include <string_view>

namespace brindle {

// One to eight hexadecimal digits, taken as 32 bits (so "$FFFFFFFF" is -1).
std::optional<int32_t> ParseHexDigits(std::string_view digits);
// Decimal digits with an optional sign, inside the signed 32-bit range.
std::optional<int32_t> ParseSignedDecimal(std::string_view text);

}  // namespace brindle
