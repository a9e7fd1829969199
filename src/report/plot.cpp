// The SVG picture of a scenery: a square view of grid units fitted to the objects
// with a margin (one grid unit north is as long as one grid unit east), axis ticks
// and grid lines at round numbers of grid units, a marker per object with a
// position, and a legend with the count of every kind.
#include "report/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "scenery/layout.h"

namespace report {

namespace {

constexpr double WIDTH = 980;
constexpr double HEIGHT = 720;
constexpr double PLOT_LEFT = 80;  // the square plot area
constexpr double PLOT_TOP = 60;
constexpr double PLOT_SIZE = 600;
constexpr double LEGEND_LEFT = 720;
constexpr double MARKER_SIZE = 5;
constexpr double MARGIN = 0.05;       // of the objects' extent, on every side
constexpr double SMALLEST_SPAN = 10;  // grid units shown at least (one object, or none)
constexpr double EMPTY_CENTRE = scenery::GRID_ORIGIN;
constexpr int TICKS_WANTED = 8;

struct KindStyle {
    const char* colour;
    const char* shape;
};
// Kinds 1..9; the mountain (7) has no position and no marker.
constexpr KindStyle STYLE[10] = {
    {"#000000", ""},         {"#1f77b4", "circle"},  {"#2ca02c", "square"},
    {"#17becf", "triangle"}, {"#8c564b", "diamond"}, {"#9467bd", "triangle-down"},
    {"#444444", "bar"},      {"#7f7f7f", ""},        {"#ff7f0e", "hexagon"},
    {"#d62728", "star"},
};

}  // namespace

const char* kindColour(int kind) {
    return STYLE[kind >= 1 && kind <= scenery::KIND_COUNT ? kind : 0].colour;
}

namespace {

std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Text for XML content and attribute values; control characters XML cannot hold
// become '?'.
std::string xmlText(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
                    escaped += '?';
                else
                    escaped += c;
        }
    }
    return escaped;
}

// The outline of a kind's marker centred on x, y.
std::string shapePath(int kind, double x, double y, double r) {
    const std::string_view shape = STYLE[kind].shape;
    std::string d;
    const auto point = [&](bool first, double px, double py) {
        d += (first ? "M" : " L") + number(px) + "," + number(py);
    };
    const auto polygon = [&](int corners, double radius, double turn, double innerRadius) {
        const int points = innerRadius > 0 ? 2 * corners : corners;
        for (int i = 0; i < points; ++i) {
            const double angle = turn + i * 2 * M_PI / points;
            const double rr = innerRadius > 0 && i % 2 ? innerRadius : radius;
            point(i == 0, x + rr * std::sin(angle), y - rr * std::cos(angle));
        }
    };
    if (shape == "circle") {
        d.append("M").append(number(x - r)).append(",").append(number(y));
        d.append(" a").append(number(r)).append(",").append(number(r)).append(" 0 1,0 ");
        d.append(number(2 * r)).append(",0 a").append(number(r)).append(",").append(number(r));
        d.append(" 0 1,0 ").append(number(-2 * r)).append(",0");
    } else if (shape == "square") {
        polygon(4, r * 1.25, M_PI / 4, 0);
    } else if (shape == "triangle") {
        polygon(3, r * 1.35, 0, 0);
    } else if (shape == "triangle-down") {
        polygon(3, r * 1.35, M_PI, 0);
    } else if (shape == "diamond") {
        polygon(4, r * 1.3, 0, 0);
    } else if (shape == "bar") {
        point(true, x - 1.7 * r, y - 0.6 * r);
        point(false, x + 1.7 * r, y - 0.6 * r);
        point(false, x + 1.7 * r, y + 0.6 * r);
        point(false, x - 1.7 * r, y + 0.6 * r);
    } else if (shape == "hexagon") {
        polygon(6, r * 1.15, M_PI / 6, 0);
    } else {
        polygon(5, r * 1.45, 0, r * 0.6);
    }
    return d + " Z";
}

