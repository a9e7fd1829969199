#pragma once
// The only way the program reads or writes a scenery file after start-up: bytes
// and fields at a record position plus an offset, the record chain, the coordinate
// conversions and the move of one record. Moves read and write straight through
// to the file; only a table build reads from a snapshot of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scenery/scenery.h"

namespace scenery {

int readByte(Scenery& scenery, std::int32_t position);
// The little-endian 16-bit word at position, unsigned.
int readWord(Scenery& scenery, std::int32_t position);
std::int32_t sectionStart(const Scenery& scenery, int kind);
// Position of the record after the one at position, or 0 when there is no record there.
std::int32_t nextRecord(Scenery& scenery, std::int32_t position);
double readLongCoordinate(Scenery& scenery, std::int32_t position);
double readWordCoordinate(Scenery& scenery, std::int32_t position);
int runwayHeading(int low, int high);
// A correction typed in the move dialog as a 16.16 fixed-point value, read by the
// dialog's own rule: blanks count nowhere, reading stops where the number does, and
// a text without a number reads as 0.
std::int32_t parseCoordinate(std::string_view text);

// A number typed as one complete number, the one syntax of the numbers typed on
// the command line and in the map: sign, digits, a decimal point and decimals, an
// exponent (E or D) after a whole number, or the &H and &O forms, with blanks
// around it only. Each use checks the range it takes on the value as written.
struct NumberReading {
    std::optional<double> value;  // as written
    std::string problem;          // why the text is not one number, naming it
};
NumberReading scanNumber(std::string_view text);
// A typed text as a problem names it: in single quotes.
std::string quotedText(std::string_view text);

// A correction typed as one number (scanNumber) within what a correction holds.
// Its value is the one the move dialog reads from that number.
struct CorrectionReading {
    std::optional<std::int32_t> value;  // 16.16
    std::string problem;                // why there is no value, naming the text
};
// The one reading of a correction on the command line and in the map.
CorrectionReading readCorrection(std::string_view text);
void addToLongField(Scenery& scenery, std::int32_t position, int offset, std::int32_t correction);
void addToWordField(Scenery& scenery, std::int32_t position, int offset, std::int32_t correction);

enum class MoveResult { moved, refused };
// Adds the corrections to the coordinate fields of the record at position; kinds
// that are never moved (isMovable) are refused and left as they are.
MoveResult moveRecord(Scenery& scenery, std::int32_t position, int kind, int code,
                      std::int32_t northCorrection, std::int32_t eastCorrection);

}  // namespace scenery
