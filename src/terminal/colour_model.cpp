#include "terminal/colour_model.h"

#include <array>
#include <limits>

namespace terminal {

namespace {

// BIOS colours 0..7 are black, blue, green, cyan, red, magenta, brown, light grey;
// the ANSI order has red and blue (and cyan and brown) the other way round.
constexpr int BIOS_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int DIRECT_PALETTE_VALUES = 8;

int component(Rgb rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xff);
}

long distance(Rgb a, Rgb b) {
    long sum = 0;
    for (int shift : {16, 8, 0}) {
        const long d = component(a, shift) - component(b, shift);
        sum += d * d;
    }
    return sum;
}

Rgb rgbOf(int r, int g, int b) {
    return static_cast<Rgb>((r << 16) | (g << 8) | b);
}

// The levels of the 256-colour cube's components, as xterm sets them.
constexpr std::array<int, 6> CUBE_LEVELS = {0, 0x5f, 0x87, 0xaf, 0xd7, 0xff};

int nearestPaletteColour(Rgb rgb) {
    int best = 16;
    long bestDistance = std::numeric_limits<long>::max();
    auto consider = [&](int number, Rgb colour) {
        const long d = distance(rgb, colour);
        if (d < bestDistance) best = number, bestDistance = d;
    };
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                consider(16 + 36 * r + 6 * g + b, rgbOf(CUBE_LEVELS[static_cast<std::size_t>(r)],
                                                        CUBE_LEVELS[static_cast<std::size_t>(g)],
                                                        CUBE_LEVELS[static_cast<std::size_t>(b)]));
    for (int grey = 0; grey < 24; ++grey) {
        const int level = 8 + 10 * grey;
        consider(232 + grey, rgbOf(level, level, level));
    }
    return best;
}

int nearestBiosColour(Rgb rgb) {
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int bios = 0; bios < 16; ++bios) {
        const long d = distance(rgb, biosRgb(bios));
        if (d < bestDistance) best = bios, bestDistance = d;
    }
    return best;
}

}  // namespace

ColourModel colourModelOf(int colours, int pairs, bool directRgb) {
    if (colours < 8) return ColourModel::None;
    if (directRgb && colours >= 256) return ColourModel::Direct;
    // The same choice the pairs of colours of a curses program allow: sixteen
    // colours or more where there are pairs for every combination, else eight
    // with light foregrounds in bold. Pair 0 is the terminal's own default colours
    // and is never used, so with 64 pairs one combination (light grey on light
    // grey) has none; it shows nothing anyway.
    if (colours >= 16 && pairs > 16 * 8)
        return colours >= 256 ? ColourModel::Palette256 : ColourModel::Sixteen;
    if (pairs >= 8 * 8) return ColourModel::Eight;
    return ColourModel::None;
}

Rgb biosRgb(int bios) {
    const int dark = bios & 7;
    const int light = (bios & 8) != 0 ? 0x55 : 0;
    // Brown is dark yellow with its green halved, as on the PC's display.
    int r = (dark & 4) != 0 ? 0xaa : 0;
    int g = (dark & 2) != 0 ? (dark == 6 && light == 0 ? 0x55 : 0xaa) : 0;
    int b = (dark & 1) != 0 ? 0xaa : 0;
    return rgbOf(r + light, g + light, b + light);
}

TerminalColour biosColour(ColourModel model, int bios) {
    const int dark = BIOS_TO_ANSI[bios & 7];
    const bool light = (bios & 8) != 0;
    switch (model) {
        case ColourModel::None:
            return {};
        case ColourModel::Eight:
            return {dark, light};
        case ColourModel::Sixteen:
        case ColourModel::Palette256:
            return {dark + (light ? 8 : 0), false};
        case ColourModel::Direct:
            // The dark eight through the palette, as the program's colours are
            // everywhere else; the light ones by their value.
            return {light ? static_cast<int>(biosRgb(bios)) : dark, false};
    }
    return {};
}

TerminalColour nearestColour(ColourModel model, Rgb rgb) {
    rgb &= 0xffffff;
    switch (model) {
        case ColourModel::None:
            return {};
        case ColourModel::Eight:
        case ColourModel::Sixteen:
            return biosColour(model, nearestBiosColour(rgb));
        case ColourModel::Palette256:
            return {nearestPaletteColour(rgb), false};
        case ColourModel::Direct:
            return {rgb < DIRECT_PALETTE_VALUES ? DIRECT_PALETTE_VALUES : static_cast<int>(rgb),
                    false};
    }
    return {};
}

}  // namespace terminal
