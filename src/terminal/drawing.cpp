// The drawing of the screen model on the terminal: the cursor's ways, the cells
// and their erases, the bands of rows scrolled, the order of the steps that bring
// the terminal up to date with the fewest bytes, and the "too small" message.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/charset.h"
#include "terminal/band_choice.h"
#include "terminal/capabilities.h"
#include "terminal/cursor_motion.h"
#include "terminal/draw_order.h"
#include "terminal/pen.h"
#include "terminal/terminal.h"

namespace terminal {

using console::Cell;
using platform::appendUtf8;

namespace {

// The place of the cost of row r drawn over row s in RowCosts::differ.
std::size_t pairAt(int rows, int r, int s) {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(rows) +
           static_cast<std::size_t>(s);
}

// Drawing the row want over the row has: a byte for each changed cell, and a
// cursor move (some six bytes) for each stretch of them, where the cells in
// between are not simply written again.
int drawCost(const Cell* want, const Cell* has, int width) {
    int count = 0, gap = width;
    for (int c = 0; c < width; ++c) {
        if (want[c] == has[c]) {
            ++gap;
            continue;
        }
        count += gap > 4 ? 7 : 1 + gap;
        gap = 0;
    }
    return count;
}

bool isBlankRow(const Cell* row, int width) {
    return std::all_of(row, row + width,
                       [row](const Cell& cell) { return cell.ch == ' ' && cell == row[0]; });
}

}  // namespace

// The cheapest way from (fromRow, fromColumn) to (row, column) (1-based; 0 where
// not known): nothing, rewriting the cells in between when they look like the
// pen, moves relative to where the cursor is, a carriage return and a row move,
// or the full cursor address.
std::string TerminalBackend::cursorMove(int fromRow, int fromColumn, int row, int column) const {
    if (fromRow == row && fromColumn == column) return {};
    std::string best = motion_.way(Place{fromRow, fromColumn}, Place{row, column});
    // The cells up to the column, written again, where they are what the terminal
    // shows already and in the pen's look (from where the cursor is now).
    if (fromRow == atRow_ && fromColumn == atColumn_ && fromRow == row && fromColumn > 0 &&
        column > fromColumn && row <= modelRows_ && screen_ && pen_.known()) {
        std::string cells;
        for (int c = fromColumn; c < column; ++c) {
            const Cell& cell = shown_[row - 1][c - 1];
            if (cell == UNKNOWN_CELL || pen_.lookOf(cell) != pen_.look() ||
                screen_->cellAt(row, c) != cell || sent(cells) > sent(best))
                return best;
            appendGlyph(cells, cell);
        }
        if (sent(cells) <= sent(best)) return cells;
    }
    return best;
}

void TerminalBackend::moveTo(int row, int column) {
    out_ += cursorMove(atRow_, atColumn_, row, column);
    atRow_ = row;
    atColumn_ = column;
}

void TerminalBackend::noteVisit() {
    if (savesCursor_ && atRow_ > 0 && atColumn_ > 0 && pen_.known())
        visits_.push_back({atRow_, atColumn_, pen_.look(), out_.size()});
}

void TerminalBackend::returnTo(int row, int column) {
    if (restoreAtEnd_) {
        moveTo(row, column);
        return;
    }
    const std::string way = cursorMove(atRow_, atColumn_, row, column);
    const Capabilities& t = terminal_;
    // The terminal may restore the pen with the cursor: the pen it had there is
    // the pen now.
    const auto visited = std::find_if(visits_.begin(), visits_.end(), [&](const Visit& v) {
        return v.row == row && v.column == column && pen_.known() && v.look == pen_.look();
    });
    if (visited == visits_.end() || sent(t.sc) + sent(t.rc) >= sent(way)) {
        moveTo(row, column);
        return;
    }
    out_.insert(visited->at, t.sc);
    out_ += t.rc;
    atRow_ = row;
    atColumn_ = column;
    // One save at a time: a later one goes after this restore.
    visits_.clear();
}

void TerminalBackend::restoreStart() {
    const Visit& start = visits_.front();
    out_.insert(start.at, terminal_.sc);
    out_ += terminal_.rc;
    atRow_ = start.row;
    atColumn_ = start.column;
    pen_.assume(start.look);
    visits_.clear();
    restoreAtEnd_ = false;
}

void TerminalBackend::appendGlyph(std::string& text, const Cell& cell) const {
    wchar_t glyph = pen_.lookOf(cell).visible ? glyph_[cell.ch] : L' ';
    if (utf8_)
        appendUtf8(text, static_cast<char32_t>(glyph));
    else
        text += static_cast<char>(glyph);
}

// Writes one cell at the cursor in the pen set for it.
void TerminalBackend::putCell(const Cell& cell) {
    appendGlyph(out_, cell);
    // In the last column the cursor waits for the next character to wrap: its row
    // is known, its column not. A terminal that wraps at once has gone on to the
    // next row, or scrolled.
    if (atColumn_ <= 0) {
        atRow_ = atColumn_ = 0;
    } else if (atColumn_ >= columns_) {
        atColumn_ = 0;
        if (terminal_.wrapsAtOnce()) atRow_ = 0;
    } else {
        ++atColumn_;
    }
}

bool TerminalBackend::erasesToNormalBlank() const {
    return pen_.erasesToNormalBlank(columns_, modelColumns_);
}

bool TerminalBackend::bringsNormalBlank() const {
    return erasesToNormalBlank() || scroller().erasedAfter(pen_);
}

Cell TerminalBackend::broughtBlank() const {
    if (erasesToNormalBlank()) return NORMAL_BLANK;
    return scroller().erasedAfter(pen_) ? DEFAULT_BLANK : UNKNOWN_CELL;
}

int TerminalBackend::sent(const std::string& text) const {
    return motion_.sent(text);
}

Scroller TerminalBackend::scroller() const {
    return Scroller(terminal_, motion_, {rows_, columns_}, {modelRows_, modelColumns_});
}

// The model's rows that the terminal shows already, but some rows higher or lower
// within a band (the list window after a Down, an Up or a page): such bands are
// scrolled on the terminal, where that costs less than drawing their rows again.
std::vector<Band> TerminalBackend::bandsToScroll(const Rows& model) const {
    const Scroller scrolls = scroller();
    if (!scrolls.canScroll()) return {};
    RowCosts costs = inPlaceCosts(model);
    int changed = 0;
    for (int r = 0; r < costs.rows; ++r) changed += costs.differ[pairAt(costs.rows, r, r)];
    // With fewer changes than the cheapest scroll costs (a typed character, a moved
    // highlight) no band is worth scrolling.
    if (changed <= scrolls.cheapest(pen_)) return {};
    // When no row that changed is shown elsewhere (a new screen drawn over the old
    // one), the rows are drawn in place without weighing every band.
    if (!shownElsewhere(model, costs)) return {};
    addMovedCosts(model, costs);
    return cheapestBands(costs, [this, &scrolls](int top, int bottom, int by) {
        return scrolls.cost(Band{top, bottom, by}, pen_);
    });
}

RowCosts TerminalBackend::inPlaceCosts(const Rows& model) const {
    const int N = modelRows_;
    RowCosts costs;
    costs.rows = N;
    costs.differ.assign(static_cast<std::size_t>(N) * static_cast<std::size_t>(N), 0);
    costs.blank.assign(static_cast<std::size_t>(N), 0);
    for (int r = 0; r < N; ++r)
        costs.differ[pairAt(N, r, r)] = drawCost(model[r], shown_[r], modelColumns_);
    return costs;
}

// A scroll pays where a row that changed is shown already in another row. A row
// of blanks does not count: one brought in by a scroll is drawn or erased all the
// same.
bool TerminalBackend::shownElsewhere(const Rows& model, const RowCosts& costs) const {
    const int N = modelRows_;
    const int W = modelColumns_;
    for (int r = 0; r < N; ++r) {
        if (costs.differ[pairAt(N, r, r)] == 0 || isBlankRow(model[r], W)) continue;
        for (int s = 0; s < N; ++s)
            if (s != r && std::equal(model[r], model[r] + W, shown_[s])) return true;
    }
    return false;
}

// Drawing each model row over the other rows shown (where a scroll brings them),
// and over the blank a scroll brings in: a byte for each cell that is not that
// blank already.
void TerminalBackend::addMovedCosts(const Rows& model, RowCosts& costs) const {
    const int N = modelRows_;
    const int W = modelColumns_;
    const bool normalBlank = bringsNormalBlank();
    for (int r = 0; r < N; ++r) {
        int& blank = costs.blank[static_cast<std::size_t>(r)];
        for (int c = 0; c < W; ++c) blank += !normalBlank || model[r][c] != NORMAL_BLANK;
        for (int s = 0; s < N; ++s)
            if (s != r) costs.differ[pairAt(N, r, s)] = drawCost(model[r], shown_[s], W);
    }
}

void TerminalBackend::scrollBand(const Band& band) {
    Place cursor{atRow_, atColumn_};
    out_ += scroller().scroll(band, cursor, pen_);
    atRow_ = cursor.row;
    atColumn_ = cursor.column;
    const int top = band.top + 1, bottom = band.bottom + 1, by = band.by;
    const int k = std::abs(by);
    const Cell brought = broughtBlank();
    if (by > 0) {
        for (int r = top; r <= bottom - k; ++r)
            std::copy_n(shown_[r + k - 1], modelColumns_, shown_[r - 1]);
        for (int r = bottom - k + 1; r <= bottom; ++r)
            std::fill_n(shown_[r - 1], modelColumns_, brought);
    } else {
        for (int r = bottom; r >= top + k; --r)
            std::copy_n(shown_[r - k - 1], modelColumns_, shown_[r - 1]);
        for (int r = top; r < top + k; ++r) std::fill_n(shown_[r - 1], modelColumns_, brought);
    }
}

// A changed stretch of blanks in one colour is erased rather than written, where
// the terminal erases in the pen's background.
void TerminalBackend::drawRow(int row, int first, int last) {
    Cell* shown = shown_[row - 1];
    const Cell* model = screen_->rowCells(row);
    if (shown[0] == DEFAULT_BLANK) eraseBroughtRow(row);
    int c = first;
    while (c <= last) {
        const Cell& cell = model[c - 1];
        if (cell == shown[c - 1]) {
            ++c;
            continue;
        }
        if (terminal_.wrapsAtOnce() && row == rows_ && c == columns_) {
            putBottomRightCell(row, c);
            ++c;
            continue;
        }
        if (const int erased = eraseBlanks(row, c); erased > 0) {
            c += erased;
            continue;
        }
        moveTo(row, c);
        pen_.set(out_, pen_.lookOf(cell));
        putCell(cell);
        shown[c - 1] = cell;
        ++c;
    }
}

// A row a scroll brought into a wider window, in the terminal's own blank all
// across: its cells of the program's screen erased in the normal colours before
// anything is written.
void TerminalBackend::eraseBroughtRow(int row) {
    moveTo(row, 1);
    pen_.set(out_, pen_.lookOf(NORMAL_BLANK));
    out_ += scroller().eraseRow();
    std::fill_n(shown_[row - 1], modelColumns_, NORMAL_BLANK);
}

// The bottom right cell of a terminal that wraps at once: writing it would scroll
// the screen, so the cell is put in before the one on its left, and a blank
// inserted in front of it takes the left one.
void TerminalBackend::putBottomRightCell(int row, int column) {
    const Capabilities& t = terminal_;
    Cell* shown = shown_[row - 1];
    const Cell* model = screen_->rowCells(row);
    const Cell& cell = model[column - 1];
    if (column > 1 && (!t.ich1.empty() || !t.ich.empty())) {
        moveTo(row, column - 1);
        pen_.set(out_, pen_.lookOf(cell));
        putCell(cell);
        moveTo(row, column - 1);
        // The blank inserted is written over at once, in its own pen.
        const Cell& left = model[column - 2];
        pen_.set(out_, pen_.lookOf(left));
        out_ += t.ich1.empty() ? filled(t.ich, 1) : t.ich1;
        putCell(left);
        shown[column - 2] = left;
        atRow_ = atColumn_ = 0;
    }
    shown[column - 1] = cell;
}

// The changed blanks in one colour from (row, column) on, erased where the
// terminal erases in the pen's background and that is shorter than writing them:
// up to the end of the row, to the end of the line where the line ends there too
// (in a wider window the erase would colour the cells beyond), else by their
// number. Answers the cells erased, 0 for none.
int TerminalBackend::eraseBlanks(int row, int column) {
    const Capabilities& t = terminal_;
    const Cell* model = screen_->rowCells(row);
    const int W = modelColumns_;
    const Cell& cell = model[column - 1];
    if (!pen_.erasesInPen() || cell.ch != ' ') return 0;
    int blanks = 0;
    while (column + blanks <= W && model[column + blanks - 1] == cell) ++blanks;
    const bool toRowEnd = column + blanks > W;
    std::string erase;
    if (toRowEnd && columns_ == W && !t.el.empty() && !(t.wrapsAtOnce() && row == rows_))
        erase = t.el;
    else if (!t.ech.empty() &&
             (blanks > 8 || (toRowEnd && columns_ != W && sent(filled(t.ech, blanks)) < blanks)))
        erase = filled(t.ech, blanks);
    else
        return 0;
    moveTo(row, column);
    pen_.set(out_, pen_.lookOf(cell));
    out_ += erase;
    std::fill_n(shown_[row - 1] + column - 1, blanks, cell);
    return blanks;
}

// Before the whole screen is drawn again: the terminal's screen erased. Where the
// terminal erases in the pen's colours and the window is just the program's
// size, it is erased in the normal colours and only the other cells are drawn.
void TerminalBackend::clearForRepaint() {
    const Capabilities& t = terminal_;
    const bool normalBlank =
        pen_.erasesInPen() && columns_ == modelColumns_ && rows_ == modelRows_ && !t.clear.empty();
    if (normalBlank) {
        pen_.set(out_, pen_.lookOf(NORMAL_BLANK));
    } else {
        // Outside the screen shown the window keeps the terminal's own blank.
        out_ += t.sgr0;
        pen_.assume(Look{});
    }
    out_ += t.clear;
    atRow_ = atColumn_ = 0;
    std::fill(shown_.cells.begin(), shown_.cells.end(), normalBlank ? NORMAL_BLANK : UNKNOWN_CELL);
    shownValid_ = true;
}

void TerminalBackend::shiftRows(const Rows& model, Grid& after, const std::vector<int>& bandOf) {
    const Capabilities& t = terminal_;
    const int W = modelColumns_;
    // Only where the screen spans the window: the cell shifted out or in at the
    // right end is then the screen's own, never the window's beyond it.
    if (W != columns_ || W < 2) return;
    const std::string deleteOne = t.dch1.empty() ? filled(t.dch, 1) : t.dch1;
    const std::string insertOne = t.ich1.empty() ? filled(t.ich, 1) : t.ich1;
    for (int r = 0; r < modelRows_; ++r) {
        if (bandOf[static_cast<std::size_t>(r) + 1] >= 0) continue;
        const Cell* want = model[r];
        Cell* has = after[r];
        int unshifted = 0, left = 1, right = 1;  // cells to draw; the cell a shift brings in
        for (int c = 0; c < W; ++c) {
            unshifted += want[c] != has[c];
            if (c + 1 < W) left += want[c] != has[c + 1];
            if (c > 0) right += want[c] != has[c - 1];
        }
        // A shift saves drawing when it leaves fewer cells by more than it sends.
        const int shiftCost = 12;
        const bool toLeft = !deleteOne.empty() && left + shiftCost < unshifted && left <= right;
        const bool toRight = !insertOne.empty() && !toLeft && right + shiftCost < unshifted;
        if (!toLeft && !toRight) continue;
        moveTo(r + 1, 1);
        out_ += toLeft ? deleteOne : insertOne;
        if (toLeft) {
            std::copy(has + 1, has + W, has);
            has[W - 1] = UNKNOWN_CELL;
        } else {
            std::copy_backward(has, has + W - 1, has + W);
            has[0] = UNKNOWN_CELL;
        }
        std::copy_n(has, W, shown_[r]);
    }
}

// Scrolls the bands (0-based rows) and draws the rows that differ from the
// model, in the order that sends the fewest bytes of cursor moves and pen changes
// between them. A row within a band is drawn after the band is scrolled.
void TerminalBackend::bringUpToDate(const Rows& model, const std::vector<Band>& bands) {
    // The band each row is in (by 1-based row; -1: none), and what the terminal
    // shows once the bands are scrolled.
    std::vector<int> bandOf(static_cast<std::size_t>(modelRows_) + 1, -1);
    Grid after = afterScrolls(bands, bandOf);
    shiftRows(model, after, bandOf);
    // The steps: the bands first, then the rows that differ.
    std::vector<Step> steps;
    OrderCosts order;
    addBandSteps(bands, steps, order);
    addRowSteps(model, after, bandOf, steps, order);
    weighOrder(steps, order);
    noteVisit();
    const DrawOrder plan = cheapestOrder(order);
    restoreAtEnd_ = plan.restores;
    for (int s : plan.steps) {
        const Step& step = steps[static_cast<std::size_t>(s)];
        if (step.band >= 0) {
            scrollBand(bands[static_cast<std::size_t>(step.band)]);
        } else {
            returnTo(step.in.row, step.in.column);
            drawRow(step.row, step.from, step.to);
        }
        noteVisit();
    }
}

TerminalBackend::Grid TerminalBackend::afterScrolls(const std::vector<Band>& bands,
                                                    std::vector<int>& bandOf) const {
    const int W = modelColumns_;
    Grid after = shown_;
    const Cell brought = broughtBlank();
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const Band& band = bands[b];
        const int k = std::abs(band.by);
        for (int r = band.top; r <= band.bottom; ++r) {
            bandOf[static_cast<std::size_t>(r) + 1] = static_cast<int>(b);
            if (band.by > 0 ? r > band.bottom - k : r < band.top + k)
                std::fill_n(after[r], W, brought);
            else
                std::copy_n(shown_[r + band.by], W, after[r]);
        }
    }
    return after;
}

