// A band scrolled within a scroll region, or by lines deleted and inserted,
// whichever sends less. Each way is written once, as the parts and cursor moves
// it is made of, and given either to Text, which sends their bytes, or to Length,
// which adds up what they send.
#include "terminal/scroll.h"

#include <algorithm>
#include <cstdlib>

namespace terminal {

namespace {

// A control done k times: by its form with a number where it has one and k is
// more than one, else its one-step form repeated.
std::string repeated(const std::string& one, const std::string& many, int k) {
    if (k > 1 && !many.empty()) return filled(many, k);
    std::string all;
    for (int i = 0; i < k; ++i) all += one;
    return all;
}

// The one-step form of a control, or its form with a number filled with 1.
std::string oneStep(const std::string& one, const std::string& many) {
    return one.empty() ? filled(many, 1) : one;
}

// A length not yet kept.
constexpr int NOT_KEPT = -1;

int& kept(std::vector<int>& lengths, std::size_t size, std::size_t at) {
    if (lengths.empty()) lengths.assign(size, NOT_KEPT);
    return lengths[at];
}

}  // namespace

// The bytes of the parts and moves given to it.
class Scroller::Text {
  public:
    explicit Text(const Scroller& scroller) : scroller_(scroller) {}
    void part(Part part, int first, int second = 0) {
        bytes += scroller_.text(part, first, second);
    }
    void move(Place from, Place to) { bytes += scroller_.motion_.way(from, to); }
    std::string bytes;

  private:
    const Scroller& scroller_;
};

// What the parts and moves given to it send.
class Scroller::Length {
  public:
    explicit Length(const Scroller& scroller) : scroller_(scroller) {}
    void part(Part part, int first, int second = 0) {
        total += scroller_.length(part, first, second);
    }
    void move(Place from, Place to) { total += scroller_.moveLength(from, to); }
    int total = 0;

