#pragma once
// An open scenery file: the file, its header and its object table. The session
// owns one for the file it works on; a move tried out without writing runs on a
// second one over a copy of the bytes held in memory.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/files.h"
#include "scenery/object_table.h"

namespace scenery {

struct Scenery {
    console::BinaryFile file;
    // The header: entries 1..9 the section starts, entry 10 the file length.
    std::array<std::int32_t, 11> SectionTable{};
    std::int32_t fileLength = 0;
    ObjectTable table;
    // The file as the table was built from it; a move writes only while the file
    // is still in that state, and notes the state its own writes leave.
    console::FileIdentity builtFrom;

    // Whether the file under its name is still the one the table describes.
    bool unchangedSinceBuild() const { return file.identityOfName() == builtFrom; }

    // Reads count bytes at position (bytes outside the file read as 0): from the
    // snapshot while a table build holds one, from the file otherwise.
    void read(std::int64_t position, std::uint8_t* out, int count);

    // Holds the file's bytes for the time of a table build, read in one go; nothing
    // writes during a build, so the build sees what reads of the file would see.
    class Snapshot {
      public:
        explicit Snapshot(Scenery& scenery);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

      private:
        Scenery& scenery_;
    };

  private:
    std::vector<std::uint8_t> snapshot_;
    bool snapshotHeld_ = false;
    bool snapshotWhole_ = false;  // the snapshot holds the whole file
};

// Reads the header of the open file into fileLength and the SectionTable; a file
// shorter than its header reads the missing bytes as 0.
void readHeader(Scenery& scenery);

}  // namespace scenery
