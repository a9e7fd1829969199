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
// The session start from the typed name on: baseName, the backup copy, the scenery
// file opened, its header read, the report file begun and the object table built.
// startSession() is the banner and the prompt followed by this; the subcommands
// call it with the name given on the command line.
void openSession(std::string_view typedName);
// The system's name of a session file: baseName + extension (PC text), an existing
// file whose name differs only in case taken as it is.
std::string sessionFileName(std::string_view extension);
// Reads the header of the open scenery file: fileLength and the SectionTable.
void readHeader();
// Menu choice 1 answered "Y": the two report lines and the report of all objects
// into the report file, with the message on the screen.
void reportToFile();
[[noreturn]] void runMainMenu();
// Returns "1" to "4"; for "5" it ends the program itself.
std::string showMainMenu();
void listObjectsByKind();
void listKind(int kind);

// Program start: the session and the main menu (never returns; the program ends
// through console::ProgramEnd).
[[noreturn]] void runProgram();

}  // namespace session