// A band's scroll begins anywhere and ends anywhere within a scroll region (the
// cursor is placed outright); by lines, it begins where the lines are deleted and
// ends where they are inserted. It is made in the pen of the blank it brings in.
void TerminalBackend::addBandSteps(const std::vector<Band>& bands, std::vector<Step>& steps,
                                   OrderCosts& order) const {
    const bool byLines = scroller().byLines();
    for (std::size_t b = 0; b < bands.size(); ++b) {
        Step step;
        step.band = static_cast<int>(b);
        if (byLines) {
            step.in = Scroller::linesStart(bands[b]);
            step.out = Scroller::linesEnd(bands[b]);
        }
        step.inLook = step.outLook = pen_.blankPen(columns_, modelColumns_);
        steps.push_back(step);
        order.waitsFor.push_back(-1);
        order.setsPen.push_back(pen_.scrollPenShows(columns_, modelColumns_));
    }
}

// A row drawn begins at its first changed cell (a row in the terminal's own
// blank, at its first cell: it is erased as a whole first) and ends after its
// last; it waits for the band it is in. The bands' steps are in steps already.
void TerminalBackend::addRowSteps(const Rows& model, const Grid& after,
                                  const std::vector<int>& bandOf, std::vector<Step>& steps,
                                  OrderCosts& order) const {
    for (const RowPart& part : rowParts(model, after, steps.size())) {
        steps.push_back(rowStep(model, part));
        order.waitsFor.push_back(bandOf[static_cast<std::size_t>(part.row)]);
        order.setsPen.push_back(true);
    }
}

