// The comparison of two states of a scenery file: the objects a move shifted and
// by how much, other bytes, the short way round the grid's wrap, and the
// structure of a file cut short or with an object more.
#include "scenery/scenery_diff.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sc1_builder.h"
#include "scenery/field_access.h"
#include "scenery/scenery.h"

namespace {

using scenery::SceneryDiff;
using scenery::SceneryImage;
using What = scenery::StructureChange::What;

constexpr std::int32_t UNIT = 65536;

// One record of every kind, each byte of a record after the length holding a
// distinct-looking pattern, with the nav aid's type byte given.
struct Fixture {
    std::vector<std::uint8_t> bytes;
    std::int32_t position[10] = {};
};

Fixture everyKind(int navAidType) {
    sc1::Builder builder;
    for (int k = 1; k <= 9; ++k) {
        sc1::Record& r = builder.add(k);
        for (std::size_t i = 3; i < r.bytes.size(); ++i)
            r.bytes[i] = static_cast<std::uint8_t>(0x13 * static_cast<std::size_t>(k) + 5 * i);
        if (k == 1) r.u8(9, navAidType);
    }
    Fixture f{builder.build(), {}};
    for (int k = 1; k <= 9; ++k) f.position[k] = builder.positions(k).at(0);
    return f;
}

std::unique_ptr<SceneryImage> image(const std::vector<std::uint8_t>& bytes) {
    auto result = std::make_unique<SceneryImage>();
    EXPECT_EQ(scenery::readImage(bytes, *result), scenery::BuildResult::complete);
    return result;
}

SceneryDiff compare(const std::vector<std::uint8_t>& before,
                    const std::vector<std::uint8_t>& after) {
    return scenery::compareImages(*image(before), *image(after));
}

// The bytes with every object of the kinds moved as the move of tagged objects
// moves them, on a copy held in memory.
std::vector<std::uint8_t> moved(const std::vector<std::uint8_t>& bytes, std::int32_t north,
                                std::int32_t east) {
    scenery::Scenery s;
    s.file.openInMemory("moved", bytes);
    scenery::readHeader(s);
    scenery::buildObjectTable(s);
    for (int i = 1; i <= s.table.objectCount; ++i) {
        const scenery::ObjectEntry& o = s.table.entry(i);
        scenery::moveRecord(s, o.position, o.kind, o.code, north, east);
    }
    std::vector<std::uint8_t> out;
    bool whole = false;
    std::string error;
    EXPECT_TRUE(s.file.readFront(out, bytes.size() + 1, whole, error)) << error;
    return out;
}

TEST(SceneryDiff, EqualFilesDifferNowhere) {
    const Fixture f = everyKind(5);
    const SceneryDiff diff = compare(f.bytes, f.bytes);
    EXPECT_FALSE(diff.differs);
    EXPECT_TRUE(diff.moved.empty());
    EXPECT_TRUE(diff.otherBytes.empty());
    EXPECT_TRUE(diff.structure.empty());
}

// Every object moved by 12.5 north and -3 east: the kinds a move changes are
// listed with those corrections as their shift, mountains and gates are not, and
// no byte outside the rewritten fields differs (a marker beacon's bytes 12-19
// included).
TEST(SceneryDiff, AMoveShowsTheCorrectionsAsTheShift) {
    for (const int navAidType : {5, 37}) {
        SCOPED_TRACE(navAidType);
        const Fixture f = everyKind(navAidType);
        const SceneryDiff diff = compare(f.bytes, moved(f.bytes, 12 * UNIT + UNIT / 2, -3 * UNIT));
        EXPECT_TRUE(diff.differs);
        EXPECT_TRUE(diff.otherBytes.empty());
        EXPECT_TRUE(diff.structure.empty());
        const std::vector<int> kinds = {1, 2, 3, 4, 5, 6, 9};
        ASSERT_EQ(diff.moved.size(), kinds.size());
        for (std::size_t m = 0; m < kinds.size(); ++m) {
            const scenery::ObjectChange& o = diff.moved[m];
            EXPECT_EQ(o.kind, kinds[m]);
            EXPECT_EQ(o.number, 1);
            EXPECT_EQ(o.beforeIndex, kinds[m]);  // one object of every kind
            EXPECT_EQ(o.afterIndex, kinds[m]);
            // A marker beacon's place is its whole-unit pair, which gets the whole
            // part of the correction only.
            EXPECT_EQ(o.northShift, o.kind == 1 && navAidType == 37 ? 12.0 : 12.5);
            EXPECT_EQ(o.eastShift, -3.0);
        }
    }
}

// A correction below one unit leaves the whole-unit words as they are, and one
// of the two corrections may be 0.
TEST(SceneryDiff, ShiftsOfFractionsAndOfOneDirection) {
    const Fixture f = everyKind(5);
    const SceneryDiff diff = compare(f.bytes, moved(f.bytes, 0, -UNIT / 4));
    ASSERT_EQ(diff.moved.size(), 7u);
    for (const scenery::ObjectChange& o : diff.moved) {
        EXPECT_EQ(o.northShift, 0.0);
        EXPECT_EQ(o.eastShift, -0.25);
    }
    EXPECT_TRUE(diff.otherBytes.empty());
}

// A byte that changed outside the fields a move rewrites is an other byte, and the
// object keeps its place. The description's bytes, the range, the record chain,
// a marker beacon's unused fixed-point pair, a gate (never moved) and the header.
TEST(SceneryDiff, AChangedByteOutsideTheMovedFieldsIsAnOtherByte) {
    struct Case {
        const char* what;
        int navAidType;
        int kind;  // 0: the header
        int offset;
    };
    const Case cases[] = {
        {"building type (its description)", 5, 9, 15},
        {"nav aid type (its description)", 5, 1, 9},
        {"marker type (its description)", 37, 1, 10},
        {"runway angle (its description)", 5, 6, 53},
        {"range", 5, 2, 7},
        {"a byte no field names", 5, 4, 30},
        {"a marker beacon's bytes 12-19", 37, 1, 16},
        {"a mountain's whole-unit north", 5, 7, 3},
        {"a gate's whole-unit east", 5, 8, 5},
        {"header byte 3", 5, 0, 3},
        {"the file length word", 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Fixture f = everyKind(c.navAidType);
        std::vector<std::uint8_t> after = f.bytes;
        const auto at = static_cast<std::size_t>((c.kind ? f.position[c.kind] : 0) + c.offset);
        after[at] ^= 0x5A;
        const SceneryDiff diff = compare(f.bytes, after);
        EXPECT_TRUE(diff.differs);
        EXPECT_TRUE(diff.moved.empty());
        EXPECT_TRUE(diff.structure.empty());
        ASSERT_EQ(diff.otherBytes.size(), 1u);
        EXPECT_EQ(diff.otherBytes[0].offset, static_cast<std::int64_t>(at));
        EXPECT_EQ(diff.otherBytes[0].before, f.bytes[at]);
        EXPECT_EQ(diff.otherBytes[0].after, after[at]);
    }
}

// A whole-unit word that changed while the object's place stayed cannot come
// from a move: its bytes are other bytes, although a move rewrites the field.
TEST(SceneryDiff, ACoordinateFieldOfAnObjectNotMovedIsOtherBytes) {
    const Fixture f = everyKind(5);
    std::vector<std::uint8_t> after = f.bytes;
    const auto at = static_cast<std::size_t>(f.position[2] + 3);  // polygon, whole north
    after[at] ^= 0x01;
    const SceneryDiff diff = compare(f.bytes, after);
    EXPECT_TRUE(diff.moved.empty());
    ASSERT_EQ(diff.otherBytes.size(), 1u);
    EXPECT_EQ(diff.otherBytes[0].offset, static_cast<std::int64_t>(at));
}

// A gate whose place changed is listed as moved, and since no move rewrites a
// gate, its changed bytes are other bytes as well.
TEST(SceneryDiff, AGateThatChangedPlaceIsMovedAndOtherBytes) {
    const Fixture f = everyKind(5);
    std::vector<std::uint8_t> after = f.bytes;
    const auto at = static_cast<std::size_t>(f.position[8] + 21);  // fixed-point north, third byte
    after[at] = static_cast<std::uint8_t>(after[at] + 1);
    const SceneryDiff diff = compare(f.bytes, after);
    ASSERT_EQ(diff.moved.size(), 1u);
    EXPECT_EQ(diff.moved[0].kind, 8);
    EXPECT_EQ(diff.moved[0].northShift, 1.0);
    EXPECT_EQ(diff.moved[0].eastShift, 0.0);
    ASSERT_EQ(diff.otherBytes.size(), 1u);
    EXPECT_EQ(diff.otherBytes[0].offset, static_cast<std::int64_t>(at));
}

// The shift is after - before taken the short way round the 65536 wrap.
TEST(SceneryDiff, ShiftAcrossTheWrap) {
    struct Case {
        double before, after, shift;
    };
    const Case cases[] = {
        {65535.5, 0.5, 1.0},
        {0.5, 65535.5, -1.0},
        {100, 200.25, 100.25},
        {200.25, 100, -100.25},
        {16384, 49151.5, 32767.5},
        {49151.5, 16384, -32767.5},
        {16384, 49152, -32768.0},
        {49152, 16384, -32768.0},
        {65535.9999847412109375, 0, 1.0 / UNIT},
        {17000.5, 17000.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        EXPECT_EQ(scenery::gridShift(c.before, c.after), c.shift);
        // The same through the table: a polygon's north as the file stores it, whose
        // conversion adds its bias to both places.
        sc1::Builder before, after;
        before.add(2).at(c.before, 17000);
        after.add(2).at(c.after, 17000);
        const SceneryDiff diff = compare(before.build(), after.build());
        if (c.shift == 0) {
            EXPECT_TRUE(diff.moved.empty());
            continue;
        }
        ASSERT_EQ(diff.moved.size(), 1u);
        EXPECT_EQ(diff.moved[0].northShift, c.shift);
        EXPECT_EQ(diff.moved[0].eastShift, 0.0);
    }
}

// An after-file cut short at the start of the last building: its length, the
// counts and the removed building are reported; the bytes both hold are the same.
TEST(SceneryDiff, TruncatedAfterFile) {
    sc1::Builder builder;
    builder.add(2).at(17000, 17000);
    builder.building(8, 17100, 17200);
    builder.building(10, 17150, 17250);
    const std::vector<std::uint8_t> before = builder.build();
    const std::int32_t cut = builder.positions(9).at(1);
    const std::vector<std::uint8_t> after(before.begin(), before.begin() + cut);

    const SceneryDiff diff = compare(before, after);
    EXPECT_TRUE(diff.differs);
    EXPECT_TRUE(diff.moved.empty());
    EXPECT_TRUE(diff.otherBytes.empty());
    ASSERT_EQ(diff.structure.size(), 4u);
    EXPECT_EQ(diff.structure[0].what, What::fileLength);
    EXPECT_EQ(diff.structure[0].before, static_cast<std::int64_t>(before.size()));
    EXPECT_EQ(diff.structure[0].after, cut);
    EXPECT_EQ(diff.structure[1].what, What::objectCount);
    EXPECT_EQ(diff.structure[1].before, 3);
    EXPECT_EQ(diff.structure[1].after, 2);
    EXPECT_EQ(diff.structure[2].what, What::kindCount);
    EXPECT_EQ(diff.structure[2].kind, 9);
    EXPECT_EQ(diff.structure[3].what, What::removed);
    EXPECT_EQ(diff.structure[3].kind, 9);
    EXPECT_EQ(diff.structure[3].number, 2);
    EXPECT_EQ(diff.structure[3].index, 3);
}

// A file cut inside a record: the record's fields past the end read as 0, so the
// object shows at another place; the file's length says why.
TEST(SceneryDiff, TruncatedInsideARecord) {
    sc1::Builder builder;
    builder.building(8, 17100, 17200);
    const std::vector<std::uint8_t> before = builder.build();
    const std::int32_t cut = builder.positions(9).at(0) + 20;
    const SceneryDiff diff =
        compare(before, std::vector<std::uint8_t>(before.begin(), before.begin() + cut));
    ASSERT_FALSE(diff.structure.empty());
    EXPECT_EQ(diff.structure[0].what, What::fileLength);
    ASSERT_EQ(diff.moved.size(), 1u);
    EXPECT_EQ(diff.moved[0].kind, 9);
}

// An object more: the later sections start further on and the new object is
// listed as added; the objects are still matched by kind and number.
TEST(SceneryDiff, AnAddedObject) {
    sc1::Builder one, two;
    for (sc1::Builder* b : {&one, &two}) {
        b->add(2).at(17000, 17000);
        b->building(8, 17100, 17200);
    }
    two.add(2).at(17001, 17002);
    const SceneryDiff diff = compare(one.build(), two.build());
    EXPECT_TRUE(diff.differs);
    EXPECT_TRUE(diff.moved.empty());
    std::vector<What> whats;
    for (const scenery::StructureChange& s : diff.structure) whats.push_back(s.what);
    // Sections 3 to 9 start after the polygons.
    std::vector<What> expected = {What::fileLength};
    for (int k = 3; k <= 9; ++k) expected.push_back(What::sectionStart);
    expected.insert(expected.end(), {What::objectCount, What::kindCount, What::added});
    EXPECT_EQ(whats, expected);
    const scenery::StructureChange& added = diff.structure.back();
    EXPECT_EQ(added.kind, 2);
    EXPECT_EQ(added.number, 2);
    EXPECT_EQ(added.index, 2);
    EXPECT_FALSE(diff.otherBytes.empty());
}

}  // namespace
