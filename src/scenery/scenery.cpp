/*
 * Puts two layers of memory in front of a scenery file's bytes. A read takes its base bytes from
 * the snapshot when one is held, otherwise from the file, and then lays the trial's changed bytes
 * over them. A write goes to the file, or during a trial only into the map of changed bytes. The
 * Trial and Snapshot objects switch their layers on when built and off when destroyed, so each
 * layer lasts as long as its holder's scope.
 */
#include "scenery/scenery.h"

#include <algorithm>
#include <cstring>

#include "scenery/field_access.h"
#include "scenery/layout.h"

namespace scenery {

namespace {

// A scenery file is at most 64 KiB; the snapshot of a larger one holds its start
// and the rest is read from the file.
constexpr std::size_t SNAPSHOT_LIMIT = 1 << 20;

}  // namespace

void Scenery::read(std::int64_t position, std::uint8_t* out, int count) {
    const auto size = static_cast<std::int64_t>(snapshot_.size());
    // A partial snapshot cannot tell bytes past its end from bytes past the file's end, so such a
    // read goes to the file.
    if (!snapshotHeld_ || (!snapshotWhole_ && position + count > size)) {
        file.read(position, out, count);
    } else {
        // Zeros come first, so whatever the copy leaves out stays 0. Position -2 with count 4
        // copies file bytes 0 and 1 into out[2] and out[3].
        std::memset(out, 0, static_cast<std::size_t>(count));
        const std::int64_t first = std::max<std::int64_t>(position, 0);
        const std::int64_t end = std::min<std::int64_t>(position + count, size);
        if (first < end)
            std::memcpy(out + (first - position), snapshot_.data() + first,
                        static_cast<std::size_t>(end - first));
    }
    for (auto it = trialBytes_.lower_bound(position);
         it != trialBytes_.end() && it->first < position + count; ++it)
        out[it->first - position] = it->second;
}

void Scenery::write(std::int64_t position, const std::uint8_t* data, int count) {
    if (!trialHeld_) {
        file.write(position, data, count);
        return;
    }
    // Clipped to the file's present length, so a trial drops the same bytes that a real write
    // would.
    const std::int64_t first = std::max<std::int64_t>(position, 0);
    const std::int64_t end = std::min<std::int64_t>(position + count, file.size());
    for (std::int64_t at = first; at < end; ++at) trialBytes_[at] = data[at - position];
}

void Scenery::sync() {
    if (!trialHeld_) file.sync();
}

Scenery::Trial::Trial(Scenery& scenery)
    : scenery_(scenery), table_(scenery.table), builtFrom_(scenery.builtFrom) {
    scenery_.trialHeld_ = true;
}

Scenery::Trial::~Trial() {
    scenery_.trialHeld_ = false;
    scenery_.trialBytes_.clear();
    scenery_.table = table_;
    scenery_.builtFrom = builtFrom_;
}

Scenery::Snapshot::Snapshot(Scenery& scenery) : scenery_(scenery) {
    std::string error;
    bool whole = false;
    // A file that cannot be read in one go is read field by field, as without a snapshot.
    if (scenery.file.readFront(scenery.snapshot_, SNAPSHOT_LIMIT, whole, error)) {
        scenery.snapshotHeld_ = true;
        scenery.snapshotWhole_ = whole;
    }
}

Scenery::Snapshot::~Snapshot() {
    scenery_.snapshotHeld_ = false;
    scenery_.snapshotWhole_ = false;
    scenery_.snapshot_.clear();
    scenery_.snapshot_.shrink_to_fit();
}

void readHeader(Scenery& scenery) {
    const Scenery::Snapshot hold(scenery);
    scenery.fileLength = readWord(scenery, FILE_LENGTH_OFFSET);
    for (int kind = 1; kind <= KIND_COUNT; ++kind)
        scenery.SectionTable[static_cast<std::size_t>(kind)] =
            readWord(scenery, sectionStartOffset(kind));
    scenery.SectionTable[10] = scenery.fileLength;
}

}  // namespace scenery
