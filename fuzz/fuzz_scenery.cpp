// Fuzz target: arbitrary bytes taken as a .SC1 scenery file. The file goes
// through the table build, the report of all objects, the list window at a few
// positions and a move of every object, as a session would run them. Afterwards
// the file may differ from the input only inside the coordinate fields of the
// records that were moved, and its length must be the same; anything else traps.
//
// The corrections come from the input itself: the 32-bit values at offsets 0 and
// 4 (the file length word and the header bytes the program never reads) are the
// north and the east correction.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "menu/list_window.h"
#include "menu/move_log.h"
#include "move/move_objects.h"
#include "move/move_state.h"
#include "platform/text_file.h"
#include "report/object_line.h"
#include "report/object_report.h"
#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "scenery/object_table.h"
#include "scenery/scenery.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// A table index or kind, never negative, as an index of the program's arrays.
std::size_t index(int i) {
    return static_cast<std::size_t>(i);
}

// A private folder for the two files, in memory where the system offers one;
// made on the first input and removed with its files when the fuzzer ends.
struct FuzzFolder {
    FuzzFolder() {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/scenshift-fuzz-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        check(mkdtemp(name.data()) != nullptr);
        folder = name.data();
        sceneryName = folder + "/FUZZ.SC1";
        reportName = folder + "/FUZZ.REP";
    }
    ~FuzzFolder() {
        unlink(sceneryName.c_str());
        unlink(reportName.c_str());
        rmdir(folder.c_str());
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::string folder;
    std::string sceneryName;
    std::string reportName;
};

const FuzzFolder& fuzzFolder() {
    static const FuzzFolder folder;
    return folder;
}

void writeWhole(const std::string& name, const std::uint8_t* data, std::size_t size) {
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    check(fd >= 0);
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        check(n > 0);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    check(close(fd) == 0);
}

std::vector<std::uint8_t> readWhole(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    int fd = open(name.c_str(), O_RDONLY);
    check(fd >= 0);
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        check(n >= 0);
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(fd);
    return bytes;
}

std::int32_t signedAt(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        const std::size_t at = offset + static_cast<std::size_t>(i);
        value = (value << 8) | (at < size ? data[at] : 0u);
    }
    return static_cast<std::int32_t>(value);
}

// Marks count bytes from position as bytes a move may rewrite.
void allow(std::vector<bool>& allowed, std::int64_t position, int count) {
    for (std::int64_t at = position; at < position + count; ++at)
        if (at >= 0 && at < static_cast<std::int64_t>(allowed.size()))
            allowed[static_cast<std::size_t>(at)] = true;
}

// The bytes of the moved records' coordinate fields, from the table the move used.
std::vector<bool> movableBytes(const scenery::ObjectTable& table, std::size_t size) {
    std::vector<bool> allowed(size, false);
    for (int i = 1; i <= table.objectCount; ++i) {
        const scenery::ObjectEntry& entry = table.objects[index(i)];
        const std::int64_t p = entry.position;
        const int kind = entry.kind;
        if (!scenery::isMovable(kind)) continue;
        allow(allowed, p + scenery::WHOLE_NORTH_OFFSET, 2);
        allow(allowed, p + scenery::WHOLE_EAST_OFFSET, 2);
        if (kind == scenery::RUNWAY) {
            allow(allowed, p + scenery::RUNWAY_SECOND_NORTH_OFFSET, 2);
            allow(allowed, p + scenery::RUNWAY_SECOND_EAST_OFFSET, 2);
        }
        if (kind == scenery::NAV_AID && entry.code == scenery::MARKER_BEACON) continue;
        allow(allowed, p + scenery::northOffset[index(kind)], 4);
        allow(allowed, p + scenery::eastOffset[index(kind)], 4);
    }
    return allowed;
}

// True when a move may have rewritten a byte that the table build reads to find
// the records: a header section start, a record's marker or length, or the byte
// where a chain ended (a marker written there would lengthen the chain).
bool movesTouchChains(const scenery::Scenery& sc, const std::vector<bool>& allowed,
                      const std::vector<std::uint8_t>& input) {
    const auto touched = [&](std::int64_t at, int count) {
        for (std::int64_t i = at; i < at + count; ++i)
            if (i >= 0 && i < static_cast<std::int64_t>(allowed.size()) &&
                allowed[static_cast<std::size_t>(i)])
                return true;
        return false;
    };
    if (touched(8, scenery::HEADER_SIZE - 8)) return true;
    const scenery::ObjectTable& table = sc.table;
    for (int i = 1; i <= table.objectCount; ++i)
        if (touched(table.objects[index(i)].position, 3)) return true;
    for (int k = 1; k <= scenery::KIND_COUNT; ++k) {
        std::int64_t end = sc.SectionTable[index(k)];
        if (table.kindCount[index(k)] > 0) {
            const std::int64_t last =
                table.objects[index(table.firstIndex(k) + table.kindCount[index(k)] - 1)].position;
            const auto byteAt = [&](std::int64_t at) -> unsigned {
                return at >= 0 && at < static_cast<std::int64_t>(input.size())
                           ? input[static_cast<std::size_t>(at)]
                           : 0u;
            };
            end = last + static_cast<std::int16_t>(byteAt(last + 1) | (byteAt(last + 2) << 8));
        }
        if (touched(end, 1)) return true;
    }
    return false;
}

