#pragma once
// The only way the program reads or writes the scenery file after start-up:
// bytes and fields at a record position plus an offset, the record chain, the
// coordinate conversions and the move of one record. Everything goes straight to
// the open file; nothing is cached.
#include <array>
#include <cstdint>
#include <string_view>

#include "console/files.h"

namespace scenery {

// The open scenery file of the session, and its header: entries 1..9 the section
// starts, entry 10 the file length. Filled by the session start.
inline console::BinaryFile sceneryFile;
inline std::array<std::int32_t, 11> SectionTable{};

int readByte(std::int32_t position);
// The little-endian 16-bit word at position, unsigned.
int readWord(std::int32_t position);
std::int32_t sectionStart(int kind);
// Position of the record after the one at position, or 0 when there is no record there.
std::int32_t nextRecord(std::int32_t position);
double readLongCoordinate(std::int32_t position);
double readWordCoordinate(std::int32_t position);
int runwayHeading(int low, int high);
// A typed correction as a 16.16 fixed-point value.
std::int32_t parseCoordinate(std::string_view text);
void addToLongField(std::int32_t position, int offset, std::int32_t correction);
void addToWordField(std::int32_t position, int offset, std::int32_t correction);

enum class MoveResult { moved, refused };
MoveResult moveRecord(std::int32_t position, int kind, int code, std::int32_t northCorrection,
                      std::int32_t eastCorrection);

}  // namespace scenery
