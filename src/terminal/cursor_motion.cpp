// The cursor's ways from one place to another, and the cheapest of them.
#include "terminal/cursor_motion.h"

#include <algorithm>
#include <cstdlib>

namespace terminal {

namespace {

// A cursor move of more rows or columns than this is not tried as the one-step move
// repeated: the move by a number is no longer.
constexpr int MOST_REPEATED_STEPS = 4;

std::string repeated(const std::string& step, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += step;
    return result;
}

}  // namespace

CursorMotion::CursorMotion(const Capabilities& capabilities, bool lineFeedDoubles, int rows,
                           int columns)
    : terminal_(capabilities), lineFeedDoubles_(lineFeedDoubles), columns_(columns) {
    for (auto& kept : moveStrings_)
        kept.assign(static_cast<std::size_t>(std::max(rows, columns)) + 1, {});
}

int CursorMotion::sent(const std::string& text) const {
    const auto lineFeeds = lineFeedDoubles_ ? std::count(text.begin(), text.end(), '\n') : 0;
    return static_cast<int>(text.size() + static_cast<std::size_t>(lineFeeds));
}

void CursorMotion::keepCheaper(std::string& way, std::string other) const {
    if (!other.empty() && (way.empty() || sent(other) < sent(way))) way = std::move(other);
}

const std::string& CursorMotion::moveString(Move move, int parameter) const {
    static const std::string none;
    const auto which = static_cast<std::size_t>(move);
    std::vector<std::string>& all = moveStrings_[which];
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= all.size()) return none;
    std::string& kept = all[static_cast<std::size_t>(parameter)];
    if (kept.empty()) {
        const Capabilities& t = terminal_;
        const std::string* control[] = {&t.vpa, &t.hpa, &t.cuu, &t.cud, &t.cub, &t.cuf};
        kept = filled(*control[which], parameter);
    }
    return kept;
}

std::string CursorMotion::address(int row, int column) const {
    const int key = row * (columns_ + 1) + column;
    KeptAddress& kept = addresses_[static_cast<std::size_t>(key) % KEPT_ADDRESSES];
    if (kept.key != key) {
        kept.key = key;
        kept.text = filled(terminal_.cup, row - 1, column - 1);
    }
    return kept.text;
}

const std::string& CursorMotion::rowSet(int row) const {
    return moveString(Move::Row, row - 1);
}

// A move up or down from row `from` to row `to` that keeps the column: the row set
// outright, or moved by a number of rows, or a one-row step repeated. A line feed
// goes down a row only from the first column: the terminal may return the
// carriage with it. A reverse index goes up a row, never from the top row where
// it would scroll (no scroll region is set while the cursor moves this way).
bool CursorMotion::verticalMove(int from, int to, bool atFirstColumn, std::string& way) const {
    const Capabilities& t = terminal_;
    way.clear();
    if (from == to) return true;
    auto consider = [this, &way](std::string other) { keepCheaper(way, std::move(other)); };
    const int steps = std::abs(to - from);
    consider(moveString(Move::Row, to - 1));
    if (to > from) {
        consider(moveString(Move::Down, steps));
        if (steps <= MOST_REPEATED_STEPS && (t.cud1 != "\n" || atFirstColumn))
            consider(repeated(t.cud1, steps));
    } else {
        consider(moveString(Move::Up, steps));
        if (steps <= MOST_REPEATED_STEPS) {
            consider(repeated(t.cuu1, steps));
            consider(repeated(t.ri, steps));
        }
    }
    return !way.empty();
}

// A move along the row from column `from` to column `to`: a carriage return to the
// first column, the column set outright, or moved by a number of columns, or a
// one-column step repeated.
bool CursorMotion::horizontalMove(int from, int to, std::string& way) const {
    const Capabilities& t = terminal_;
    way.clear();
    if (from == to) return true;
    auto consider = [this, &way](std::string other) { keepCheaper(way, std::move(other)); };
    const int steps = std::abs(to - from);
    if (to == 1) consider(t.cr);
    consider(moveString(Move::Column, to - 1));
    const std::string& one = to > from ? t.cuf1 : t.cub1;
    consider(moveString(to > from ? Move::Right : Move::Left, steps));
    if (steps <= MOST_REPEATED_STEPS) consider(repeated(one, steps));
    return !way.empty();
}

// Nothing, moves relative to where the cursor is, a carriage return and a row
// move, or the full cursor address.
std::string CursorMotion::way(Place from, Place to) const {
    const Capabilities& t = terminal_;
    if (from == to) return {};
    std::string best = address(to.row, to.column);
    auto consider = [this, &best](const std::string& way) { keepCheaper(best, way); };
    std::string vertical, horizontal;
    if (from.row > 0 && from.column > 0 &&
        verticalMove(from.row, to.row, from.column == 1, vertical) &&
        horizontalMove(from.column, to.column, horizontal))
        consider(vertical + horizontal);
    // A carriage return puts the cursor in the first column from wherever it is on
    // its row, even waiting to wrap after the last column.
    if (from.row > 0 && verticalMove(from.row, to.row, true, vertical) &&
        horizontalMove(1, to.column, horizontal))
        consider(t.cr + vertical + horizontal);
    // Where the terminal driver sends a line feed as a carriage return and a line
    // feed, line feeds alone go down to the first column from anywhere on the row
    // (waiting to wrap included), a byte less than with a carriage return of ours.
    if (lineFeedDoubles_ && t.cud1 == "\n" && from.row > 0 && to.row > from.row &&
        to.row - from.row <= MOST_REPEATED_STEPS && horizontalMove(1, to.column, horizontal))
        consider(repeated(t.cud1, to.row - from.row) + horizontal);
    // Waiting to wrap after the last column: the column set outright.
    if (from.row == to.row && from.column == 0) consider(moveString(Move::Column, to.column - 1));
    // From anywhere: the row set outright after the carriage return.
    if (to.column == 1 && !t.vpa.empty()) consider(t.cr + moveString(Move::Row, to.row - 1));
    return best;
}

}  // namespace terminal