// The rows that differ, each drawn whole; or, where that leaves few enough steps
// for every order to be weighed, in parts of one look each (the map's cursor
// moved a cell: the cell it left, the one it came to), so that each part can be
// drawn while the pen is set for it.
std::vector<TerminalBackend::RowPart> TerminalBackend::rowParts(const Rows& model,
                                                                const Grid& after,
                                                                std::size_t bandSteps) const {
    const std::vector<RowPart> whole = wholeRows(model, after);
    const auto fewSteps = static_cast<std::size_t>(EVERY_ORDER_STEPS);
    std::vector<RowPart> parts;
    bool inParts = bandSteps + whole.size() < fewSteps;
    for (std::size_t i = 0; inParts && i < whole.size(); ++i) {
        const RowPart& row = whole[i];
        if (row.erasedFirst) {
            parts.push_back(row);
        } else {
            for (const auto& [first, last] : partsOfRow(model[row.row - 1], after[row.row - 1]))
                parts.push_back({row.row, first, last, first, last, false});
        }
        inParts = bandSteps + parts.size() + (whole.size() - i - 1) <= fewSteps;
    }
    return inParts && parts.size() > whole.size() ? parts : whole;
}

std::vector<TerminalBackend::RowPart> TerminalBackend::wholeRows(const Rows& model,
                                                                 const Grid& after) const {
    const int W = modelColumns_;
    std::vector<RowPart> whole;
    for (int r = 1; r <= modelRows_; ++r) {
        const Cell* want = model[r - 1];
        const Cell* has = after[r - 1];
        // A row in the terminal's own blank is first erased as a whole (drawRow).
        const bool erasedFirst = has[0] == DEFAULT_BLANK;
        int first = 0, last = 0;
        for (int c = 1; c <= W; ++c)
            if (want[c - 1] != (erasedFirst ? NORMAL_BLANK : has[c - 1]))
                last = c, first = first == 0 ? c : first;
        if (first == 0 && !erasedFirst) continue;
        if (first == 0) first = last = 1;
        whole.push_back({r, first, last, 1, W, erasedFirst});
    }
    return whole;
}

