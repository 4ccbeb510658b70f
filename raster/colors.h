// Colour values 0x00BBGGRR (red in the lowest byte) and the class library's
// colour table: the twenty plain colours with their display names, clNone,
// clDefault and the system colours (0xFF000000 + index).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <QColor>

namespace kurvana {

using Color = std::int32_t;

struct NamedColor {
    const char* name;         // "clBlack"
    const char* displayName;  // "Black"
    Color value;
};

// The twenty plain colours in the order of the curve colour box.
std::span<const NamedColor> PlainColors();
// The last four of them, the extended colours the grid colour box is built from.
std::span<const NamedColor> ExtendedColors();

constexpr Color clBlack = 0x000000;
constexpr Color clRed = 0x0000FF;
constexpr Color clBlue = 0xFF0000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clMoneyGreen = 0xC0DCC0;
constexpr Color clSkyBlue = 0xF0CAA6;
constexpr Color clCream = 0xF0FBFF;
constexpr Color clMedGray = 0xA4A0A0;
constexpr Color clNone = 0x1FFFFFFF;
constexpr Color clDefault = 0x20000000;

// The name of a colour in the whole table, if it has one.
std::optional<std::string> ColorName(Color value);
// The colour of a table name, compared without regard to ASCII case.
std::optional<Color> ColorFromName(std::string_view name);
// The name if the table has one, otherwise "$" and eight upper-case hex digits.
std::string ColorToText(Color value);
// A name of the table, otherwise the class library's integer conversion
// (throws ConvertError).
Color TextToColor(const std::string& text);

// The 0x00BBGGRR colour a value draws with: the low 24 bits of a
// non-negative value (so clNone draws white and clDefault black); a negative
// value is a system colour by its low byte, drawn with the classic standard
// scheme's colour (black for an index without one).
Color ColorToRgb(Color value);
// The RGB colour a value draws with (ColorToRgb).
QColor ToQColor(Color value);

}  // namespace kurvana
