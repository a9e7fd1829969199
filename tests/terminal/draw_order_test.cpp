// The order of the steps that bring the terminal up to date, on small made-up
// costs: steps on a line of places (the cursor's way is the distance between
// them) with pens named by letters (a change of pen costs eight).
#include "terminal/draw_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace terminal;

namespace {

constexpr int PEN_CHANGE = 8;

struct Line {
    // Per step: where it begins and ends, its pen (' ': none of its own) and the
    // step it waits for.
    std::vector<int> begins, ends;
    std::string pens;
    std::vector<int> waits;
    int start = 0, park = 0;  // where the cursor is before and after
    char pen = 'a';           // the pen before
    int restore = -1;         // the end by restoring the cursor (and pen) saved at start
    bool weighRepeat = false;

    OrderCosts costs() const {
        OrderCosts costs;
        costs.steps = static_cast<int>(begins.size());
        costs.waitsFor = waits.empty() ? std::vector<int>(begins.size(), -1) : waits;
        costs.restore = restore;
        costs.weighRepeat = weighRepeat;
        for (char p : pens) costs.setsPen.push_back(p != ' ');
        costs.move = [this](int from, int to) {
            const int at = from < 0 ? start : ends[static_cast<std::size_t>(from)];
            const int next =
                to == static_cast<int>(begins.size()) ? park : begins[static_cast<std::size_t>(to)];
            return std::abs(next - at);
        };
        costs.pen = [this](int from, int to) {
            const char was = from < 0 ? pen : pens[static_cast<std::size_t>(from)];
            return was == pens[static_cast<std::size_t>(to)] ? 0 : PEN_CHANGE;
        };
        return costs;
    }

    // What the steps cost in this order: the moves, the pen changes and the way
    // to where the cursor is left; -1 where a step comes before the one it waits for.
    int costOf(const std::vector<int>& order) const {
        const OrderCosts c = costs();
        std::vector<bool> done(begins.size(), false);
        int total = 0, from = -1, penFrom = -1;
        for (int step : order) {
            const int before = c.waitsFor[static_cast<std::size_t>(step)];
            if (before >= 0 && !done[static_cast<std::size_t>(before)]) return -1;
            total += c.move(from, step);
            if (c.setsPen[static_cast<std::size_t>(step)]) {
                total += c.pen(penFrom, step);
                penFrom = step;
            }
            done[static_cast<std::size_t>(step)] = true;
            from = step;
        }
        return total + c.move(from, c.steps);
    }