std::vector<std::pair<int, int>> TerminalBackend::partsOfRow(const Cell* model,
                                                             const Cell* after) const {
    std::vector<std::pair<int, int>> parts;
    Look look;
    for (int c = 1; c <= modelColumns_; ++c) {
        if (model[c - 1] == after[c - 1]) continue;
        const Look here = pen_.lookOf(model[c - 1]);
        if (parts.empty() || here != look)
            parts.emplace_back(c, c);
        else
            parts.back().second = c;
        look = here;
    }
    return parts;
}

TerminalBackend::Step TerminalBackend::rowStep(const Rows& model, const RowPart& part) const {
    const int r = part.row;
    Step step;
    step.row = r;
    step.from = part.from;
    step.to = part.to;
    step.in = Place{r, part.erasedFirst ? 1 : part.first};
    // After the last column the cursor waits to wrap, or has wrapped.
    if (part.last < columns_)
        step.out = Place{r, part.last + 1};
    else if (!terminal_.wrapsAtOnce())
        step.out = Place{r, 0};
    step.inLook = pen_.lookOf(part.erasedFirst ? NORMAL_BLANK : model[r - 1][part.first - 1]);
    step.outLook = pen_.lookOf(model[r - 1][part.last - 1]);
    return step;
}

// What goes between the steps: the cursor's way from where one ends to where the
// next begins (and from the last to where the cursor is left), and the pen's
// change from the look one ends in to the look the next begins in.
void TerminalBackend::weighOrder(const std::vector<Step>& steps, OrderCosts& order) const {
    order.steps = static_cast<int>(steps.size());
    const Place park{screen_->cursorRow(), screen_->cursorColumn()};
    const Place now{atRow_, atColumn_};
    const int count = order.steps;
    order.move = [this, &steps, park, now, count](int from, int to) {
        const Place start = from < 0 ? now : steps[static_cast<std::size_t>(from)].out;
        if (to == count) return sent(cursorMove(start.row, start.column, park.row, park.column));
        const Place& next = steps[static_cast<std::size_t>(to)].in;
        return next.row == 0 ? 0 : sent(cursorMove(start.row, start.column, next.row, next.column));
    };
    order.pen = [this, &steps](int from, int to) {
        const Look& look = steps[static_cast<std::size_t>(to)].inLook;
        if (from < 0) return sent(pen_.change(pen_.look(), pen_.known(), look));
        return sent(pen_.change(steps[static_cast<std::size_t>(from)].outLook, true, look));
    };
    // The restore of the cursor saved where it is now, where it is left there.
    if (restoresPen_ && pen_.known() && now.row > 0 && now.column > 0 && now.row == park.row &&
        now.column == park.column)
        order.restore = sent(terminal_.sc) + sent(terminal_.rc);
    order.weighRepeat = true;
}

