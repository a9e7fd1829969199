#pragma once
// Lays out synthetic .SC1 scenery files from the file layout: a 26-byte header,
// then one section per kind, each a chain of records ended by a byte that is not
// the record marker. Used by the sample generator and by the tests' fixtures.
#include <cstdint>
#include <string>
#include <vector>

namespace sc1 {

struct Record {
    int kind = 0;
    std::vector<std::uint8_t> bytes;  // bytes[0] is the marker; the builder sets the length

    Record& u8(int offset, int value);
    Record& i16(int offset, int value);
    Record& i32(int offset, std::int32_t value);
    // The whole-unit pair at 3/5 and the fixed-point pair of the kind, from grid units.
    Record& at(double north, double east);
    Record& range(int value) { return i16(7, value); }
};

// The usual record size of a kind (enough for every field the program reads).
int defaultRecordLength(int kind);

// Stored forms of a grid value v: v - 16384 brought into the field's signed range.
std::int16_t wholeUnits(double grid);
std::int32_t fixedPoint(double grid);

class Builder {
  public:
    // Appends a record of the kind's usual size to the kind's section.
    Record& add(int kind);
    Record& add(int kind, int length);
    Record& navAid(int type, int subtype, double north, double east);
    Record& runway(double north, double east, int angle);
    Record& building(int type, double north, double east);

    // Header + sections. Section k starts right after section k-1; an empty section
    // points at a terminator byte. The file length word holds the size (low 16 bits).
    std::vector<std::uint8_t> build() const;
    // Where each record of kind k lands in the built file, in chain order.
    std::vector<std::int32_t> positions(int kind) const;

    std::vector<Record> records[10];
};

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readFile(const std::string& path);

// A deterministic scenery with the given number of objects per kind (counts[1..9]).
Builder generate(const int counts[10], unsigned seed);

}  // namespace sc1
