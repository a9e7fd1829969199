// The choice of bands to scroll, over the rows from the top: each row is either
// drawn where it is, or the last row of a band scrolled by some rows. The
// cheapest way for the rows above a band is known by the time the band is
// weighed, so the whole choice takes rows^3 steps (25 rows: some 15 000).
#include "terminal/band_choice.h"

#include <cstdlib>

namespace terminal {

namespace {

// The place of (row, column) in a table `width` wide, row by row.
std::size_t place(int row, int column, int width) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(column);
}

// What drawing the rows costs when a band scroll has brought other rows' content
// to them, summed from the top for every distance k, so that any band's share
// is one difference.
class ShiftedCosts {
  public:
    explicit ShiftedCosts(const RowCosts& costs)
        : n_(costs.rows), shifted_(at(n_, 0), 0), raised_(at(n_, 0), 0), blanks_(at(1, 0), 0) {
        const int n = n_;
        auto differ = [&costs, n](int r, int s) { return costs.differ[place(r, s, n)]; };
        for (int r = 0; r < n; ++r)
            blanks_[at(0, r + 1)] = blanks_[at(0, r)] + costs.blank[static_cast<std::size_t>(r)];
        for (int k = 0; k < n; ++k) {
            for (int r = 0; r < n; ++r) {
                shifted_[at(k, r + 1)] = shifted_[at(k, r)] + (r + k < n ? differ(r, r + k) : 0);
                raised_[at(k, r + 1)] = raised_[at(k, r)] + (r - k >= 0 ? differ(r, r - k) : 0);
            }
        }
    }
    // Band top..bottom scrolled up by k: rows top..bottom-k show what is below
    // them, bottom-k+1..bottom are new.
    int up(int top, int bottom, int k) const {
        return shifted_[at(k, bottom - k + 1)] - shifted_[at(k, top)] +
               blankRows(bottom - k + 1, bottom + 1);
    }
    // Scrolled down by k: rows top+k..bottom show what is above them, top..top+k-1
    // are new.
    int down(int top, int bottom, int k) const {
        return raised_[at(k, bottom + 1)] - raised_[at(k, top + k)] + blankRows(top, top + k);
    }

  private:
    std::size_t at(int k, int r) const { return place(k, r, n_ + 1); }
    int blankRows(int from, int to) const { return blanks_[at(0, to)] - blanks_[at(0, from)]; }

    int n_;
    // shifted_[at(k, r)]: rows 0..r-1 drawn over the rows k below them (for the rows
    // a band scrolled up brings along); raised_[at(k, r)]: over the rows k above.
    std::vector<int> shifted_, raised_, blanks_;
};

struct Choice {
    int cost;
    Band band;  // by 0: the row drawn in place
};

// The cheapest way for rows 0..bottom, from the cheapest ways for the rows above
// each row (best): the bottom row drawn in place, or the last row of a band.
Choice cheapestEnding(int bottom, const std::vector<int>& best, const RowCosts& costs,
                      const ShiftedCosts& shifts, const ScrollCost& scrollCost) {
    Choice cheapest{
        best[static_cast<std::size_t>(bottom)] + costs.differ[place(bottom, bottom, costs.rows)],
        Band{bottom, bottom, 0}};
    for (int top = 0; top < bottom; ++top) {
        const int before = best[static_cast<std::size_t>(top)];
        if (before >= cheapest.cost) continue;
        for (int k = 1; k <= bottom - top; ++k) {
            for (const int by : {k, -k}) {
                const int drawn =
                    before + (by > 0 ? shifts.up(top, bottom, k) : shifts.down(top, bottom, k));
                if (drawn >= cheapest.cost) continue;
                const int total = drawn + scrollCost(top, bottom, by);
                if (total < cheapest.cost) cheapest = {total, Band{top, bottom, by}};
            }
        }
    }
    return cheapest;
}

}  // namespace

std::vector<Band> cheapestBands(const RowCosts& costs, const ScrollCost& scrollCost) {
    const int n = costs.rows;
    if (n <= 0) return {};
    const ShiftedCosts shifts(costs);
    // best[i]: the cheapest way for rows 0..i-1; last[i]: the band that ends there
    // (by 0: row i-1 drawn in place).
    std::vector<int> best(static_cast<std::size_t>(n + 1), 0);
    std::vector<Band> last(static_cast<std::size_t>(n + 1));
    for (int i = 1; i <= n; ++i) {
        const Choice choice = cheapestEnding(i - 1, best, costs, shifts, scrollCost);
        best[static_cast<std::size_t>(i)] = choice.cost;
        last[static_cast<std::size_t>(i)] = choice.band;
    }
    std::vector<Band> bands;
    for (int i = n; i > 0;) {
        const Band& band = last[static_cast<std::size_t>(i)];
        if (band.by != 0) bands.insert(bands.begin(), band);
        i = band.top;
    }
    return bands;
}

}  // namespace terminal
