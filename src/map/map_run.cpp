// The map's keys and its screen. Everything the map changes is in the session
// (the tags in the table, the corrections in the move) or in the run's own state
// below; the screen is drawn again from them after every key.
#include "map/map_run.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "map/map_view.h"
#include "menu/kind_keys.h"
#include "move/move_objects.h"
#include "move/rectangle.h"
#include "move/selection.h"
#include "move/trial_move.h"
#include "report/object_line.h"
#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "session/session_files.h"
#include "session/written_move.h"

namespace map {

namespace {

const std::string KEY_REDO = "\x12";  // Ctrl-R

// The mouse's buttons as the terminal reports them (console::MouseEvent): the
// first button, the wheel turned up (away) and down, and the modifier bits.
constexpr int MOUSE_FIRST_BUTTON = 0;
constexpr int MOUSE_WHEEL_UP = 64;
constexpr int MOUSE_WHEEL_DOWN = 65;
constexpr int MOUSE_MODIFIERS = 4 | 8 | 16;

// The map's screen follows the window for as long as the map runs.
struct WindowFollowing {
    explicit WindowFollowing(console::Backend& device) : device_(device) {
        device_.followWindow({MAP_LEAST_ROWS, MAP_LEAST_COLUMNS});
    }
    ~WindowFollowing() { device_.followWindow({0, 0}); }
    WindowFollowing(const WindowFollowing&) = delete;
    WindowFollowing& operator=(const WindowFollowing&) = delete;

  private:
    console::Backend& device_;
};

// Mouse reports for as long as the map runs, on every way out of it.
struct MouseReporting {
    explicit MouseReporting(console::Backend& device) : device_(device) {
        console::setMouseReporting(device_, true);
    }
    ~MouseReporting() { console::setMouseReporting(device_, false); }
    MouseReporting(const MouseReporting&) = delete;
    MouseReporting& operator=(const MouseReporting&) = delete;

  private:
    console::Backend& device_;
};

// What undo and redo bring back: the tags and the two corrections.
struct Edit {
    std::vector<bool> tags;
    std::int32_t north = 0;
    std::int32_t east = 0;
    bool operator==(const Edit&) const = default;
};

struct MapRun {
    MapRun(session::Session& s, console::Console c) : session(s), console(c), screen(c.screen) {}
    session::Session& session;
    console::Console console;
    console::Screen& screen;
    MapLayout layout;
    MapView view;
    bool helpShown = false;  // ? pressed: the keys over the map until the next key
    move::Corner cursor;
    int current = 0;  // the object Tab last went to (table index), 0 for none
    double step = 1;
    std::optional<move::Corner> firstCorner;  // r pressed once
    std::optional<move::Corner> pressed;      // the cell the first button went down on
    std::string message;                      // shown instead of the status once
    bool filesBegun = false;                  // the backup and the report's start made
    bool backupDue = false;                   // the file was read again: its backup is due
    std::vector<Edit> undo;
    std::vector<Edit> redo;
    bool quit = false;
    // The move tried out, for the tags and corrections it was tried with: the
    // cursor and the zoom leave it as it is, so it is tried again only after a
    // change of them (or a write, which changes the file).
    std::optional<Edit> previewFor;
    std::vector<move::TrialObject> previewObjects;

    scenery::ObjectTable& table() { return session.scenery.table; }

    Edit edit() {
        Edit e;
        for (int i = 1; i <= table().objectCount; ++i) e.tags.push_back(table().entry(i).tagged);
        e.north = session.move.northCorrection;
        e.east = session.move.eastCorrection;
        return e;
    }
    void restore(const Edit& e) {
        for (int i = 1; i <= table().objectCount && i <= static_cast<int>(e.tags.size()); ++i)
            table().entry(i).tagged = e.tags[static_cast<std::size_t>(i - 1)];
        session.move.northCorrection = e.north;
        session.move.eastCorrection = e.east;
    }
    // A change of tags or corrections, kept for undo when it changed anything.
    void change(const std::function<void()>& doIt) {
        Edit before = edit();
        doIt();
        if (edit() == before) return;
        undo.push_back(std::move(before));
        redo.clear();
    }