void TerminalBackend::drawModel() {
    // A screen larger than the window (one that follows the window, before the
    // program has made it of the new size) is not drawn: it would scroll.
    if (!started_ || tooSmall_ || !screen_ || modelRows_ > rows_ || modelColumns_ > columns_)
        return;
    visits_.clear();
    restoreAtEnd_ = false;
    bool changed = !shownValid_;
    if (!shownValid_) {
        // The whole screen, from the top.
        clearForRepaint();
        for (int r = 1; r <= modelRows_; ++r) drawRow(r, 1, modelColumns_);
    } else {
        // The model's rows, copied once: the choice of bands compares every row
        // with every other.
        Rows model;
        model.height = modelRows_;
        model.width = modelColumns_;
        const Cell* cells = screen_->rowCells(1);
        model.cells.assign(cells, cells + shown_.cells.size());
        bringUpToDate(model, bandsToScroll(model));
    }
    changed = changed || !out_.empty();
    int row = screen_->cursorRow(), column = screen_->cursorColumn();
    if (!changed && row == shownRow_ && column == shownColumn_) return;
    shownRow_ = row;
    shownColumn_ = column;
    if (restoreAtEnd_ && !visits_.empty())
        restoreStart();
    else
        returnTo(row, column);
    flushOutput();
}