enum class Fill { solid, hollow, emphasised };

std::string markerElement(const char* classes, int kind, double x, double y, Fill fill,
                          const std::string& label) {
    const std::string colour = STYLE[kind].colour;
    std::string attributes;
    switch (fill) {
        case Fill::solid:
            attributes = " fill=\"" + colour + "\" fill-opacity=\"0.85\" stroke=\"" + colour + "\"";
            break;
        case Fill::hollow:
            attributes = " fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"";
            break;
        case Fill::emphasised:
            attributes = " fill=\"" + colour + "\" stroke=\"#000000\" stroke-width=\"0.8\"";
            break;
    }
    std::string element = std::string("<path class=\"") + classes + " kind-" +
                          std::to_string(kind) + "\" d=\"" + shapePath(kind, x, y, MARKER_SIZE) +
                          "\"" + attributes;
    if (label.empty()) return element + "/>\n";
    return element + "><title>" + xmlText(label) + "</title></path>\n";
}

// A round step (1, 2 or 5 times a power of ten) near span / TICKS_WANTED.
double tickStep(double span) {
    const double raw = span / TICKS_WANTED;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double scaled = raw / power;
    const double factor = scaled < 1.5 ? 1 : scaled < 3.5 ? 2 : scaled < 7.5 ? 5 : 10;
    return factor * power;
}

