#pragma once
// An open scenery file: the file, its header and its object table. The session
// owns one for the file it works on; a move tried out without writing runs on it
// too, with the bytes it changes held in memory (Scenery::Trial).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/binary_file.h"
#include "scenery/object_table.h"

namespace scenery {

struct Scenery {
    platform::BinaryFile file;
    // The header: entries 1..9 the section starts, entry 10 the file length.
    std::array<std::int32_t, 11> SectionTable{};
    std::int32_t fileLength = 0;
    ObjectTable table;
    // The file as the table was built from it; a move writes only while the file
    // is still in that state, and notes the state its own writes leave.
    platform::FileIdentity builtFrom;

    // Whether the file under its name is still the one the table describes. A
    // move tried out writes nothing to the file, so a change of it does not stop
    // one: the trial shows the move on the bytes the file holds now.
    bool unchangedSinceBuild() const { return trialHeld_ || file.identityOfName() == builtFrom; }

    // Reads count bytes at position (bytes outside the file read as 0): from the
    // snapshot while a table build holds one, from the file otherwise; during a
    // trial the bytes it changed read as changed.
    void read(std::int64_t position, std::uint8_t* out, int count);
    // Writes count bytes at position: to the file, or during a trial to the bytes
    // held in memory. The file never changes its length: bytes that would lie
    // outside it are not written, in a trial either.
    void write(std::int64_t position, const std::uint8_t* data, int count);
    // Forces the written bytes to the disk; a trial has none.
    void sync();

    // A move tried out on this scenery without touching its file: while a Trial
    // is held, writes change only the bytes they write, kept in memory, and reads
    // see them over the file's. When it ends those bytes are dropped, and the
    // table and the file state it was built from are as they were at its start,
    // so the table may be built again from the changed bytes meanwhile.
    class Trial {
      public:
        explicit Trial(Scenery& scenery);
        ~Trial();
        Trial(const Trial&) = delete;
        Trial& operator=(const Trial&) = delete;

        // The table as it was when the trial began.
        const ObjectTable& tableBefore() const { return table_; }

      private:
        Scenery& scenery_;
        ObjectTable table_;
        platform::FileIdentity builtFrom_;
    };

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
    std::map<std::int64_t, std::uint8_t> trialBytes_;  // by position in the file
    bool trialHeld_ = false;
    std::vector<std::uint8_t> snapshot_;
    bool snapshotHeld_ = false;
    bool snapshotWhole_ = false;  // the snapshot holds the whole file
};

// Reads the header of the open file into fileLength and the SectionTable; a file
// shorter than its header reads the missing bytes as 0.
void readHeader(Scenery& scenery);

}  // namespace scenery
