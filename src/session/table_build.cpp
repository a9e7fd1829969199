#include "session/table_build.h"

#include <cstdint>
#include <string>
#include <utility>

#include "console/screen.h"
#include "platform/program_end.h"
#include "scenery/number_text.h"

namespace session {

namespace {

constexpr int PROGRESS_ROW = 6;
constexpr int PROGRESS_POSITION_COLUMN = 9;

// The kind being walked and the position of the record about to be examined,
// rewritten in place on row 6 for every record. Every text starts in column 1, so
// one shows in the end only past the length of all later ones: each is printed
// when the next is shorter, and the last one at the end. The row and the cursor
// are left as printing every text would leave them, for a few prints in all.
class ProgressLine {
  public:
    explicit ProgressLine(console::Screen& screen) : screen_(screen) {}
    void show(int kind, std::int32_t position) {
        std::string text = scenery::plainNumber(kind);
        if (text.size() < PROGRESS_POSITION_COLUMN - 1)
            text.resize(PROGRESS_POSITION_COLUMN - 1, ' ');
        text += scenery::plainNumber(position);
        if (text.size() < pending_.size()) printAtStart(pending_);
        pending_ = std::move(text);
    }
    void finish() {
        if (!pending_.empty()) printAtStart(pending_);
        pending_.clear();
    }

  private:
    void printAtStart(const std::string& text) {
        screen_.locate(PROGRESS_ROW, 1);
        screen_.print(text);
    }
    console::Screen& screen_;
    std::string pending_;
};

}  // namespace

void buildTable(console::Screen& screen, scenery::Scenery& scenery) {
    ProgressLine progress(screen);
    const scenery::BuildResult result = scenery::buildObjectTable(
        scenery, [&progress](int kind, std::int32_t position) { progress.show(kind, position); });
    progress.finish();
    if (result == scenery::BuildResult::overCapacity) {
        const std::string message = scenery::capacityMessage();
        screen.printLine(message);
        // The screen goes when the terminal is restored; the message stays on stderr.
        platform::fatalError(message);
    }
    screen.locate(PROGRESS_ROW, 1);
}

}  // namespace session
