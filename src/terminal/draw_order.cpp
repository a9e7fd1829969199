// The cheapest order of the steps that bring the terminal up to date. The costs
// between steps are asked once each and kept in tables. The order is first built
// one cheapest step at a time; up to EVERY_ORDER_STEPS steps, every other order
// allowed is then weighed against it, each cut short once it is no cheaper than
// the best so far, and where asked, together with what the same steps cost once
// more after it. Beyond CHOSEN_ORDER_STEPS the steps come in the order given.
#include "terminal/draw_order.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <utility>

namespace terminal {

namespace {

// The place of (row, column) in a table `width` wide, row by row.
std::size_t place(int row, int column, int width) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(column);
}
// Beyond this many steps (most of the screen changed) the steps are taken in the
// order given: weighing the moves between every two would cost more time than
// the bytes it saves are worth.
constexpr int CHOSEN_ORDER_STEPS = 12;

// The steps in the order given, each put off until the step it waits for is done.
std::vector<int> givenOrder(const OrderCosts& costs) {
    const auto n = static_cast<std::size_t>(costs.steps);
    std::vector<int> order;
    std::vector<bool> done(n, false);
    while (order.size() < n) {
        const std::size_t before = order.size();
        for (std::size_t step = 0; step < n; ++step) {
            const int waits = costs.waitsFor[step];
            if (done[step] || (waits >= 0 && !done[static_cast<std::size_t>(waits)])) continue;
            done[step] = true;
            order.push_back(static_cast<int>(step));
        }
        // Steps that wait for one another in a ring: taken as they come.
        for (std::size_t step = 0; step < n && order.size() == before; ++step)
            if (!done[step]) done[step] = true, order.push_back(static_cast<int>(step));
    }
    return order;
}

// The place in the costs of the steps once more of the pen step penStep leaves
// (-1: the pen before the steps).
std::size_t againSlot(int penStep) {
    return penStep < 0 ? 0 : static_cast<std::size_t>(penStep) + 1;
}

struct Tables {
    int n = 0;
    std::vector<int> move;  // (from + 1) * (n + 1) + to
    std::vector<int> pen;   // (from + 1) * n + to
    const OrderCosts* costs = nullptr;

    int moveCost(int from, int to) const { return move[place(from + 1, to, n + 1)]; }
    int penCost(int from, int to) const { return pen[place(from + 1, to, n)]; }
    bool setsPen(int step) const { return costs->setsPen[static_cast<std::size_t>(step)]; }
    int waitsFor(int step) const { return costs->waitsFor[static_cast<std::size_t>(step)]; }
    // What taking step `to` next costs, after step `from` with the pen from step `penFrom`.
    int stepCost(int from, int penFrom, int to) const {
        return moveCost(from, to) + (setsPen(to) ? penCost(penFrom, to) : 0);
    }
};

// Whether step is among the steps done, a bit for each (at most CHOSEN_ORDER_STEPS).
bool isDone(unsigned done, int step) {
    return ((done >> step) & 1U) != 0;
}
// Whether step can come next: it is not done, and the step it waits for is.
bool isReady(const Tables& tables, unsigned done, int step) {
    const int before = tables.waitsFor(step);
    return !isDone(done, step) && (before < 0 || isDone(done, before));
}

// The search of every order, depth first, each cut short where even the cheapest
// way into each step left and the cheapest end cannot beat the best so far, or
// where the same steps were done before to end at the same step in the same pen
// at no more cost.
struct Search {
    Search(const Tables& costTables, const std::vector<int>& againCosts)
        : tables(costTables), again(againCosts) {}

    const Tables& tables;
    // What the steps cost once more from the pen each step leaves (and from the
    // pen now), by againSlot; empty where orders are weighed alone.
    const std::vector<int>& again;
    std::vector<int> order, bestOrder;
    int best = 0;  // the cost of bestOrder
    bool bestRestores = false;
    // The cheapest way into each step from anywhere, the sum of it over the steps
    // not done, and the cheapest end with the cheapest steps once more after it.
    std::vector<int> cheapestIn;
    int left = 0, cheapestEnd = 0;
    unsigned done = 0;  // a bit for each step done
    // The least cost so far seen for each set of steps done, last step and pen.
    std::vector<int> seen;