std::string tickLabel(double value, double step) {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    if (std::fabs(value) < step * 1e-6) value = 0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The square of grid units the plot area shows, fitted to every place drawn (old
// and new) with a margin, and the plot coordinates of a grid position.
struct Frame {
    double side = 0;  // grid units across, and up
    double east0 = 0;
    double north0 = 0;

    double x(double east) const { return PLOT_LEFT + (east - east0) / side * PLOT_SIZE; }
    double y(double north) const {
        return PLOT_TOP + PLOT_SIZE - (north - north0) / side * PLOT_SIZE;
    }
};

Frame fittedFrame(const PlotPicture& picture) {
    double minEast = 0, maxEast = 0, minNorth = 0, maxNorth = 0;
    bool any = false;
    const auto include = [&](double north, double east) {
        if (!any) {
            minEast = maxEast = east;
            minNorth = maxNorth = north;
            any = true;
        }
        minEast = std::min(minEast, east);
        maxEast = std::max(maxEast, east);
        minNorth = std::min(minNorth, north);
        maxNorth = std::max(maxNorth, north);
    };
    for (const PlotObject& o : picture.objects) {
        include(o.north, o.east);
        if (o.moved) include(o.newNorth, o.newEast);
    }
    if (!any) include(EMPTY_CENTRE, EMPTY_CENTRE);
    const double span = std::max({maxEast - minEast, maxNorth - minNorth, SMALLEST_SPAN});
    Frame frame;
    frame.side = span * (1 + 2 * MARGIN);
    frame.east0 = (minEast + maxEast) / 2 - frame.side / 2;
    frame.north0 = (minNorth + maxNorth) / 2 - frame.side / 2;
    return frame;
}

// The document's start: the XML declaration, the svg element, the title, the
// arrowhead, the white background and the title and subtitle texts.
std::string documentStart(const PlotPicture& picture) {
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(WIDTH) + "\" height=\"" +
           number(HEIGHT) + "\" viewBox=\"0 0 " + number(WIDTH) + " " + number(HEIGHT) +
           "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<title>" + xmlText(picture.title) + "</title>\n";
    svg +=
        "<defs><marker id=\"arrowhead\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" "
        "markerWidth=\"7\" markerHeight=\"7\" orient=\"auto\">"
        "<path d=\"M0,0 L10,5 L0,10 Z\" fill=\"#000000\"/></marker></defs>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + number(PLOT_LEFT) + "\" y=\"28\" font-size=\"16\" font-weight=\"bold\">" +
           xmlText(picture.title) + "</text>\n";
    if (!picture.subtitle.empty())
        svg += "<text x=\"" + number(PLOT_LEFT) + "\" y=\"46\">" + xmlText(picture.subtitle) +
               "</text>\n";
    return svg;
}

// Grid lines, ticks and their labels in grid units, the plot area's border and
// the names of the axes.
std::string axes(const Frame& frame) {
    const double step = tickStep(frame.side);
    std::string svg = "<g class=\"axes\" stroke=\"#dddddd\" stroke-width=\"1\">\n";
    std::string labels;
    // Tick values counted in whole steps, so that no rounding error piles up.
    const auto ticks = [&](double from) {
        std::vector<double> values;
        const double first = std::ceil(from / step);
        for (int i = 0;; ++i) {
            const double t = (first + i) * step;
            if (t > from + frame.side + step * 1e-9) break;
            values.push_back(t);
        }
        return values;
    };
    for (double t : ticks(frame.east0)) {
        const std::string at = number(frame.x(t));
        svg.append("<line x1=\"").append(at).append("\" y1=\"").append(number(PLOT_TOP));
        svg.append("\" x2=\"").append(at).append("\" y2=\"");
        svg.append(number(PLOT_TOP + PLOT_SIZE + 5)).append("\"/>\n");
        labels += "<text class=\"tick\" x=\"" + at + "\" y=\"" + number(PLOT_TOP + PLOT_SIZE + 18) +
                  "\" text-anchor=\"middle\">" + tickLabel(t, step) + "</text>\n";
    }
    for (double t : ticks(frame.north0)) {
        const std::string at = number(frame.y(t));
        svg.append("<line x1=\"").append(number(PLOT_LEFT - 5)).append("\" y1=\"").append(at);
        svg.append("\" x2=\"").append(number(PLOT_LEFT + PLOT_SIZE)).append("\" y2=\"");
        svg.append(at).append("\"/>\n");
        labels += "<text class=\"tick\" x=\"" + number(PLOT_LEFT - 8) + "\" y=\"" +
                  number(frame.y(t) + 4) + "\" text-anchor=\"end\">" + tickLabel(t, step) +
                  "</text>\n";
    }
    svg += "</g>\n" + labels;
    svg += "<rect x=\"" + number(PLOT_LEFT) + "\" y=\"" + number(PLOT_TOP) + "\" width=\"" +
           number(PLOT_SIZE) + "\" height=\"" + number(PLOT_SIZE) +
           "\" fill=\"none\" stroke=\"#000000\"/>\n";
    svg += "<text x=\"" + number(PLOT_LEFT + PLOT_SIZE / 2) + "\" y=\"" +
           number(PLOT_TOP + PLOT_SIZE + 40) +
           "\" text-anchor=\"middle\">east (grid units)</text>\n";
    svg += "<text transform=\"translate(22," + number(PLOT_TOP + PLOT_SIZE / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">north (grid units)</text>\n";
    return svg;
}

// The arrow of a move from its old place to its new one, running from edge to edge
// of the two markers, so that its head stays visible.
std::string moveArrow(double x1, double y1, double x2, double y2) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double cut = length > 4 * MARKER_SIZE ? 1.6 * MARKER_SIZE / length : 0;
    return "<line class=\"arrow\" x1=\"" + number(x1 + (x2 - x1) * cut) + "\" y1=\"" +
           number(y1 + (y2 - y1) * cut) + "\" x2=\"" + number(x2 - (x2 - x1) * cut) + "\" y2=\"" +
           number(y2 - (y2 - y1) * cut) +
           "\" stroke=\"#000000\" stroke-width=\"1\" marker-end=\"url(#arrowhead)\"/>\n";
}

// The objects: those that stay, then the moves on top of them.
std::string objectMarkers(const PlotPicture& picture, const Frame& frame) {
    std::string svg = "<g class=\"objects\">\n";
    for (const PlotObject& o : picture.objects)
        if (!o.moved)
            svg += markerElement("marker", o.kind, frame.x(o.east), frame.y(o.north), Fill::solid,
                                 o.label);
    for (const PlotObject& o : picture.objects) {
        if (!o.moved) continue;
        const double x1 = frame.x(o.east), y1 = frame.y(o.north);
        svg += markerElement("marker old", o.kind, x1, y1, Fill::hollow, o.label + " (old place)");
        svg += moveArrow(x1, y1, frame.x(o.newEast), frame.y(o.newNorth));
    }
    for (const PlotObject& o : picture.objects)
        if (o.moved)
            svg += markerElement("marker new", o.kind, frame.x(o.newEast), frame.y(o.newNorth),
                                 Fill::emphasised, o.label + " (new place)");
    return svg + "</g>\n";
}

// What the markers of a move mean, below the kinds of the legend from row on.
std::string moveLegend(double row) {
    const int sample = scenery::BUILDING;
    std::string svg;
    row += 36;
    svg += markerElement("legend-marker", sample, LEGEND_LEFT + 8, row - 4, Fill::hollow, "");
    svg += "<text x=\"" + number(LEGEND_LEFT + 24) + "\" y=\"" + number(row) +
           "\">old place (hollow)</text>\n";
    row += 24;
    svg += markerElement("legend-marker", sample, LEGEND_LEFT + 8, row - 4, Fill::emphasised, "");
    svg += "<text x=\"" + number(LEGEND_LEFT + 24) + "\" y=\"" + number(row) +
           "\">new place (filled)</text>\n";
    row += 24;
    svg += "<line x1=\"" + number(LEGEND_LEFT - 4) + "\" y1=\"" + number(row - 4) + "\" x2=\"" +
           number(LEGEND_LEFT + 18) + "\" y2=\"" + number(row - 4) +
           "\" stroke=\"#000000\" marker-end=\"url(#arrowhead)\"/>\n";
    svg +=
        "<text x=\"" + number(LEGEND_LEFT + 24) + "\" y=\"" + number(row) + "\">the move</text>\n";
    return svg;
}

// The legend: every kind with its count; mountains have no place to be drawn.
std::string legend(const PlotPicture& picture) {
    int total = 0;
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) total += picture.countOf(kind);
    double row = PLOT_TOP + 10;
    std::string svg = "<g class=\"legend\">\n";
    svg += "<text x=\"" + number(LEGEND_LEFT) + "\" y=\"" + number(row) +
           "\" font-weight=\"bold\">objects: " + std::to_string(total) + "</text>\n";
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
        row += 24;
        const bool drawn = STYLE[kind].shape[0] != '\0';
        if (drawn)
            svg += markerElement("legend-marker", kind, LEGEND_LEFT + 8, row - 4, Fill::solid, "");
        std::string name(scenery::kindName[static_cast<std::size_t>(kind)]);
        svg += "<text class=\"legend-kind\" x=\"" + number(LEGEND_LEFT + 24) + "\" y=\"" +
               number(row) + "\">" + std::to_string(kind) + " " + name + "</text>\n";
        svg += "<text class=\"legend-count\" x=\"" + number(LEGEND_LEFT + 200) + "\" y=\"" +
               number(row) + "\" text-anchor=\"end\">" + std::to_string(picture.countOf(kind)) +
               "</text>\n";
        if (!drawn) {
            svg += "<text x=\"" + number(LEGEND_LEFT + 24) + "\" y=\"" + number(row + 14) +
                   "\" font-size=\"10\" fill=\"#666666\">no position, not drawn</text>\n";
            row += 12;
        }
    }
    if (picture.showMove) svg += moveLegend(row);
    return svg + "</g>\n";
}

}  // namespace

std::string plotSvg(const PlotPicture& picture) {
    const Frame frame = fittedFrame(picture);
    return documentStart(picture) + axes(frame) + objectMarkers(picture, frame) + legend(picture) +
           "</svg>\n";
}

}  // namespace report
