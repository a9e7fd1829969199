#pragma once
// The ways a terminal moves its cursor, and what each sends: the cursor address
// (absolute), moves relative to where the cursor is (a row or column set, a
// number of rows or columns, one step repeated), and the carriage return. The
// cheapest way between two places is the one the display sends.
#include <array>
#include <string>
#include <vector>

#include "terminal/capabilities.h"

namespace terminal {

// A place of the cursor, 1-based. Row 0: not known (after a scroll, say). A row
// with column 0: after the row's last column, where the cursor waits to wrap.
struct Place {
    int row = 0;
    int column = 0;
    bool operator==(const Place&) const = default;
};

class CursorMotion {
  public:
    CursorMotion() = default;
    // For a screen of rows x columns; lineFeedDoubles: the terminal driver sends
    // "\n" as "\r\n".
    CursorMotion(const Capabilities& capabilities, bool lineFeedDoubles, int rows, int columns);

    // The bytes text takes on the line.
    int sent(const std::string& text) const;
    // The cheapest control string that takes the cursor from `from` to `to` (both
    // on the screen; `from` may be unknown); empty where it is there already.
    std::string way(Place from, Place to) const;
    // The cursor address of (row, column), filled in once for the last few used.
    std::string address(int row, int column) const;
    // The row set outright (vpa), empty where the terminal cannot.
    const std::string& rowSet(int row) const;
    const std::string& carriageReturn() const { return terminal_.cr; }

  private:
    // The cursor moves with their parameter filled in, each kept from its first
    // use: a row or a column set (0-based), a number of rows or columns moved.
    enum class Move { Row, Column, Up, Down, Left, Right };
    const std::string& moveString(Move move, int parameter) const;
    bool verticalMove(int from, int to, bool atFirstColumn, std::string& way) const;
    bool horizontalMove(int from, int to, std::string& way) const;
    // Keeps in way the cheaper of it and other, by what they send; an empty text is
    // no way at all.
    void keepCheaper(std::string& way, std::string other) const;

    Capabilities terminal_;
    bool lineFeedDoubles_ = false;
    int columns_ = 0;
    mutable std::array<std::vector<std::string>, 6> moveStrings_;
    // The addresses most recently filled in, each kept in a slot of its own by the
    // cell it addresses.
    static constexpr std::size_t KEPT_ADDRESSES = 64;
    struct KeptAddress {
        int key = -1;
        std::string text;
    };
    mutable std::array<KeptAddress, KEPT_ADDRESSES> addresses_;
};

}  // namespace terminal
