// The class library's integer conversion of texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kurvana {

// Leading blanks, one optional sign, then decimal digits, or hexadecimal
// digits after "$", "x" or "0x" (x in either case); nothing may follow; the
// value must fit a signed 32-bit integer. nullopt otherwise.
std::optional<std::int32_t> TryStrToInt(std::string_view text);
// As TryStrToInt, throwing ConvertError "'%s' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);

}  // namespace kurvana
