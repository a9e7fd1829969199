#pragma once
// The session: start-up, the input file and its report file, the main menu and
// the listing of the objects by kind.
#include <cstdint>
#include <string>
#include <string_view>

namespace session {

// The base name typed at the start-up prompt, letters a to z made capitals.
inline std::string baseName;
inline std::int32_t fileLength = 0;

inline constexpr std::string_view BANNER = "FS4 .SC1 Scenshift v 1.0 by Tolmark";
inline constexpr std::string_view BANNER_DATE = "    [Feb.'91]";

// The text with the letters a to z made capitals; every other byte stays.
std::string toCapitals(std::string_view text);

void startSession();
[[noreturn]] void runMainMenu();
// Returns "1" to "4"; for "5" it ends the program itself.
std::string showMainMenu();
void listObjectsByKind();
void listKind(int kind);

// Program start: the session and the main menu (never returns; the program ends
// through console::ProgramEnd).
[[noreturn]] void runProgram();

}  // namespace session
