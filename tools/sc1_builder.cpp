/*
 * Assembles synthetic scenery images in memory and moves byte vectors to and from disk. A Builder
 * gathers records by kind, and the Record setters write little-endian fields into a record's bytes
 * through put. Record lengths and header words are filled in only when build walks kinds 1 to 9
 * and joins the sections. The positions method repeats that walk without producing bytes, so a
 * layout change in one must be made in the other. The generate function fills a Builder from a
 * seeded random generator.
 */
#include "sc1_builder.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

namespace sc1 {

namespace {
// Stores the low width bytes of value, lowest first, so 0x1234 in two bytes becomes 34 12. A field
// reaching past the end grows the vector with zeros, which means a setter can lengthen a short
// record.
void put(std::vector<std::uint8_t>& b, int offset, std::uint32_t value, int width) {
    if (offset + width > static_cast<int>(b.size()))
        b.resize(static_cast<std::size_t>(offset + width), 0);
    for (int i = 0; i < width; ++i)
        b[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}
// Byte offsets of the fixed-point pair, indexed by kind. Zero means the kind has no such pair, as
// for kind 7, whose usual 12 bytes could not hold one.
const int kNorthOffset[10] = {0, 16, 19, 19, 19, 19, 32, 0, 19, 27};
const int kEastOffset[10] = {0, 12, 11, 11, 11, 11, 24, 0, 11, 19};
}  // namespace

Record& Record::u8(int offset, int value) {
    put(bytes, offset, static_cast<std::uint32_t>(value), 1);
    return *this;
}
Record& Record::i16(int offset, int value) {
    put(bytes, offset, static_cast<std::uint32_t>(value), 2);
    return *this;
}
Record& Record::i32(int offset, std::int32_t value) {
    put(bytes, offset, static_cast<std::uint32_t>(value), 4);
    return *this;
}

// Floors rather than truncates, so 16383.5 gives -1, not 0. The mask wraps values outside the
// signed 16-bit range.
std::int16_t wholeUnits(double grid) {
    long w = static_cast<long>(std::floor(grid)) - 16384;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(w & 0xFFFF));
}

// Keeps 16 fraction bits: 16384.5 becomes 32768 and 16383.5 becomes -32768. Results past 32 bits
// wrap.
std::int32_t fixedPoint(double grid) {
    long long f = std::llround((grid - 16384.0) * 65536.0);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(f & 0xFFFFFFFFLL));
}

// Depends on kind being set first, since it selects the offsets.
Record& Record::at(double north, double east) {
    i16(3, wholeUnits(north));
    i16(5, wholeUnits(east));
    if (kNorthOffset[kind] != 0) {
        i32(kNorthOffset[kind], fixedPoint(north));
        i32(kEastOffset[kind], fixedPoint(east));
    }
    // Kind 6 carries the whole-unit pair a second time, and both copies must agree.
    if (kind == 6) {
        i16(12, wholeUnits(north));
        i16(14, wholeUnits(east));
    }
    return *this;
}

int defaultRecordLength(int kind) {
    switch (kind) {
        case 1:
            return 20;
        case 6:
            return 54;
        case 7:
            return 12;
        case 9:
            return 31;
        default:
            return 24;
    }
}

Record& Builder::add(int kind) {
    return add(kind, defaultRecordLength(kind));
}

// The length must be at least 1 because the marker goes into byte 0. The returned reference lasts
// only until the next add of the same kind, which may reallocate that vector.
Record& Builder::add(int kind, int length) {
    Record r;
    r.kind = kind;
    r.bytes.assign(static_cast<std::size_t>(length), 0);
    r.bytes[0] = '>';
    records[kind].push_back(r);
    return records[kind].back();
}

Record& Builder::navAid(int type, int subtype, double north, double east) {
    Record& r = add(1);
    r.u8(9, type).u8(10, subtype).at(north, east);
    return r;
}

Record& Builder::runway(double north, double east, int angle) {
    Record& r = add(6);
    r.at(north, east).i16(52, angle);
    return r;
}

Record& Builder::building(int type, double north, double east) {
    Record& r = add(9);
    r.u8(15, type).at(north, east);
    return r;
}

// Starts after the 26-byte header. With one 20-byte record of kind 1, the first record of kind 2
// lands at 26 + 20 + 1 = 47. This matches build for records of at least three bytes, enough for
// marker and length.
std::vector<std::int32_t> Builder::positions(int kind) const {
    std::vector<std::int32_t> result;
    std::int32_t p = 26;
    for (int k = 1; k <= 9; ++k) {
        for (const Record& r : records[k]) {
            if (k == kind) result.push_back(p);
            p += static_cast<std::int32_t>(r.bytes.size());
        }
        ++p;  // terminator byte
    }
    return result;
}

std::vector<std::uint8_t> Builder::build() const {
    std::vector<std::uint8_t> file(26, 0);
    for (int k = 1; k <= 9; ++k) {
        // The current size is where section k begins; the words for kinds 1 to 9 occupy bytes 8 to
        // 25.
        put(file, 6 + 2 * k, static_cast<std::uint32_t>(file.size()), 2);
        for (const Record& r : records[k]) {
            // Works on a copy, so the length word is filled in without changing the stored record.
            std::vector<std::uint8_t> bytes = r.bytes;
            put(bytes, 1, static_cast<std::uint32_t>(bytes.size()), 2);
            file.insert(file.end(), bytes.begin(), bytes.end());
        }
        file.push_back(0);  // ends the chain
    }
    put(file, 0, static_cast<std::uint32_t>(file.size()), 2);
    return file;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A file that cannot be opened yields an empty vector, just as an empty file does.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// All draws share one generator, so adding, removing or reordering a draw changes the objects that
// follow. Entry 0 of counts is ignored.
Builder generate(const int counts[10], unsigned seed) {
    std::mt19937 random(seed);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Objects cluster around an airport somewhere on the grid, as real sceneries do.
    double baseNorth = uniform(16000, 24000), baseEast = uniform(16000, 24000);
    auto north = [&] { return std::round((baseNorth + uniform(-40, 40)) * 10000) / 10000; };
    auto east = [&] { return std::round((baseEast + uniform(-40, 40)) * 10000) / 10000; };
    Builder b;
    const int navTypes[] = {5, 29, 79, 37, 37, 37, 12};
    const int markerTypes[] = {250, 248, 246};
    for (int k = 1; k <= 9; ++k) {
        for (int i = 0; i < counts[k]; ++i) {
            Record* r = nullptr;
            switch (k) {
                case 1: {
                    int type = navTypes[pick(0, 6)];
                    int subtype = type == 37 ? markerTypes[pick(0, 2)] : 0;
                    // Type 37 gets whole-unit coordinates, leaving the fraction bits of its
                    // fixed-point pair zero.
                    r = &b.navAid(type, subtype, type == 37 ? std::floor(north()) : north(),
                                  type == 37 ? std::floor(east()) : east());
                    break;
                }
                case 6:
                    r = &b.runway(north(), east(), pick(0, 65535));
                    break;
                case 9:
                    r = &b.building(pick(0, 51), north(), east());
                    break;
                default:
                    r = &b.add(k).at(north(), east());
                    break;
            }
            // The pointer is used before the next add, while it is still valid.
            r->range(pick(0, 9999));
        }
    }
    return b;
}

}  // namespace sc1
