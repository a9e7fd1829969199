// The terminal's description read from terminfo, name by name from one table.
#include "terminal/capabilities.h"

#include <cstring>
#include <variant>

// Last: the terminfo header defines macros (lines, columns, ...) that clash with
// ordinary names.
#include <term.h>

namespace terminal {

namespace {

// A terminal's padding ("$<5>") is for terminals on slow serial lines; the delay
// itself is not sent, so neither is its notation.
std::string withoutPadding(const char* text) {
    std::string result;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close) {
                p = close;
                continue;
            }
        }
        result += *p;
    }
    return result;
}

// One capability of the table: its terminfo name and the field it goes in, whose
// type says its kind (a string, a flag or a number).
using Field = std::variant<std::string Capabilities::*, bool Capabilities::*, int Capabilities::*>;
struct Entry {
    const char* name;
    Field field;
};

using C = Capabilities;
const Entry TABLE[] = {
    {"cup", &C::cup},     {"hpa", &C::hpa},      {"vpa", &C::vpa},     {"cr", &C::cr},
    {"cuu1", &C::cuu1},   {"cuu", &C::cuu},      {"cud1", &C::cud1},   {"cud", &C::cud},
    {"cuf1", &C::cuf1},   {"cuf", &C::cuf},      {"cub1", &C::cub1},   {"cub", &C::cub},
    {"csr", &C::csr},     {"ind", &C::ind},      {"indn", &C::indn},   {"ri", &C::ri},
    {"rin", &C::rin},     {"il1", &C::il1},      {"il", &C::il},       {"dl1", &C::dl1},
    {"dl", &C::dl},       {"el", &C::el},        {"ech", &C::ech},     {"ich1", &C::ich1},
    {"ich", &C::ich},     {"clear", &C::clear},  {"sgr0", &C::sgr0},   {"setaf", &C::setaf},
    {"setab", &C::setab}, {"setf", &C::setf},    {"setb", &C::setb},   {"bold", &C::bold},
    {"rev", &C::rev},     {"smul", &C::smul},    {"dim", &C::dim},     {"smcup", &C::smcup},
    {"rmcup", &C::rmcup}, {"rmkx", &C::rmkx},    {"bel", &C::bel},     {"op", &C::op},
    {"cnorm", &C::cnorm}, {"kmous", &C::kmous},  {"RGB", &C::rgbText}, {"dch1", &C::dch1},
    {"dch", &C::dch},     {"bce", &C::bce},      {"am", &C::am},       {"xenl", &C::xenl},
    {"RGB", &C::rgbFlag}, {"lines", &C::height}, {"cols", &C::width},  {"colors", &C::colors},
    {"pairs", &C::pairs}, {"RGB", &C::rgbBits},  {"sc", &C::sc},       {"rc", &C::rc},
    {"rmacs", &C::rmacs},
};

void read(const char* name, std::string& text) {
    const char* value = tigetstr(name);
    // terminfo's tigetstr answers (char*)-1 for a name that is not a string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (!value || value == reinterpret_cast<char*>(-1)) return;
    text = withoutPadding(value);
}

void read(const char* name, bool& flag) {
    flag = tigetflag(name) > 0;
}

void read(const char* name, int& number) {
    const int value = tigetnum(name);
    number = value >= 0 ? value : -1;
}

}  // namespace

Capabilities readCapabilities() {
    Capabilities capabilities;
    for (const Entry& entry : TABLE)
        std::visit([&](auto field) { read(entry.name, capabilities.*field); }, entry.field);
    if (capabilities.cr.empty()) capabilities.cr.push_back('\r');
    return capabilities;
}

std::string filled(const std::string& control, int first, int second) {
    if (control.empty()) return {};
    char* text = tiparm(control.c_str(), first, second);
    return text ? withoutPadding(text) : std::string();
}

}  // namespace terminal