  private:
    const Scroller& scroller_;
};

Scroller::Scroller(const Capabilities& terminal, const CursorMotion& motion,
                   console::WindowSize window, console::WindowSize screen)
    : terminal_(terminal),
      motion_(motion),
      window_(window),
      screen_(screen),
      rows_(std::max(window.rows, screen.rows)) {}

Place Scroller::linesStart(const Band& band) {
    const int k = std::abs(band.by);
    return {(band.by > 0 ? band.top : band.bottom - k + 1) + 1, 1};
}

Place Scroller::linesEnd(const Band& band) {
    const int k = std::abs(band.by);
    return {(band.by > 0 ? band.bottom - k + 1 : band.top) + 1, 1};
}

bool Scroller::inRegion() const {
    const Capabilities& t = terminal_;
    return !t.csr.empty() && !t.cup.empty() && !t.ind.empty() && !t.ri.empty();
}

bool Scroller::byLines() const {
    const Capabilities& t = terminal_;
    return (!t.il1.empty() || !t.il.empty()) && (!t.dl1.empty() || !t.dl.empty());
}

bool Scroller::erasedAfter(const Pen& pen) const {
    return pen.erasesInPen() && window_.columns != screen_.columns && !terminal_.ech.empty();
}

std::string Scroller::eraseRow() const {
    return filled(terminal_.ech, screen_.columns);
}

std::string Scroller::text(Part part, int first, int second) const {
    const Capabilities& t = terminal_;
    switch (part) {
        case Part::Region:
            return filled(t.csr, first, second);
        case Part::Index:
            return repeated(t.ind, t.indn, first);
        case Part::ReverseIndex:
            return repeated(t.ri, t.rin, first);
        case Part::DeleteLines:
            return repeated(oneStep(t.dl1, t.dl), t.dl, first);
        case Part::InsertLines:
            return repeated(oneStep(t.il1, t.il), t.il, first);
    }
    return {};
}

int Scroller::length(Part part, int first, int second) const {
    const auto rows = static_cast<std::size_t>(rows_);
    if (first < 0 || first > rows_ || second < 0 || second >= rows_)
        return motion_.sent(text(part, first, second));
    const auto at = static_cast<std::size_t>(first) * rows + static_cast<std::size_t>(second);
    int& length = part == Part::Region ? kept(regionLengths_, (rows + 1) * rows, at)
                                       : kept(stepLengths_, 4 * (rows + 1),
                                              (static_cast<std::size_t>(part) - 1) * (rows + 1) +
                                                  static_cast<std::size_t>(first));
    if (length == NOT_KEPT) length = motion_.sent(text(part, first, second));
    return length;
}

// A move from nowhere is the same from any column; a move between first columns
// is kept by its rows.
int Scroller::moveLength(Place from, Place to) const {
    const bool keptWay = (from.row == 0 || from.column == 1) && to.column == 1 &&
                         from.row <= rows_ && to.row > 0 && to.row <= rows_;
    if (!keptWay) return motion_.sent(motion_.way(from, to));
    const auto side = static_cast<std::size_t>(rows_) + 1;
    int& length =
        kept(moveLengths_, side * side,
             static_cast<std::size_t>(from.row) * side + static_cast<std::size_t>(to.row));
    if (length == NOT_KEPT) length = motion_.sent(motion_.way(from, to));
    return length;
}

// Within a scroll region set to the band: the cursor placed at the band's end the
// rows leave by (setting the region may move it anywhere), the region scrolled,
// and set back to the whole window. The cursor may be anywhere after.
template <class Out>
void Scroller::regionWay(const Band& band, Out& out) const {
    const int k = std::abs(band.by);
    out.part(Part::Region, band.top, band.bottom);
    out.move(Place{}, Place{(band.by > 0 ? band.bottom : band.top) + 1, 1});
    out.part(band.by > 0 ? Part::Index : Part::ReverseIndex, k);
    out.part(Part::Region, 0, window_.rows - 1);
}

// Lines deleted at one end of the band and as many inserted at the other; the
// rows below the band end where they were. The cursor is left at the start of the
// rows inserted.
template <class Out>
void Scroller::linesWay(const Band& band, Place from, Out& out) const {
    const int k = std::abs(band.by);
    out.move(from, linesStart(band));
    out.part(Part::DeleteLines, k);
    out.move(linesStart(band), linesEnd(band));
    out.part(Part::InsertLines, k);
}

bool Scroller::regionCheaper(const Band& band, Place from) const {
    Length region(*this), lines(*this);
    regionWay(band, region);
    linesWay(band, from, lines);
    return region.total <= lines.total;
}

// The rows brought in are erased in the pen's background where the terminal
// erases so, and come in as normal blanks where that background is the program's
// (in a window of the program's width); elsewhere they come in the terminal's own
// blank. Wherever the pen shows, it is the blank's: a terminal that erases in the
// pen's colours would otherwise carry the pen's background into the whole width
// of the window.
std::string Scroller::scroll(const Band& band, Place& cursor, Pen& pen) const {
    Text out(*this);
    if (pen.scrollPenShows(window_.columns, screen_.columns))
        pen.set(out.bytes, pen.blankPen(window_.columns, screen_.columns));
    if (byLines() && !(inRegion() && regionCheaper(band, cursor))) {
        linesWay(band, cursor, out);
        cursor = linesEnd(band);
    } else if (inRegion()) {
        regionWay(band, out);
        cursor = Place{};
    }
    return out.bytes;
}

int Scroller::cost(const Band& band, const Pen& pen) const {
    Length region(*this), lines(*this);
    if (inRegion()) regionWay(band, region);
    if (byLines()) linesWay(band, Place{}, lines);
    int cost = !byLines()    ? region.total
               : !inRegion() ? lines.total
                             : std::min(region.total, lines.total);
    if (erasedAfter(pen)) {
        if (eraseLength_ == NOT_KEPT) eraseLength_ = motion_.sent(eraseRow());
        cost += std::abs(band.by) * eraseLength_;
    }
    return cost;
}

// A band of the top two rows scrolled by one, up or down: its rows, its region and
// its moves take the fewest digits and steps.
int Scroller::cheapest(const Pen& pen) const {
    if (!canScroll()) return 0;
    return std::min(cost(Band{0, 1, 1}, pen), cost(Band{0, 1, -1}, pen));
}

}  // namespace terminal
