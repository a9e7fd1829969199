#pragma once
// How a terminal numbers its colours, and the colour numbers its setaf and setab
// take for the program's colours and for any RGB colour.
#include <cstdint>

namespace terminal {

// The colour models a terminal description may give:
// - None: no colours (the highlight is reverse video);
// - Eight: colours 0..7, the light foregrounds in bold;
// - Sixteen: colours 0..15 of the terminal's palette;
// - Palette256: colours 0..255, 16..231 a 6 x 6 x 6 cube and 232..255 greys;
// - Direct: 24-bit RGB values (the description's RGB capability), where the
//   values 0..7 name the palette's first eight colours, as in every such
//   description (xterm-direct and its like).
enum class ColourModel { None, Eight, Sixteen, Palette256, Direct };

// The model from the description's numbers: colors, pairs (both -1 where
// absent), and whether it says setaf and setab take 24-bit RGB values.
ColourModel colourModelOf(int colours, int pairs, bool directRgb);

// An RGB colour as 0xRRGGBB.
using Rgb = std::uint32_t;

// The colour of a BIOS colour number (0..15) on the PC's own display: the dark
// half, and the light half eight higher (0x55 added to each component).
Rgb biosRgb(int bios);

// A colour as setaf or setab takes it: number -1 where the model has no
// colours. bold: the colour is the light half of the eight (Eight model only),
// shown as a foreground in bold; as a background it is number alone.
struct TerminalColour {
    int number = -1;
    bool bold = false;
    bool operator==(const TerminalColour&) const = default;
};

// A BIOS colour (0..15) under model: the palette colour of the same name where
// the terminal has it (ANSI numbering), the light colours of a direct-colour
// terminal as their RGB values.
TerminalColour biosColour(ColourModel model, int bios);

// The colour under model nearest to rgb (by the squared distance of the
// components): one of the 16 colours (as biosRgb gives them) for Eight and
// Sixteen, one of the cube or the greys for Palette256, the value itself for
// Direct (raised to 8 where it would name a palette colour).
TerminalColour nearestColour(ColourModel model, Rgb rgb);

}  // namespace terminal