    bool previewing() {
        return (session.move.northCorrection != 0 || session.move.eastCorrection != 0) &&
               table().taggedCount() > 0;
    }

    // Shift with an arrow: the step added to one correction (16.16 grid units), as
    // one undo step. A sum beyond what the correction holds stops at its limit.
    void nudge(std::int32_t& correction, int direction) {
        const auto by = static_cast<std::int64_t>(step * scenery::FIXED_ONE) * direction;
        const std::int64_t sum =
            std::clamp<std::int64_t>(correction + by, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
        change([&] { correction = static_cast<std::int32_t>(sum); });
    }

    // The view fitted to the objects, as 0 fits it; a cursor that the fitted view
    // does not show goes to the first object with a place, as at the start.
    void fitToFile() {
        view = fitView(table(), view.width, view.height);
        current = 0;  // the table is another one now
        if (cellOf(view, cursor.north, cursor.east)) return;
        cursor = {view.north, view.east};
        stepObject(1);
    }
    void moveCursor(double north, double east) {
        cursor = {north, east};
        view = panTo(view, north, east);
    }
    void zoom(double factor) {
        const double units = view.unitsPerCell * factor;
        if (units < MIN_UNITS_PER_CELL || units > MAX_UNITS_PER_CELL) return;
        view.unitsPerCell = units;
        view.north = cursor.north;
        view.east = cursor.east;
    }
    // The wheel: the zoom by factor, the point of the cell under the mouse staying
    // in that cell. A cursor the zoom takes off the map comes to that point.
    void zoomAt(const MapCell& cell, double factor) {
        const double units = view.unitsPerCell * factor;
        if (units < MIN_UNITS_PER_CELL || units > MAX_UNITS_PER_CELL) return;
        const move::Corner point = cellCentre(view, cell);
        // Whole cells from the cell to the map's middle one (which the view centres).
        const int above = view.height / 2 - cell.row;
        const int right = cell.column - view.width / 2;
        view.unitsPerCell = units;
        view.north = point.north - above * units;
        view.east = point.east - right * units;
        if (!cellOf(view, cursor.north, cursor.east)) cursor = point;
    }
    // The map's cell at a screen cell, if the map is there.
    std::optional<MapCell> mapCellAt(int row, int column) const {
        const MapCell cell{row - layout.mapTop, column - 1};
        if (cell.row < 0 || cell.row >= view.height || cell.column < 0 || cell.column >= view.width)
            return std::nullopt;
        return cell;
    }
    void mouse(const console::MouseEvent& event);

    // The next object with a place after the current one, forward or back, wrapping.
    void stepObject(int direction) {
        const int n = table().objectCount;
        for (int k = 1; k <= n; ++k) {
            const int i = ((current - 1 + direction * k) % n + n) % n + 1;
            if (!scenery::hasPosition(table().entry(i).kind)) continue;
            current = i;
            moveCursor(table().entry(i).north, table().entry(i).east);
            return;
        }
    }
    std::vector<int> cursorObjects() {
        const std::optional<MapCell> cell = cellOf(view, cursor.north, cursor.east);
        return cell ? objectsInCell(table(), view, *cell) : std::vector<int>{};
    }
    void tagCursorCell() {
        const std::vector<int> here = cursorObjects();
        const bool all =
            std::all_of(here.begin(), here.end(), [&](int i) { return table().entry(i).tagged; });
        change([&] {
            for (int i : here) table().entry(i).tagged = !all;
        });
    }

    // The view centred on a point, the cursor on it.
    void centreOn(double north, double east) {
        view.north = north;
        view.east = east;
        cursor = {north, east};
    }

    // The screen made of the window's size (the least the map needs at least) when
    // the window has another, and the parts of the map placed on it.
    void fitWindow();
    void place();
    void draw();
    // A key from the keyboard for a typed answer: mouse reports are passed over, and
    // after a change of the window's size the map and then the question (prompt)
    // are drawn again.
    std::string typedKey(const std::function<void()>& prompt);
    void drawPanel();
    void drawHelp();
    void showStatusBand(const std::string& text);
    // A line typed after the prompt on the status band: nothing for Esc.
    std::optional<std::string> ask(const std::string& prompt);
    void goToPosition();
    void goToObject();
    void readCorrections();
    void write();
    bool confirmQuit();
    void rectangleCorner();
    void tagAskedKind();
    void undoEdit();
    void redoEdit();
    void handle(const std::string& key);
};

std::string fitted(const std::string& text, std::size_t width) {
    return text.size() > width ? text.substr(0, width) : text;
}

}  // namespace

MapLayout mapLayout(int rows, int columns, int legendRows) {
    MapLayout l;
    l.columns = columns;
    l.statusRows = columns >= 100 ? 1 : 2;
    // As many object lines as an eighth of the window holds, and never fewer than four.
    l.panelRows = std::max(4, rows / 8);
    l.legendRows = legendRows;
    l.mapWidth = columns - 1;
    l.mapHeight = std::max(1, rows - legendRows - l.panelRows - l.statusRows);
    l.legendRow = l.mapTop + l.mapHeight;
    l.panelTop = l.legendRow + legendRows;
    l.statusRow = rows - l.statusRows + 1;
    l.promptRow = rows;
    return l;
}

namespace {

void MapRun::showStatusBand(const std::string& text) {
    screen.setColours(console::WHITE, console::BLACK);
    screen.clearRows(layout.statusRow, layout.promptRow);
    // A text longer than a row is broken at the last field gap (two blanks), or the
    // last blank, that leaves the first part within the row.
    const auto width = static_cast<std::size_t>(layout.columns);
    std::string first, second = text;
    if (layout.statusRows > 1 && text.size() > width) {
        std::size_t gap = text.rfind("  ", width);
        std::size_t skip = 2;
        if (gap == std::string::npos || gap == 0) {
            gap = text.rfind(' ', width);
            skip = 1;
        }
        if (gap == std::string::npos || gap == 0) {
            gap = width;
            skip = 0;
        }
        first = text.substr(0, gap);
        second = text.substr(gap + skip);
    }
    // The last row lies below the output window, so a full row there never scrolls.
    if (layout.statusRows > 1) {
        screen.locate(layout.statusRow, 1);
        screen.print(fitted(first, width - 1));
    }
    screen.locate(layout.promptRow, 1);
    screen.print(fitted(second, width));
}

void MapRun::fitWindow() {
    // A window smaller than the least shows the terminal's "too small" message, not
    // the map: the screen stays as it is until the window is large enough again.
    const console::WindowSize window = console.device.windowSize();
    if (window.rows >= MAP_LEAST_ROWS && window.columns >= MAP_LEAST_COLUMNS &&
        (screen.rows() != window.rows || screen.columns() != window.columns))
        screen = console::Screen(window.rows, window.columns);
    place();
}

void MapRun::place() {
    const int rows = screen.rows(), columns = screen.columns();
    const int legendRows = static_cast<int>(mapLegend(table(), columns - 1).size());
    const MapLayout now = mapLayout(rows, columns, legendRows);
    if (now.mapWidth == view.width && now.mapHeight == view.height) {
        layout = now;
        return;
    }
    // A new size keeps the centre and the zoom; a cursor the smaller map leaves out
    // comes to the nearest cell on it.
    layout = now;
    view.width = layout.mapWidth;
    view.height = layout.mapHeight;
    if (!cellOf(view, cursor.north, cursor.east))
        cursor = cellCentre(view, nearestCell(view, cursor.north, cursor.east));
}

void MapRun::drawPanel() {
    const std::vector<int> here = cursorObjects();
    const int rows = layout.panelRows;
    const auto width = static_cast<std::size_t>(layout.mapWidth);
    for (int k = 0; k < rows && k < static_cast<int>(here.size()); ++k) {
        screen.locate(layout.panelTop + k, 1);
        const int left = static_cast<int>(here.size()) - k;
        if (k == rows - 1 && left > 1) {
            // The count at the end of the line: from one cell to the next mostly only
            // its digits change.
            screen.print(fitted("... more objects in this cell: " + std::to_string(left), width));
            break;
        }
        const int i = here[static_cast<std::size_t>(k)];
        screen.print(fitted(report::objectLine(table(), i, table().numberInKind(i)), width));
    }
}

void MapRun::drawHelp() {
    const std::vector<std::string> lines = mapHelp();
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    // A frame of one blank round the text, over the map and what lies below it.
    const int width = static_cast<int>(longest) + 4;
    const int height = static_cast<int>(lines.size()) + 2;
    const int left = std::max(1, (layout.mapWidth - width) / 2 + 1);
    const int top =
        std::max(1, std::min((layout.mapHeight - height) / 2 + 1, layout.statusRow - height));
    screen.setColours(console::BLACK, console::WHITE);
    for (int r = 0; r < height; ++r) {
        std::string text(static_cast<std::size_t>(width), ' ');
        if (r > 0 && r <= static_cast<int>(lines.size()))
            text.replace(2, lines[static_cast<std::size_t>(r - 1)].size(),
                         lines[static_cast<std::size_t>(r - 1)]);
        screen.locate(top + r, left);
        screen.print(fitted(text, static_cast<std::size_t>(layout.columns - left)));
    }
    screen.setColours(console::WHITE, console::BLACK);
}

void MapRun::draw() {
    fitWindow();
    screen.resetWindow();
    screen.setColours(console::WHITE, console::BLACK);
    screen.clearRows(1, screen.rows());
    if (!previewing()) {
        previewFor.reset();
        previewObjects.clear();
    } else if (Edit now = edit(); previewFor != now) {
        previewObjects = move::trialMove(session.scenery, session.move);
        previewFor = std::move(now);
    }
    std::vector<console::Cell> cells = drawMap(table(), view, cursor, previewObjects);
    drawGridValues(cells, view);
    for (int r = 0; r < view.height; ++r)
        for (int c = 0; c < view.width; ++c) {
            const console::Cell& cell = cells[cellIndex(view, r, c)];
            if (cell != console::Cell{}) screen.putCell(layout.mapTop + r, 1 + c, cell);
        }
    const std::vector<LegendLine> legend = mapLegend(table(), layout.mapWidth);
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const int row = layout.legendRow + static_cast<int>(i);
        screen.locate(row, 1);
        screen.print(fitted(legend[i].text, static_cast<std::size_t>(layout.mapWidth)));
        for (const auto& [column, kind] : legend[i].glyphs)
            if (column < layout.mapWidth) screen.putCell(row, 1 + column, kindCell(kind, false));
    }
    drawPanel();
    std::string status = message;
    if (status.empty()) {
        status = mapStatusText({cursor, view.unitsPerCell, table().taggedCount(),
                                session.move.northCorrection, session.move.eastCorrection, step,
                                previewing()});
        if (firstCorner) status += "  r at the other corner, Esc cancels";
    }
    showStatusBand(status);
    if (helpShown) drawHelp();
    if (const std::optional<MapCell> cell = cellOf(view, cursor.north, cursor.east))
        screen.locate(layout.mapTop + cell->row, 1 + cell->column);
}

std::string MapRun::typedKey(const std::function<void()>& prompt) {
    for (;;) {
        std::string key = console::waitKey(console);
        if (key == console::KEY_RESIZE) {
            draw();
            prompt();
        } else if (!console::mouseEvent(key)) {
            return key;
        }
    }
}

std::optional<std::string> MapRun::ask(const std::string& prompt) {
    std::string line;
    const auto showPrompt = [&] {
        showStatusBand({});
        screen.locate(layout.promptRow, 1);
        screen.print(fitted(prompt + line, static_cast<std::size_t>(layout.columns - 1)));
    };
    for (;;) {
        showPrompt();
        const std::string key = typedKey(showPrompt);
        if (key == console::KEY_ESC) return std::nullopt;
        if (key == console::KEY_ENTER) return line;
        if (key == console::KEY_BACKSPACE) {
            if (!line.empty()) line.pop_back();
        } else if (key.size() == 1 && key[0] >= ' ' && key[0] < 127) {
            if (prompt.size() + line.size() + 1 < static_cast<std::size_t>(layout.columns))
                line += key;
            else
                console::bell(console);
        }
    }
}

void MapRun::goToPosition() {
    double point[2] = {cursor.north, cursor.east};
    const char* prompts[2] = {"North? ", "East? "};
    for (int k = 0; k < 2; ++k) {
        const std::optional<std::string> line = ask(prompts[k]);
        if (!line || line->find_first_not_of(' ') == std::string::npos) return;
        const PositionReading reading = readGridPosition(*line);
        if (!reading.value) {
            message = reading.problem;
            return;
        }
        point[k] = *reading.value;
    }
    centreOn(point[0], point[1]);
}

void MapRun::goToObject() {
    const std::optional<std::string> line = ask("Object (K:N)? ");
    if (!line || line->find_first_not_of(' ') == std::string::npos) return;
    const std::optional<move::ObjectChoice> choice = move::objectChoice(*line);
    if (!choice) {
        message = "'" + *line + "' is not an object: give its kind (1 to 9) and number, as 9:2";
        return;
    }
    if (const int count = table().countOf(choice->kind); choice->number > count) {
        message = "No object " + choice->text + ": kind " + std::to_string(choice->kind) + " (" +
                  std::string(scenery::kindName[static_cast<std::size_t>(choice->kind)]) +
                  ") has " +
                  (count == 0   ? std::string("no objects")
                   : count == 1 ? std::string("1 object")
                                : std::to_string(count) + " objects") +
                  " in this file";
        return;
    }
    const int i = table().firstIndex(choice->kind) + choice->number - 1;
    if (!scenery::hasPosition(choice->kind)) {
        message = "Object " + choice->text + " is a " +
                  std::string(scenery::kindName[static_cast<std::size_t>(choice->kind)]) +
                  ", which has no place on the map";
        return;
    }
    current = i;
    centreOn(table().entry(i).north, table().entry(i).east);
}

void MapRun::readCorrections() {
    change([&] {
        for (std::int32_t* correction :
             {&session.move.northCorrection, &session.move.eastCorrection}) {
            showStatusBand({});
            screen.locate(layout.promptRow, 1);
            screen.print(correction == &session.move.northCorrection ? "North correction? "
                                                                     : "East correction? ");
            // An empty line keeps the value; a text is read as --north and --east
            // read it, and one that is not one number is refused, the value kept.
            const std::string line = console::readLine(console);
            if (line.empty()) continue;
            const scenery::CorrectionReading reading = scenery::readCorrection(line);
            if (!reading.value) {
                message = reading.problem;
                return;
            }
            *correction = *reading.value;
        }
    });
}

void MapRun::write() {
    if (session.scenery.file.readOnly()) {
        message = session::readOnlyMessage(session.scenery.file);
        return;
    }
    // Nothing is written before the first w: then the backup and the report's
    // start. A file read again after a change gets a backup of its own before its
    // first write, and its log goes on in the same report file.
    if (!filesBegun) {
        session::beginSessionFiles(session);
        filesBegun = true;
    } else if (backupDue) {
        session::backUpOrEnd(session);
    }
    // The table build's progress is not shown on the map: it goes on a screen of
    // its own that nobody sees.
    console::Screen unseen;
    const session::WrittenMove move =
        session::writeMoveAndRebuild(session, move::reportLog(session.reportFile), unseen);
    // A move that stopped because the file changed says why on the status line.
    if (move.end != session::MoveEnd::moved) message = move.message;
    backupDue = move.end == session::MoveEnd::readAgain;
    previewFor.reset();
    if (backupDue) fitToFile();
    table().clearTags();
    // The written move cannot be undone; the tags before it are gone with it.
    undo.clear();
    redo.clear();
}

bool MapRun::confirmQuit() {
    if (!previewing()) return true;
    const auto question = [&] {
        showStatusBand({});
        screen.locate(layout.promptRow, 1);
        screen.print(QUIT_QUESTION);
    };
    question();
    const std::string answer = typedKey(question);
    return answer == "Y" || answer == "y";
}

// A click (the first button pressed and released in one cell) puts the cursor
// on the cell; a drag (released in another cell) tags the rectangle between the
// two cells, as r on the one and r on the other would. The wheel zooms.
void MapRun::mouse(const console::MouseEvent& event) {
    const std::optional<MapCell> cell = mapCellAt(event.row, event.column);
    const int button = event.button & ~MOUSE_MODIFIERS;
    if (button == MOUSE_WHEEL_UP || button == MOUSE_WHEEL_DOWN) {
        if (event.press && cell) zoomAt(*cell, button == MOUSE_WHEEL_UP ? 0.5 : 2);
        return;
    }
    if (button != MOUSE_FIRST_BUTTON) return;  // other buttons, and moves with one held
    if (event.press) {
        pressed.reset();
        if (cell) pressed = cellCentre(view, *cell);
        return;
    }
    const std::optional<move::Corner> from = pressed;
    pressed.reset();
    if (!from || !cell) return;
    const move::Corner to = cellCentre(view, *cell);
    if (cellOf(view, from->north, from->east) == cell) {
        moveCursor(to.north, to.east);
        return;
    }
    const move::Rectangle box = move::orderedRectangle(*from, to);
    change([&] { move::tagInRectangle(table(), box); });
}

// r at one corner of a rectangle, then at the other: the rectangle is tagged.
void MapRun::rectangleCorner() {
    if (!firstCorner) {
        firstCorner = cursor;
        return;
    }
    const move::Rectangle box = move::orderedRectangle(*firstCorner, cursor);
    change([&] { move::tagInRectangle(table(), box); });
    firstCorner.reset();
}

// k: every object of the kind typed next is tagged.
void MapRun::tagAskedKind() {
    message = "Kind to tag (1 to 9)?";
    draw();
    const int kind = menu::digitKind(typedKey([] {}));
    message.clear();
    if (kind > 0) change([&] { table().tagKind(kind); });
}

void MapRun::undoEdit() {
    if (undo.empty()) return;
    redo.push_back(edit());
    restore(undo.back());
    undo.pop_back();
}

void MapRun::redoEdit() {
    if (redo.empty()) return;
    undo.push_back(edit());
    restore(redo.back());
    redo.pop_back();
}

// What a key does on the map.
struct MapKeyAction {
    std::string key;
    void (*action)(MapRun& run);
};

// The keys of the map and their actions; a key not here does nothing.
const std::vector<MapKeyAction>& mapKeyActions() {
    using R = MapRun;
    static const std::vector<MapKeyAction> actions = {
        {console::KEY_UP,
         [](R& r) { r.moveCursor(r.cursor.north + r.view.unitsPerCell, r.cursor.east); }},
        {console::KEY_DOWN,
         [](R& r) { r.moveCursor(r.cursor.north - r.view.unitsPerCell, r.cursor.east); }},
        {console::KEY_RIGHT,
         [](R& r) { r.moveCursor(r.cursor.north, r.cursor.east + r.view.unitsPerCell); }},
        {console::KEY_LEFT,
         [](R& r) { r.moveCursor(r.cursor.north, r.cursor.east - r.view.unitsPerCell); }},
        {console::KEY_SHIFT_UP, [](R& r) { r.nudge(r.session.move.northCorrection, 1); }},
        {console::KEY_SHIFT_DOWN, [](R& r) { r.nudge(r.session.move.northCorrection, -1); }},
        {console::KEY_SHIFT_RIGHT, [](R& r) { r.nudge(r.session.move.eastCorrection, 1); }},
        {console::KEY_SHIFT_LEFT, [](R& r) { r.nudge(r.session.move.eastCorrection, -1); }},
        {"+", [](R& r) { r.zoom(0.5); }},
        {"-", [](R& r) { r.zoom(2); }},
        {"0",
         [](R& r) {
             r.view = panTo(fitView(r.table(), r.view.width, r.view.height), r.cursor.north,
                            r.cursor.east);
         }},
        {console::KEY_TAB, [](R& r) { r.stepObject(1); }},
        {console::KEY_BACK_TAB, [](R& r) { r.stepObject(-1); }},
        {" ", [](R& r) { r.tagCursorCell(); }},
        {"r", [](R& r) { r.rectangleCorner(); }},
        {"k", [](R& r) { r.tagAskedKind(); }},
        {"c", [](R& r) { r.change([&] { r.table().clearTags(); }); }},
        {"m", [](R& r) { r.readCorrections(); }},
        {"g", [](R& r) { r.goToPosition(); }},
        {"/", [](R& r) { r.goToObject(); }},
        {"?", [](R& r) { r.helpShown = true; }},
        {"[", [](R& r) { r.step = std::max(r.step / 2, MIN_UNITS_PER_CELL); }},
        {"]", [](R& r) { r.step = std::min(r.step * 2, MAX_UNITS_PER_CELL); }},
        {"u", [](R& r) { r.undoEdit(); }},
        {KEY_REDO, [](R& r) { r.redoEdit(); }},
        {"w", [](R& r) { r.write(); }},
        {"q", [](R& r) { r.quit = r.confirmQuit(); }},
        {console::KEY_ESC, [](R& r) { r.quit = r.confirmQuit(); }},
    };
    return actions;
}

void MapRun::handle(const std::string& key) {
    if (helpShown) {
        // The key that takes the help away does nothing else.
        helpShown = false;
        return;
    }
    if (const std::optional<console::MouseEvent> event = console::mouseEvent(key)) {
        mouse(*event);
        return;
    }
    // Esc while a rectangle is begun cancels it, and only that.
    if (key == console::KEY_ESC && firstCorner) {
        firstCorner.reset();
        return;
    }
    for (const MapKeyAction& entry : mapKeyActions())
        if (entry.key == key) return entry.action(*this);
}

}  // namespace

void mapLoop(session::Session& session, console::Console console) {
    const WindowFollowing windowFollowing(console.device);
    const MouseReporting mouseReporting(console.device);
    MapRun run(session, console);
    run.fitWindow();
    run.view = fitView(session.scenery.table, run.layout.mapWidth, run.layout.mapHeight);
    run.cursor = {run.view.north, run.view.east};
    // The cursor starts on the first object of the table that has a place.
    run.stepObject(1);
    while (!run.quit) {
        run.draw();
        const std::string key = console::waitKey(console);
        // A change of the window's size is no key: what the map shows stays.
        if (key == console::KEY_RESIZE) continue;
        run.message.clear();
        run.handle(key);
    }
}

console::Screen mapScreen(const console::Backend& device) {
    const console::WindowSize window = device.windowSize();
    return console::Screen(std::max(window.rows, MAP_LEAST_ROWS),
                           std::max(window.columns, MAP_LEAST_COLUMNS));
}

}  // namespace map
