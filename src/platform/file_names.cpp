#include "platform/file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/charset.h"

namespace platform {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool sameIgnoringCase(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

// The entry of folder whose name equals component ignoring case, or "" when none does.
std::string findIgnoringCase(const std::string& folder, const std::string& component) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (sameIgnoringCase(component, entry->d_name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

bool fileExists(const std::string& name) {
    return exists(name);
}

namespace {

// Where a name leads once links are followed: the file there, or, when nothing is
// there, the folder entry that a file written under the name would get.
struct Place {
    bool there = false;
    dev_t device = 0;  // of the file, or of the folder of the entry
    ino_t inode = 0;
    std::string entry;  // the entry's name in its folder, for a name with nothing behind it
    bool operator==(const Place&) const = default;
};

Place placeOf(const std::string& name) {
    std::string path = name;
    struct stat st;
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        if (stat(path.c_str(), &st) == 0) return {true, st.st_dev, st.st_ino, {}};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        // A broken link: on to the name it holds, which is read beside the link.
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
        const std::string link(target.data(), static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        if (link[0] == '/' || slash == std::string::npos) {
            path = link;
        } else {
            path.resize(slash + 1);
            path += link;
        }
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    Place place;
    place.entry = slash == std::string::npos ? path : path.substr(slash + 1);
    if (stat(folder.c_str(), &st) == 0) {
        place.device = st.st_dev;
        place.inode = st.st_ino;
    } else {
        place.entry = path;  // a folder that is not there: the name as it stands
    }
    return place;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    return placeOf(a) == placeOf(b);
}

std::string resolveFileName(const std::string& name) {
    if (name.empty() || exists(name)) return name;
    std::string resolved = name[0] == '/' ? "/" : "";
    std::size_t start = name[0] == '/' ? 1 : 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string component = name.substr(start, end - start);
        std::string candidate = resolved + component;
        if (!component.empty() && !exists(candidate)) {
            std::string match = findIgnoringCase(resolved, component);
            if (match.empty()) return resolved + name.substr(start);  // the rest as given
            candidate = resolved + match;
        }
        resolved = candidate;
        if (end == name.size()) break;
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

std::string systemName(std::string_view pcText) {
    std::string name;
    for (char ch : pcText) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte < 128)
            name += ch;
        else
            name += pcToUtf8(std::string_view(&ch, 1));
    }
    return name;
}

}  // namespace platform