    // The cost of the cheapest of all orders, each counted by costOf.
    int cheapestOfAll() const {
        std::vector<int> every(begins.size());
        std::iota(every.begin(), every.end(), 0);
        int cheapest = -1;
        do {
            const int cost = costOf(every);
            if (cost >= 0 && (cheapest < 0 || cost < cheapest)) cheapest = cost;
        } while (std::next_permutation(every.begin(), every.end()));
        return cheapest;
    }
};

TEST(DrawOrder, TakesTheStepsAlongTheWay) {
    Line line{{30, 10, 20}, {31, 11, 21}, "aaa", {}, 0, 40};
    EXPECT_EQ(cheapestOrder(line.costs()).steps, (std::vector<int>{1, 2, 0}));
}

TEST(DrawOrder, ChangesThePenAsFewTimesAsItCan) {
    // In order along the line the pen would change three times; the steps in the
    // pen the cursor has first, then the others, change it once.
    Line line{{1, 2, 3, 4}, {1, 2, 3, 4}, "abab", {}, 0, 4};
    auto pensInOrder = [&line] {
        std::string pens;
        for (int step : cheapestOrder(line.costs()).steps)
            pens += line.pens[static_cast<std::size_t>(step)];
        return pens;
    };
    EXPECT_EQ(pensInOrder(), "aabb");
    line.pen = 'b';
    EXPECT_EQ(pensInOrder(), "bbaa");
}

TEST(DrawOrder, AStepWithoutAPenOfItsOwnLeavesThePenAsItWas) {
    // Step 0 (a scroll, say) has no pen; step 1 waits for it and is in the pen the
    // cursor has now; step 2 is in another pen.
    Line line{{0, 0, 0}, {0, 0, 0}, " ab", {-1, 0, -1}, 0, 0};
    EXPECT_EQ(cheapestOrder(line.costs()).steps, (std::vector<int>{0, 1, 2}));
}

TEST(DrawOrder, AStepThatWaitsComesAfterTheOneItWaitsFor) {
    // Step 1 is on the way, but waits for step 0 at the far end.
    Line line{{50, 10}, {50, 10}, "aa", {-1, 0}, 0, 0};
    EXPECT_EQ(cheapestOrder(line.costs()).steps, (std::vector<int>{0, 1}));
}

TEST(DrawOrder, TheLastStepEndsNearWhereTheCursorIsLeft) {
    // From 15, the steps at 10 and at 20 cost the same either way; the one nearer
    // to where the cursor is left comes last.
    Line line{{10, 20}, {10, 20}, "aa", {}, 15, 30};
    EXPECT_EQ(cheapestOrder(line.costs()).steps, (std::vector<int>{0, 1}));
    line.park = 0;
    EXPECT_EQ(cheapestOrder(line.costs()).steps, (std::vector<int>{1, 0}));
}

TEST(DrawOrder, SevenStepsComeInTheCheapestOfAllOrders) {
    // The map's cursor moved a cell: the cell it left (step 6, the pen the cursor
    // has) and the one it came to (step 0, another pen) near the cursor, five
    // lines of text far off in the first pen. Taking the cheapest step each time
    // draws the cell left first and changes the pen twice; the cheapest order
    // draws the far lines first and the cursor's cell last.
    Line line{{1, 20, 21, 22, 23, 24, 2}, {2, 21, 22, 23, 24, 25, 3}, "baaaaaa", {}, 2, 2};
    EXPECT_EQ(line.costOf(cheapestOrder(line.costs()).steps), line.cheapestOfAll());
}

// Steps at random places, in random pens, some waiting for others: the order
// found costs what the cheapest of all orders costs, each counted by hand.
TEST(DrawOrder, FindsTheCheapestOfAllOrdersOnRandomSteps) {
    std::mt19937 random(20261225);
    for (int trial = 0; trial < 300; ++trial) {
        Line line;
        const int steps = 1 + trial % EVERY_ORDER_STEPS;
        std::uniform_int_distribution<int> place(0, 40), pen(0, 3), coin(0, 3);
        for (int i = 0; i < steps; ++i) {
            line.begins.push_back(place(random));
            line.ends.push_back(place(random));
            const int p = pen(random);
            line.pens += p == 3 ? ' ' : static_cast<char>('a' + p);
            line.waits.push_back(i > 0 && coin(random) == 0 ? i - 1 : -1);
        }
        line.start = place(random);
        line.park = place(random);
        EXPECT_EQ(line.costOf(cheapestOrder(line.costs()).steps), line.cheapestOfAll())
            << "trial " << trial;
    }
}

// Too many steps to weigh every order: the order is still each step once, and
// each after the one it waits for.
TEST(DrawOrder, ManyStepsAreEachTakenOnceAfterWhatTheyWaitFor) {
    Line line;
    const int steps = 20;
    for (int i = 0; i < steps; ++i) {
        line.begins.push_back((i * 7) % steps);
        line.ends.push_back((i * 7) % steps);
        line.pens += i % 3 == 0 ? 'a' : 'b';
        // Every fourth step waits for the one after it.
        line.waits.push_back(i % 4 == 0 ? i + 1 : -1);
    }
    const std::vector<int> order = cheapestOrder(line.costs()).steps;
    ASSERT_EQ(order.size(), static_cast<std::size_t>(steps));
    std::vector<int> position(steps, -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        ASSERT_GE(order[i], 0);
        ASSERT_LT(order[i], steps);
        EXPECT_EQ(position[static_cast<std::size_t>(order[i])], -1)
            << "step " << order[i] << " twice";
        position[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    }
    for (int i = 0; i < steps; i += 4)
        EXPECT_GT(position[static_cast<std::size_t>(i)], position[static_cast<std::size_t>(i + 1)])
            << "step " << i << " before the step it waits for";
}

TEST(DrawOrder, EndsByTheRestoreWhereThatIsCheaperThanTheWayBack) {
    // A step at 10 in another pen, the cursor left where it was (0).
    Line line{{10}, {11}, "b", {}, 0, 0};
    line.restore = 4;
    EXPECT_TRUE(cheapestOrder(line.costs()).restores);
    line.restore = 11;
    EXPECT_FALSE(cheapestOrder(line.costs()).restores);
    line.restore = -1;
    EXPECT_FALSE(cheapestOrder(line.costs()).restores);
}

TEST(DrawOrder, WeighedWithTheSameStepsAgainItLeavesThePenTheyBeginIn) {
    // Step 0 in pen b where the cursor is; step 1 (pen c, a scroll, say) one
    // place on, and step 2 in pen a after it. From pen a the cheapest order is
    // 0, 1, 2 (25), which leaves pen a; the next time the same steps cost 25 again.
    // 1, 2, 0 costs 27 but leaves pen b, from which they cost 17.
    Line line{{0, 1, 1}, {0, 1, 1}, "bca", {-1, -1, 1}, 0, 1};
    EXPECT_EQ(cheapestOrder(line.costs()).steps, (std::vector<int>{0, 1, 2}));
    line.weighRepeat = true;
    EXPECT_EQ(cheapestOrder(line.costs()).steps, (std::vector<int>{1, 2, 0}));
    // Begun in pen b, the frame that ends by the restore is back in pen b for the
    // next time (17 and 17 again); ended by a move it would leave pen a.
    line.pen = 'b';
    line.restore = 0;
    const DrawOrder restored = cheapestOrder(line.costs());
    EXPECT_TRUE(restored.restores);
    EXPECT_EQ(restored.steps, (std::vector<int>{0, 1, 2}));
}

TEST(DrawOrder, NoStepsNoOrder) {
    EXPECT_TRUE(cheapestOrder(OrderCosts{}).steps.empty());
}

}  // namespace
