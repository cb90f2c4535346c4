// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a whole file safely: bytes go to a temporary file in the target's folder, which is
// renamed over the target only when complete. A failed write leaves any earlier file intact.
//
// Only regular files are written: a folder, FIFO, device or socket at the path is refused, a
// symbolic link is followed (its target is written, the link stays), an existing target keeps
// its permissions, and a target its permission bits do not let this user write (a read-only
// file, another user's file) is refused, by root too, and so is a folder whose bits do not
// let this user write in it. A path through the system's process table (/proc/…/fd/N,
// /dev/fd/N, /dev/stdout) is refused: it names an open file, not a file reached by name, and a
// rename there would replace whatever that file is. Replacing a file with several hard links
// gives a new file under this name; the other names keep the earlier content (reported).
//
// Temporary files are named ".kv-save-XXXXXX" and locked with flock() for their whole life.
// Every save first removes the folder's temporary files of this naming that no process holds
// locked (killed saves), whatever their age: the lock, not the age, says a save is running.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv {

class WriteError : public std::runtime_error {
public:
    enum class Kind { FolderMissing, Other };
    WriteError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// What a save did beyond writing: how many other hard links of the replaced file now name
// the earlier content (0 for a new file or a file with one name).
struct SaveReport {
    unsigned long otherLinks = 0;
};

SaveReport saveFile(const std::string& path, std::string_view bytes);

// The same safe save for a writer that needs a file name (a library that opens and writes the
// file itself): `fill` writes the whole file under the temporary name it is given.
SaveReport saveFileThrough(const std::string& path, const std::function<void(const std::string&)>& fill);

// The bytes `fill` writes into a temporary file of the system's temporary folder (TMPDIR or
// the system's default), which is then removed; for writers that need a file name when the
// bytes go elsewhere (standard output). A folder that is missing or not a folder is a
// WriteError naming it.
std::string bytesThroughTemporaryFile(const std::function<void(const std::string&)>& fill);

// Removes this user's temporary files of killed saves (".kv-save-*" that no process holds) from
// a folder; saves do it themselves before writing there.
void clearStaleTemporaryFiles(const std::string& folder);

}  // namespace kv
