#pragma once
// The only way the program reads or writes a scenery file after start-up: bytes
// and fields at a record position plus an offset, the record chain, the coordinate
// conversions and the move of one record. Moves read and write straight through
// to the file; only a table build reads from a snapshot of it.
#include <cstdint>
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
// A typed correction as a 16.16 fixed-point value.
std::int32_t parseCoordinate(std::string_view text);
void addToLongField(Scenery& scenery, std::int32_t position, int offset, std::int32_t correction);
void addToWordField(Scenery& scenery, std::int32_t position, int offset, std::int32_t correction);

enum class MoveResult { moved, refused };
// Adds the corrections to the coordinate fields of the record at position; kinds
// that are never moved (isMovable) are refused and left as they are.
MoveResult moveRecord(Scenery& scenery, std::int32_t position, int kind, int code,
                      std::int32_t northCorrection, std::int32_t eastCorrection);

}  // namespace scenery
