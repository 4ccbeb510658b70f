#include "raster/colors.h"

#include <array>
#include <cstdio>

#include "text/integer_text.h"

namespace kurvana {

namespace {

constexpr std::array<NamedColor, 20> kPlainColors = {{
    {"clBlack", "Black", 0x000000},
    {"clMaroon", "Maroon", 0x000080},
    {"clGreen", "Green", 0x008000},
    {"clOlive", "Olive", 0x008080},
    {"clNavy", "Navy", 0x800000},
    {"clPurple", "Purple", 0x800080},
    {"clTeal", "Teal", 0x808000},
    {"clGray", "Gray", 0x808080},
    {"clSilver", "Silver", 0xC0C0C0},
    {"clRed", "Red", 0x0000FF},
    {"clLime", "Lime", 0x00FF00},
    {"clYellow", "Yellow", 0x00FFFF},
    {"clBlue", "Blue", 0xFF0000},
    {"clFuchsia", "Fuchsia", 0xFF00FF},
    {"clAqua", "Aqua", 0xFFFF00},
    {"clWhite", "White", 0xFFFFFF},
    {"clMoneyGreen", "Money Green", 0xC0DCC0},
    {"clSkyBlue", "Sky Blue", 0xF0CAA6},
    {"clCream", "Cream", 0xF0FBFF},
    {"clMedGray", "Medium Gray", 0xA4A0A0},
}};

struct TableColor {
    const char* name;
    Color value;
};

constexpr Color SystemColor(int index) {
    return static_cast<Color>(0xFF000000u + static_cast<std::uint32_t>(index));
}

// The names beyond the plain colours.
constexpr std::array<TableColor, 32> kOtherColors = {{
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", SystemColor(0)},
    {"clBackground", SystemColor(1)},
    {"clActiveCaption", SystemColor(2)},
    {"clInactiveCaption", SystemColor(3)},
    {"clMenu", SystemColor(4)},
    {"clWindow", SystemColor(5)},
    {"clWindowFrame", SystemColor(6)},
    {"clMenuText", SystemColor(7)},
    {"clWindowText", SystemColor(8)},
    {"clCaptionText", SystemColor(9)},
    {"clActiveBorder", SystemColor(10)},
    {"clInactiveBorder", SystemColor(11)},
    {"clAppWorkSpace", SystemColor(12)},
    {"clHighlight", SystemColor(13)},
    {"clHighlightText", SystemColor(14)},
    {"clBtnFace", SystemColor(15)},
    {"clBtnShadow", SystemColor(16)},
    {"clGrayText", SystemColor(17)},
    {"clBtnText", SystemColor(18)},
    {"clInactiveCaptionText", SystemColor(19)},
    {"clBtnHighlight", SystemColor(20)},
    {"cl3DDkShadow", SystemColor(21)},
    {"cl3DLight", SystemColor(22)},
    {"clInfoText", SystemColor(23)},
    {"clInfoBk", SystemColor(24)},
    {"clHotLight", SystemColor(26)},
    {"clGradientActiveCaption", SystemColor(27)},
    {"clGradientInactiveCaption", SystemColor(28)},
    {"clMenuHighlight", SystemColor(29)},
    {"clMenuBar", SystemColor(30)},
}};

// What the system colours draw with here: the classic standard scheme of the
// platform the program was designed on, as 0x00BBGGRR. Index 25 has no
// colour and reads as black, like every index beyond the table.
constexpr std::array<Color, 31> kSystemColorValues = {
    0xC0C0C0,  // scroll bar
    0x808000,  // desktop background (teal)
    0x800000,  // active caption (navy)
    0x808080,  // inactive caption
    0xC0C0C0,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0x808080,  // application work space
    0x800000,  // highlight
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC0C0C0,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x000000,  // 3-D dark shadow
    0xC0C0C0,  // 3-D light
    0x000000,  // tooltip text
    0xE1FFFF,  // tooltip background
    0x000000,  // (no colour)
    0x800000,  // hot-tracked item
    0xD08410,  // gradient of the active caption
    0xB5B5B5,  // gradient of the inactive caption
    0x800000,  // highlighted menu item
    0xC0C0C0,  // menu bar
};

bool SameAsciiText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') {
            x = static_cast<char>(x - 'a' + 'A');
        }
        if (y >= 'a' && y <= 'z') {
            y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::span<const NamedColor> PlainColors() {
    return kPlainColors;
}

std::span<const NamedColor> ExtendedColors() {
    return std::span<const NamedColor>(kPlainColors).last(4);
}

std::optional<std::string> ColorName(Color value) {
    for (const NamedColor& entry : kPlainColors) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    for (const TableColor& entry : kOtherColors) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::nullopt;
}

std::optional<Color> ColorFromName(std::string_view name) {
    for (const NamedColor& entry : kPlainColors) {
        if (SameAsciiText(entry.name, name)) {
            return entry.value;
        }
    }
    for (const TableColor& entry : kOtherColors) {
        if (SameAsciiText(entry.name, name)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

std::string ColorToText(Color value) {
    if (auto name = ColorName(value)) {
        return *name;
    }
    char text[16];
    std::snprintf(text, sizeof text, "$%08X",
                  static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return text;
}

Color TextToColor(const std::string& text) {
    if (auto value = ColorFromName(text)) {
        return *value;
    }
    return StrToInt(text);
}

Color ColorToRgb(Color value) {
    if (value < 0) {
        const auto index = static_cast<std::size_t>(value & 0xFF);
        return index < kSystemColorValues.size() ? kSystemColorValues[index] : clBlack;
    }
    return value & 0xFFFFFF;
}

QColor ToQColor(Color value) {
    const Color rgb = ColorToRgb(value);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace kurvana