    int againFrom(int penStep) const { return again.empty() ? 0 : again[againSlot(penStep)]; }
    // Whether the same steps were done before, to end at step `from` in the pen of
    // penFrom, at no more cost; noted if not.
    bool seenCheaper(int from, int penFrom, int sofar) {
        const auto n = static_cast<std::size_t>(tables.n);
        const std::size_t at =
            (static_cast<std::size_t>(done) * n + static_cast<std::size_t>(from)) * (n + 1) +
            againSlot(penFrom);
        if (seen[at] <= sofar) return true;
        seen[at] = sofar;
        return false;
    }
    // A whole order, ended by a move in the pen it leaves, or by the restore in
    // the pen it began with.
    void finish(int from, int penFrom, int sofar) {
        const int moved = sofar + tables.moveCost(from, tables.n) + againFrom(penFrom);
        if (moved < best) best = moved, bestOrder = order, bestRestores = false;
        const int restore = tables.costs->restore;
        if (restore < 0) return;
        const int restored = sofar + restore + againFrom(-1);
        if (restored < best) best = restored, bestOrder = order, bestRestores = true;
    }
    void extend(int from, int penFrom, int sofar) {
        const int n = tables.n;
        if (sofar + left + cheapestEnd >= best) return;
        if (static_cast<int>(order.size()) == n) {
            finish(from, penFrom, sofar);
            return;
        }
        if (from >= 0 && seenCheaper(from, penFrom, sofar)) return;
        for (int step = 0; step < n; ++step) {
            if (!isReady(tables, done, step)) continue;
            done |= 1U << step;
            left -= cheapestIn[static_cast<std::size_t>(step)];
            order.push_back(step);
            extend(step, tables.setsPen(step) ? step : penFrom,
                   sofar + tables.stepCost(from, penFrom, step));
            order.pop_back();
            left += cheapestIn[static_cast<std::size_t>(step)];
            done &= ~(1U << step);
        }
    }
};

// The costs between the steps asked once each, into the tables.
Tables costTables(const OrderCosts& costs) {
    const int n = costs.steps;
    Tables tables;
    tables.n = n;
    tables.costs = &costs;
    tables.move.assign(place(n + 1, 0, n + 1), 0);
    tables.pen.assign(place(n + 1, 0, n), 0);
    for (int from = -1; from < n; ++from) {
        for (int to = 0; to <= n; ++to)
            if (to != from) tables.move[place(from + 1, to, n + 1)] = costs.move(from, to);
        if (from >= 0 && !costs.setsPen[static_cast<std::size_t>(from)]) continue;
        for (int to = 0; to < n; ++to)
            if (to != from && costs.setsPen[static_cast<std::size_t>(to)])
                tables.pen[place(from + 1, to, n)] = costs.pen(from, to);
    }
    return tables;
}

struct Order {
    std::vector<int> steps;
    int cost = 0;     // the end included
    int endPen = -1;  // the step whose pen it leaves (-1: the pen before)
    bool restores = false;
};

// One cheapest step at a time, from the pen step penStep leaves: the order beyond
// EVERY_ORDER_STEPS steps, and below, the cost every other order must beat.
Order stepByStepOrder(const Tables& tables, int penStep) {
    const int n = tables.n;
    Order order;
    unsigned done = 0;  // a bit for each step done
    int from = -1, penFrom = penStep;
    while (static_cast<int>(order.steps.size()) < n) {
        int next = -1, nextCost = 0;
        for (int step = 0; step < n; ++step) {
            if (!isReady(tables, done, step)) continue;
            const int cost = tables.stepCost(from, penFrom, step);
            if (next < 0 || cost < nextCost) next = step, nextCost = cost;
        }
        // Steps that wait for one another in a ring: taken as they come.
        for (int step = 0; next < 0; ++step)
            if (!isDone(done, step)) next = step;
        done |= 1U << next;
        order.steps.push_back(next);
        order.cost += nextCost;
        from = next;
        if (tables.setsPen(next)) penFrom = next;
    }
    const int moved = tables.moveCost(from, n), restore = tables.costs->restore;
    order.restores = restore >= 0 && restore < moved;
    order.cost += order.restores ? restore : moved;
    order.endPen = order.restores ? penStep : penFrom;
    return order;
}

// The cheapest way into each step, from the start (in the pen of penStep) or
// from any other step, its pen from any pen.
std::vector<int> cheapestWaysIn(const Tables& tables, int penStep) {
    const int n = tables.n;
    std::vector<int> cheapest(static_cast<std::size_t>(n));
    for (int to = 0; to < n; ++to) {
        int move = tables.moveCost(-1, to);
        int pen = tables.setsPen(to) ? tables.penCost(penStep, to) : 0;
        for (int from = 0; from < n; ++from) {
            if (from == to) continue;
            move = std::min(move, tables.moveCost(from, to));
            if (tables.setsPen(to) && tables.setsPen(from))
                pen = std::min(pen, tables.penCost(from, to));
        }
        cheapest[static_cast<std::size_t>(to)] = move + pen;
    }
    return cheapest;
}

// The cheapest end: a move from any step, or the restore; with the least the
// steps can cost once more after it.
int cheapestEnd(const Tables& tables, const std::vector<int>& again) {
    int end = tables.costs->restore;
    for (int from = 0; from < tables.n; ++from)
        if (end < 0 || tables.moveCost(from, tables.n) < end) end = tables.moveCost(from, tables.n);
    return end + (again.empty() ? 0 : *std::min_element(again.begin(), again.end()));
}

// Every order weighed, from the pen step penStep leaves, each also with again
// (where not empty), against the order found step by step.
Order everyOrder(const Tables& tables, int penStep, const std::vector<int>& again) {
    Order first = stepByStepOrder(tables, penStep);
    if (!again.empty()) first.cost += again[againSlot(first.endPen)];
    const auto n = static_cast<std::size_t>(tables.n);
    Search search{tables, again};
    search.bestOrder = std::move(first.steps);
    search.best = first.cost;
    search.bestRestores = first.restores;
    search.cheapestIn = cheapestWaysIn(tables, penStep);
    search.left = std::accumulate(search.cheapestIn.begin(), search.cheapestIn.end(), 0);
    search.cheapestEnd = cheapestEnd(tables, again);
    search.seen.assign((std::size_t{1} << n) * n * (n + 1), std::numeric_limits<int>::max());
    search.extend(-1, penStep, 0);
    return {std::move(search.bestOrder), search.best, -1, search.bestRestores};
}

}  // namespace

DrawOrder cheapestOrder(const OrderCosts& costs) {
    const int n = costs.steps;
    if (n <= 0) return {};
    if (n > CHOSEN_ORDER_STEPS) return {givenOrder(costs), false};
    const Tables tables = costTables(costs);
    if (n > EVERY_ORDER_STEPS) {
        Order order = stepByStepOrder(tables, -1);
        return {std::move(order.steps), order.restores};
    }
    // What the steps cost once more from each pen an order can leave them in.
    std::vector<int> again;
    if (costs.weighRepeat && n <= REPEAT_WEIGHED_STEPS) {
        // Only the pens an order can end in: the one now, and each step's own.
        again.assign(static_cast<std::size_t>(n) + 1, std::numeric_limits<int>::max());
        for (int penStep = -1; penStep < n; ++penStep)
            if (penStep < 0 || tables.setsPen(penStep))
                again[againSlot(penStep)] = everyOrder(tables, penStep, {}).cost;
    }
    Order order = everyOrder(tables, -1, again);
    return {std::move(order.steps), order.restores};
}

}  // namespace terminal