void TerminalBackend::drawTooSmallMessage() {
    const std::string sentences[] = {
        "Scenshift needs a window of at least " + std::to_string(neededColumns()) +
            " columns and " + std::to_string(neededRows()) + " rows.",
        "This one has " + std::to_string(columns_) + " columns and " + std::to_string(rows_) +
            " rows.",
        "Please make the window larger; the program goes on by itself.",
    };
    blankWindow();
    // A blank row between the sentences.
    int row = 1;
    for (const std::string& sentence : sentences) row = writeWrapped(sentence, row) + 1;
    atRow_ = atColumn_ = 0;
    moveTo(1, 1);
    flushOutput();
    messageShown_ = true;
}

// The whole window in white on black: erased so where the terminal erases in the
// pen's colours, else filled with blanks.
void TerminalBackend::blankWindow() {
    const Capabilities& t = terminal_;
    pen_.set(out_, pen_.lookOf(NORMAL_BLANK));
    out_ += t.clear;
    if (!pen_.erasesInPen() || t.clear.empty()) {
        const std::string blankRow(static_cast<std::size_t>(columns_), ' ');
        for (int r = 1; r <= rows_; ++r) {
            atRow_ = atColumn_ = 0;
            moveTo(r, 1);
            // The last cell of a terminal that wraps at once would scroll it.
            out_.append(blankRow, 0, blankRow.size() - (t.wrapsAtOnce() && r == rows_ ? 1 : 0));
        }
    }
    atRow_ = atColumn_ = 0;
}

// Writes text from the start of row on, word-wrapped to the width there is, as far
// as the window goes. Answers the row after the last one written.
int TerminalBackend::writeWrapped(const std::string& text, int row) {
    const auto width = static_cast<std::size_t>(columns_);
    std::size_t start = 0;
    while (start < text.size() && row <= rows_) {
        std::size_t end =
            text.size() - start <= width ? text.size() : text.rfind(' ', start + width);
        if (end == std::string::npos || end <= start) end = std::min(text.size(), start + width);
        // The last cell of a terminal that wraps at once would scroll it.
        if (terminal_.wrapsAtOnce() && row == rows_ && end - start == width) --end;
        atRow_ = atColumn_ = 0;
        moveTo(row++, 1);
        out_.append(text, start, end - start);
        start = end;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    return row;
}

}  // namespace terminal
