// The subcommand plot: a well-formed SVG with one marker per object that has a
// position, the legend's counts, and for a move the old and new places joined by
// one arrow per moved object, the scenery file untouched.
#include <algorithm>
#include <array>
#include <filesystem>

#include "cli/commands_support.h"
#include "scenery/layout.h"
#include "scenery/object_table.h"

namespace fs = std::filesystem;
using namespace cli_testing;
using testing_support::readBytes;
using testing_support::readText;

namespace {

// The elements of the SVG: name, attributes (as written) and the text up to the
// next tag.
struct Element {
    std::string name;
    std::string attributes;
    std::string text;

    std::string attribute(const std::string& key) const {
        const std::size_t at = attributes.find(" " + key + "=\"");
        if (at == std::string::npos) return {};
        const std::size_t start = at + key.size() + 3;
        return attributes.substr(start, attributes.find('"', start) - start);
    }
    double number(const std::string& key) const { return std::stod(attribute(key)); }
};

// Reads the elements, checking on the way that every element is closed in order
// and that every '&' starts an entity. (xmllint checks the real binary's picture
// in the end-to-end test.)
std::vector<Element> elements(const std::string& svg) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    EXPECT_TRUE(svg.starts_with(declaration));
    std::vector<Element> found;
    std::vector<std::string> open;
    std::size_t at = declaration.size();
    while ((at = svg.find('<', at)) != std::string::npos) {
        const std::size_t end = svg.find('>', at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "unclosed tag at " << at;
            break;
        }
        std::string tag = svg.substr(at + 1, end - at - 1);
        const std::size_t next = svg.find('<', end);
        const std::string text =
            svg.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
        at = end + 1;
        if (tag.starts_with("/")) {
            if (open.empty() || open.back() != tag.substr(1)) {
                ADD_FAILURE() << "</" << tag.substr(1) << "> closes nothing open";
                break;
            }
            open.pop_back();
            continue;
        }
        const bool empty = tag.ends_with("/");
        if (empty) tag.pop_back();
        const std::size_t space = tag.find(' ');
        Element e{tag.substr(0, space), space == std::string::npos ? "" : tag.substr(space), text};
        if (!empty) open.push_back(e.name);
        found.push_back(e);
    }
    EXPECT_TRUE(open.empty());
    for (std::size_t amp = svg.find('&'); amp != std::string::npos; amp = svg.find('&', amp + 1)) {
        const std::string entity = svg.substr(amp, 6);
        EXPECT_TRUE(entity.starts_with("&amp;") || entity.starts_with("&lt;") ||
                    entity.starts_with("&gt;") || entity.starts_with("&quot;") ||
                    entity.starts_with("&apos;"))
            << entity;
    }
    return found;
}

std::vector<Element> withClass(const std::vector<Element>& all, const std::string& classes) {
    std::vector<Element> result;
    for (const Element& e : all)
        if (e.attribute("class") == classes ||
            (classes.ends_with(" ") && e.attribute("class").starts_with(classes)))
            result.push_back(e);
    return result;
}

// The first point of a marker's outline.
std::pair<double, double> firstPoint(const Element& marker) {
    const std::string d = marker.attribute("d");
    const std::size_t comma = d.find(',');
    return {std::stod(d.substr(1, comma - 1)), std::stod(d.substr(comma + 1))};
}

class PlotTest : public CommandTest {};

