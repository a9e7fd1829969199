#pragma once
// File names: the system's name of a PC text name, a name matched ignoring case,
// and whether something is there or two names lead to one file.
#include <string>
#include <string_view>

namespace platform {

// File names are formed in upper case by the program, but Linux names are
// case-sensitive: when the exact name does not exist, an existing file whose
// name matches it ignoring case, component by component, is used. A name that
// matches nothing comes back as given (new files get the name as formed).
std::string resolveFileName(const std::string& name);

// Whether something is there under the name (a link counts even when broken).
bool fileExists(const std::string& name);

// Whether two names lead to one file once links are followed: the same device and
// file number for files that are there, the same folder entry for a name with
// nothing behind it yet (a broken link leads to the entry its target would get),
// so that a file that one name is about to create is seen behind the other.
bool sameFile(const std::string& a, const std::string& b);

// Turns PC character-set text (as typed on the console) into the system's UTF-8 name.
std::string systemName(std::string_view pcText);

}  // namespace platform
