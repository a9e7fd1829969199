// The choice of bands to scroll, over the rows from the top: each row is either
// drawn where it is, or the last row of a band scrolled by some rows. The
// cheapest way for the rows above a band is known by the time the band is
// weighed, so the whole choice takes rows^3 steps (25 rows: some 15 000).
#include "console/band_choice.h"

#include <cstdlib>

namespace console {

namespace {

// The place of (row, column) in a table `width` wide, row by row.
std::size_t place(int row, int column, int width) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(column);
}

}  // namespace

std::vector<Band> cheapestBands(const RowCosts& costs, const ScrollCost& scrollCost) {
    const int n = costs.rows;
    if (n <= 0) return {};
    auto differ = [&costs, n](int r, int s) { return costs.differ[place(r, s, n)]; };
    auto at = [n](int k, int r) { return place(k, r, n + 1); };
    // shifted[at(k, r)]: rows 0..r-1 drawn over the rows k below them (for the rows
    // a band scrolled up brings along); raised[at(k, r)]: over the rows k above.
    std::vector<int> shifted(at(n, 0), 0), raised(at(n, 0), 0), blanks(at(1, 0), 0);
    for (int r = 0; r < n; ++r)
        blanks[at(0, r + 1)] = blanks[at(0, r)] + costs.blank[static_cast<std::size_t>(r)];
    for (int k = 0; k < n; ++k) {
        for (int r = 0; r < n; ++r) {
            shifted[at(k, r + 1)] = shifted[at(k, r)] + (r + k < n ? differ(r, r + k) : 0);
            raised[at(k, r + 1)] = raised[at(k, r)] + (r - k >= 0 ? differ(r, r - k) : 0);
        }
    }
    auto blankRows = [&blanks, &at](int from, int to) {
        return blanks[at(0, to)] - blanks[at(0, from)];
    };

    // best[i]: the cheapest way for rows 0..i-1; last[i]: the band that ends there
    // (by 0: row i-1 drawn in place).
    std::vector<int> best(static_cast<std::size_t>(n + 1), 0);
    std::vector<Band> last(static_cast<std::size_t>(n + 1));
    for (int i = 1; i <= n; ++i) {
        const int bottom = i - 1;
        int cheapest = best[static_cast<std::size_t>(i - 1)] + differ(bottom, bottom);
        Band choice{bottom, bottom, 0};
        for (int top = 0; top < bottom; ++top) {
            const int before = best[static_cast<std::size_t>(top)];
            if (before >= cheapest) continue;
            for (int k = 1; k <= bottom - top; ++k) {
                // Up: rows top..bottom-k show what is below them, bottom-k+1..bottom are new.
                const int up = before + shifted[at(k, bottom - k + 1)] - shifted[at(k, top)] +
                               blankRows(bottom - k + 1, bottom + 1);
                if (up < cheapest) {
                    const int total = up + scrollCost(top, bottom, k);
                    if (total < cheapest) cheapest = total, choice = Band{top, bottom, k};
                }
                // Down: rows top+k..bottom show what is above them, top..top+k-1 are new.
                const int down = before + raised[at(k, bottom + 1)] - raised[at(k, top + k)] +
                                 blankRows(top, top + k);
                if (down < cheapest) {
                    const int total = down + scrollCost(top, bottom, -k);
                    if (total < cheapest) cheapest = total, choice = Band{top, bottom, -k};
                }
            }
        }
        best[static_cast<std::size_t>(i)] = cheapest;
        last[static_cast<std::size_t>(i)] = choice;
    }
    std::vector<Band> bands;
    for (int i = n; i > 0;) {
        const Band& band = last[static_cast<std::size_t>(i)];
        if (band.by != 0) bands.insert(bands.begin(), band);
        i = band.top;
    }
    return bands;
}

}  // namespace console
