#pragma once
// Which bands of rows to scroll before the changed cells are drawn: the set of
// bands, none overlapping another, that makes the rows cheapest to bring up to
// date. Costs are bytes, estimated; the terminal backend supplies them.
#include <functional>
#include <vector>

namespace terminal {

// Rows top..bottom (0-based) scrolled up by `by` rows, or down for a negative
// `by`. Scrolled up, the rows top..bottom-by show what rows top+by..bottom showed
// and the last `by` rows of the band come in blank; scrolled down the other way.
struct Band {
    int top = 0;
    int bottom = 0;
    int by = 0;
    bool operator==(const Band&) const = default;
};

struct RowCosts {
    int rows = 0;
    // differ[r * rows + s]: drawing the new row r over what row s shows now.
    std::vector<int> differ;
    // blank[r]: drawing the new row r over the blank row a scroll brings in.
    std::vector<int> blank;
};

// What the terminal sends to scroll one band (0-based rows).
using ScrollCost = std::function<int(int top, int bottom, int by)>;

// The cheapest set of bands, top to bottom; empty when no scroll pays. A band is
// chosen only where it costs strictly less than drawing its rows in place.
std::vector<Band> cheapestBands(const RowCosts& costs, const ScrollCost& scrollCost);

}  // namespace terminal