// The report file: nine kind blocks, every line ended by CR LF.
void checkReport(const std::string& reportName, int objectCount) {
    const std::vector<std::uint8_t> bytes = readWhole(reportName);
    const std::string text(bytes.begin(), bytes.end());
    check(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
    int separators = 0, lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        check(end != std::string::npos);
        const std::string_view line(text.data() + start, end - start);
        check(line.find('\n') == std::string_view::npos &&
              line.find('\r') == std::string_view::npos);
        if (line == report::KIND_SEPARATOR) ++separators;
        ++lines;
        start = end + 2;
    }
    check(separators == scenery::KIND_COUNT);
    // Separator, title and header per kind, then at least one line per object.
    check(lines >= 3 * scenery::KIND_COUNT + objectCount);
}

// The window below row 13 around current: the middle row highlighted from column 1
// to 79, normal colours and the cursor in column 80 of the last row afterwards.
void checkListWindow(console::Screen& screen, const scenery::ObjectTable& table, int current,
                     int rowCount) {
    screen.resetWindow();
    menu::drawListWindow(screen, table, current, 13, rowCount);
    const int middle = 13 + rowCount / 2 + 1;
    check(screen.cellAt(middle, 1).bg == console::WHITE);
    check(screen.cellAt(middle, 79).bg == console::WHITE);
    check(screen.foregroundColour() == console::WHITE);
    check(screen.backgroundColour() == console::BLACK);
    check(screen.cursorColumn() == 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzFolder& files = fuzzFolder();
    const std::vector<std::uint8_t> input(data, data + size);
    writeWhole(files.sceneryName, data, size);

    console::Screen screen;
    std::string error;
    // The scenery of this input, on the heap: its table is some 40 KiB.
    const auto sc = std::make_unique<scenery::Scenery>();
    check(sc->file.open(files.sceneryName, error));
    scenery::readHeader(*sc);
    platform::TextFile reportFile;
    check(reportFile.open(files.reportName, error));

    if (scenery::buildObjectTable(*sc) == scenery::BuildResult::overCapacity) {
        // More records than the table holds: the build stops with a full table,
        // before anything is written.
        check(sc->table.objectCount == scenery::MAX_ITEMS);
        sc->file.close();
        reportFile.close();
        check(readWhole(files.sceneryName) == input);
        return 0;
    }
    const scenery::ObjectTable& table = sc->table;
    const int count = table.objectCount;
    int sum = 0;
    for (int k = 1; k <= scenery::KIND_COUNT; ++k) sum += table.kindCount[index(k)];
    check(sum == count);

    report::printObjectReport(reportFile, table);
    checkReport(files.reportName, count);

    const int last = count > 0 ? count : 1;
    const int picked = 1 + static_cast<int>(static_cast<std::uint32_t>(signedAt(data, size, 8)) %
                                            static_cast<std::uint32_t>(last));
    for (int current : {1, last, (last + 1) / 2, picked}) {
        checkListWindow(screen, table, current, 11);
        checkListWindow(screen, table, current, 10);
    }

    for (int i = 1; i <= count; ++i) sc->table.objects[index(i)].tagged = 1;
    move::MoveState move;
    move.northCorrection = signedAt(data, size, 0);
    move.eastCorrection = signedAt(data, size, 4);
    screen.setWindow(8, 24);
    move::moveTaggedObjects(*sc, move, menu::screenAndReportLog(screen, reportFile));
    screen.resetWindow();

    sc->file.close();
    reportFile.close();
    const std::vector<std::uint8_t> after = readWhole(files.sceneryName);
    check(after.size() == input.size());
    const std::vector<bool> allowed = movableBytes(table, input.size());
    for (std::size_t at = 0; at < input.size(); ++at) {
        if (allowed[at] || after[at] == input[at]) continue;
        std::fprintf(stderr, "byte %zu changed from %u to %u outside the moved fields\n", at,
                     input[at], after[at]);
        __builtin_trap();
    }

    // When no rewritten byte lies in a section start, a record's marker and length
    // or at the end of a chain, the chains are the same after the move: a new build finds the same
    // records.
    if (!movesTouchChains(*sc, allowed, input)) {
        const auto before = std::make_unique<scenery::ObjectTable>(sc->table);
        check(sc->file.open(files.sceneryName, error));
        check(scenery::buildObjectTable(*sc) == scenery::BuildResult::complete);
        sc->file.close();
        check(sc->table.objectCount == before->objectCount);
        for (int i = 1; i <= count; ++i) {
            check(sc->table.objects[index(i)].position == before->objects[index(i)].position);
            check(sc->table.objects[index(i)].kind == before->objects[index(i)].kind);
            check(sc->table.objects[index(i)].tagged == 0);
        }
    }
    return 0;
}