TEST_F(PlotTest, OneMarkerPerObjectWithAPosition) {
    const auto bytes = writeEveryKind();
    const CommandRun run = runCommand({"plot", "abc"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const std::string svg = readText("ABC.SVG");
    const std::vector<Element> all = elements(svg);
    const scenery::ObjectTable& table = state.scenery.table;
    EXPECT_EQ(withClass(all, "marker ").size(),
              static_cast<std::size_t>(table.objectCount - table.kindCount[7]));
    for (int kind = 1; kind <= 9; ++kind)
        EXPECT_EQ(withClass(all, "marker kind-" + std::to_string(kind)).size(),
                  static_cast<std::size_t>(
                      kind == 7 ? 0 : table.kindCount[static_cast<std::size_t>(kind)]))
            << kind;
    // Each marker tells which object it is when pointed at.
    EXPECT_NE(svg.find("<title>1   2 17020.0000 18010.0000     3      Outer Marker</title>"),
              std::string::npos);

    // The legend names every kind with its count, in kind order, mountains included.
    const std::vector<Element> kinds = withClass(all, "legend-kind");
    const std::vector<Element> counts = withClass(all, "legend-count");
    ASSERT_EQ(kinds.size(), 9u);
    ASSERT_EQ(counts.size(), 9u);
    for (int kind = 1; kind <= 9; ++kind) {
        EXPECT_EQ(kinds[static_cast<std::size_t>(kind - 1)].text,
                  std::to_string(kind) + " " +
                      std::string(scenery::kindName[static_cast<std::size_t>(kind)]));
        EXPECT_EQ(counts[static_cast<std::size_t>(kind - 1)].text,
                  std::to_string(table.kindCount[static_cast<std::size_t>(kind)]));
    }
    EXPECT_EQ(withClass(all, "legend-marker kind-7").size(), 0u);
    EXPECT_NE(svg.find("no position, not drawn"), std::string::npos);
    EXPECT_NE(svg.find(">objects: 17</text>"), std::string::npos);
    EXPECT_EQ(withClass(all, "arrow").size(), 0u);

    // Ticks are labelled in grid units.
    const std::vector<Element> ticks = withClass(all, "tick");
    EXPECT_GE(ticks.size(), 8u);
    for (const Element& tick : ticks) EXPECT_NO_THROW((void)std::stod(tick.text)) << tick.text;

    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
    EXPECT_FALSE(fs::exists("ABC.BAK"));
    EXPECT_FALSE(fs::exists("ABC.REP"));
}

// The markers lie in the plot area, north up and east to the right; the ticks show
// round numbers of grid units.
TEST_F(PlotTest, NorthUpEastRight) {
    sc1::Builder builder;
    builder.add(2).at(17000, 18000);  // south-west
    builder.add(2).at(17100, 18100);  // north-east
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", builder.build()));
    ASSERT_EQ(runCommand({"plot", "abc", "--out", "two.svg"}).status, 0);
    const std::vector<Element> all = elements(readText("two.svg"));
    const std::vector<Element> squares = withClass(all, "marker kind-2");
    ASSERT_EQ(squares.size(), 2u);
    const auto [x0, y0] = firstPoint(squares[0]);
    const auto [x1, y1] = firstPoint(squares[1]);
    EXPECT_LT(x0, x1);  // east: to the right
    EXPECT_GT(y0, y1);  // north: up
    // With the margin both stay well inside the 600-pixel plot area at 80, 60.
    for (double x : {x0, x1}) EXPECT_TRUE(x > 90 && x < 670) << x;
    for (double y : {y0, y1}) EXPECT_TRUE(y > 70 && y < 650) << y;
    std::vector<std::string> labels;
    for (const Element& tick : withClass(all, "tick")) labels.push_back(tick.text);
    for (const char* value : {"17000", "17020", "17100", "18000", "18100"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), value), labels.end()) << value;
}

TEST_F(PlotTest, MoveDrawsOldAndNewPlacesAndWritesNothing) {
    writeEveryKind();
    const auto before = folderState();
    // Buildings and a nav aid are moved; the gate and the mountains are not.
    const CommandRun run = runCommand({"plot", "abc", "--north", "12.5", "--east", "-3", "--kind",
                                       "9", "--kind", "7", "--object", "8:1", "--object", "1:1"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto after = folderState();
    ASSERT_TRUE(after.count("ABC.SVG"));
    after.erase("ABC.SVG");
    EXPECT_EQ(after, before);  // the scenery file, its time included, and nothing else

    const std::string svg = readText("ABC.SVG");
    const std::vector<Element> all = elements(svg);
    const std::vector<Element> arrows = withClass(all, "arrow");
    const std::vector<Element> old = withClass(all, "marker old ");
    const std::vector<Element> moved = withClass(all, "marker new ");
    ASSERT_EQ(arrows.size(), 4u);
    ASSERT_EQ(old.size(), 4u);
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_EQ(withClass(all, "marker kind-8").size(), 1u);
    EXPECT_EQ(withClass(all, "marker kind-9").size(), 0u);
    EXPECT_EQ(withClass(all, "marker kind-1").size(), 2u);
    EXPECT_EQ(old[0].attribute("fill"), "none");
    EXPECT_NE(moved[0].attribute("fill"), "none");
    EXPECT_NE(svg.find("4 objects moved by north 12.5000, east -3.0000 (not written)"),
              std::string::npos);
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        const Element& a = arrows[i];
        // From the old place towards the new one: north (up) and west (left).
        EXPECT_GT(firstPoint(old[i]).first, firstPoint(moved[i]).first);
        EXPECT_GT(firstPoint(old[i]).second, firstPoint(moved[i]).second);
        EXPECT_LT(a.number("x2"), a.number("x1"));
        EXPECT_LT(a.number("y2"), a.number("y1"));
        EXPECT_EQ(a.attribute("marker-end"), "url(#arrowhead)");
    }
}

TEST_F(PlotTest, EmptySceneryAndUnwritableOutput) {
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", sc1::Builder().build()));
    ASSERT_EQ(runCommand({"plot", "abc"}).status, 0);
    const std::string svg = readText("ABC.SVG");
    EXPECT_EQ(withClass(elements(svg), "marker ").size(), 0u);
    EXPECT_NE(svg.find(">objects: 0</text>"), std::string::npos);

    const CommandRun run = runCommand({"plot", "abc", "--out", "no/such/folder/x.svg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot write no/such/folder/x.svg: No such file or directory\n");
    EXPECT_FALSE(fs::exists("no"));
}

// Texts that XML must escape, in the file name shown as the title.
TEST_F(PlotTest, FileNameIsEscaped) {
    const std::array<int, 10> counts{0, 2, 2, 0, 0, 0, 1, 1, 1, 2};
    ASSERT_TRUE(sc1::writeFile("A&B<C>.SC1", sc1::generate(counts.data(), 3).build()));
    ASSERT_EQ(runCommand({"plot", "a&b<c>"}).status, 0);
    const std::string svg = readText("A&B<C>.SVG");
    EXPECT_EQ(withClass(elements(svg), "marker ").size(), 2u + 2 + 1 + 1 + 2);
    EXPECT_NE(svg.find("<title>A&amp;B&lt;C&gt;.SC1</title>"), std::string::npos);
}

}  // namespace
