#pragma once
// Whole files replaced safely: written or copied under a temporary name in the
// target's folder and renamed into place, and the list of the temporary files
// not yet renamed or removed, which every way out of the program removes.
#include <string>
#include <string_view>

namespace platform {

// Copies a file byte for byte; the copy is written under a temporary name in the
// target's folder and renamed into place, so an interrupted copy never replaces a
// good one. The copy gets the source's permissions. A source that is not a regular
// file is not copied. Returns false when it failed
// (the target is then left as it was), with the system's reason in error when
// one is given.
// The copy is forced to the disk before it is renamed into place; with keptOpen
// it is renamed into place at once and stays open, *keptOpen its descriptor, for
// the caller to force it to the disk when something comes to rely on it
// (BinaryFile::syncBeforeWriting).
bool copyFile(const std::string& from, const std::string& to, std::string* error = nullptr,
              int* keptOpen = nullptr);

// The temporary files a whole-file write or a copy has made and not yet renamed
// into place or removed, kept where a signal handler can reach them: every way
// out of the program removes them (removeTemporaryFiles() is safe to call from a
// signal handler). note/forget are for the writers, and for tests.
void noteTemporaryFile(const char* name) noexcept;
void forgetTemporaryFile(const char* name) noexcept;
void removeTemporaryFiles() noexcept;

// Writes bytes as the whole content of the file name: under a temporary name in
// the target's folder, forced to the disk and renamed into place when complete, so
// a failed write never leaves a half-written file. A new file gets the permissions
// the user's umask gives; a file that is replaced keeps its own. Returns false with
// the system's reason in error.
bool writeWholeFile(const std::string& name, std::string_view bytes, std::string& error);
// Writes bytes as the content of what the name leads to, as a shell's redirection
// does: a regular file (or a new name) is written whole as writeWholeFile()
// writes it; a symbolic link, a device or a pipe is written through, never
// replaced (a link to a regular file empties and rewrites that file, which keeps
// its permissions). A file that the user may not open for writing is refused as
// the redirection refuses it, even where the folder would let it be replaced.
// Returns false with the system's reason in error.
bool writeThrough(const std::string& name, std::string_view bytes, std::string& error);

}  // namespace platform
