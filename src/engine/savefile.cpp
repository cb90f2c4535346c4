// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefile.h"

// The POSIX writer; the Windows build takes its own file for the same interface.
#ifndef _WIN32

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

constexpr const char* kTempPrefix = ".kv-save-";
// Names tried when a cleaner removed a just-made temporary file before it was locked.
constexpr int kTempAttempts = 16;
// Links followed before giving up, as the kernel's own limit for path resolution.
constexpr int kMaxLinks = 40;

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

[[noreturn]] void fail(const std::string& path, const std::string& step, int error) {
    throw WriteError(WriteError::Kind::Other, path + ": " + step + ": " + std::strerror(error));
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw WriteError(WriteError::Kind::Other, path + ": " + why);
}

// /proc/…/fd/N and /dev/fd/N name open files of a process, not files in a folder: what a
// rename there replaces is the open file's own name (a shell's "> out.txt"), not the link.
bool inProcessTable(const std::string& path) {
    return path.rfind("/proc/", 0) == 0 || path.rfind("/dev/fd/", 0) == 0;
}

// The file a path finally names: symbolic links followed one by one (a link may point at a
// file not yet there, which is then created). Relative link texts count from the link's folder.
std::string followLinks(std::string path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        if (inProcessTable(path))
            refuse(path,
                   "is an open file of a process (/proc, /dev/fd, /dev/stdout), not a file reached by "
                   "name; refused");
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) fail(path, "cannot read the link", errno);
        std::string text(target.data(), static_cast<std::size_t>(n));
        path = (!text.empty() && text.front() == '/') ? text : folderOf(path) + "/" + text;
    }
    fail(path, "cannot follow the link", ELOOP);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO (named pipe), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

bool inGroup(gid_t gid) {
    if (gid == ::getegid()) return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = ::getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    return false;
}

// Whether the file's permission bits let this user write it, judged as for an ordinary user
// even under root: a read-only file or another user's file is not silently replaced.
bool modeAllowsWriting(const struct stat& st) {
    if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
    if (inGroup(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether fd is still the file under `name` (a cleaner may have removed it).
bool namesFile(const std::string& name, int fd) {
    struct stat byName {
    }, byFd{};
    return ::lstat(name.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && sameFile(byName, byFd);
}

int lockFile(int fd, int how) {
    int rc;
    do rc = ::flock(fd, how);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// A temporary file ".kv-save-XXXXXX" in a folder, locked (flock, exclusive) from just after its
// creation until it is closed. flock and not fcntl: an fcntl lock would end as soon as a writer
// that opens the file by name closes its own descriptor. A cleaner may remove the file between
// creation and locking; the name is then checked after locking and another one taken. Closed
// and removed unless released after a successful rename.
class TempFile {
public:
    explicit TempFile(const std::string& folder) {
        for (int attempt = 0; attempt < kTempAttempts && fd_ < 0; ++attempt) {
            name_ = folder + "/" + kTempPrefix + "XXXXXX";
            fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
            if (fd_ < 0) {
                error_ = errno;
                return;
            }
            const bool locked = lockFile(fd_, LOCK_EX) == 0;
            if (!locked || !namesFile(name_, fd_)) {
                error_ = locked ? EEXIST : errno;
                ::close(fd_);  // not unlinked: the name may already be another save's
                fd_ = -1;
            }
        }
    }
    ~TempFile() {
        if (fd_ < 0) return;
        if (!released_) ::unlink(name_.c_str());  // while still locked: no cleaner races us
        ::close(fd_);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }
    const std::string& name() const { return name_; }
    void release() { released_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    int error_ = 0;
    bool released_ = false;
};

// The target as it is, or nothing when it does not exist yet; refuses what is not a
// regular file this user may write.
bool checkTarget(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        fail(path, "cannot reach the file", errno);
    }
    if (!S_ISREG(st.st_mode)) refuse(path, kindOf(st.st_mode));
    if (!modeAllowsWriting(st)) refuse(path, "the file is write-protected or belongs to another user");
    // The bits allow it; the system must too (access lists, a read-only file system).
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(path, "cannot open the file for writing", errno);
    ::close(fd);
    return true;
}

// New files get the usual permissions (0666 less the process umask), not mkstemp's 0600.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void writeAll(int fd, const std::string& path, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(path, "cannot write", errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// The folder a file is written in: it must exist, be a folder, and its permission bits must
// let this user write in it (judged as for an ordinary user, root included).
void checkFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT)
            throw WriteError(WriteError::Kind::FolderMissing, folder + ": the folder does not exist");
        fail(folder, "cannot reach the folder", errno);
    }
    if (!S_ISDIR(st.st_mode)) fail(folder, "not a folder", ENOTDIR);
    if (!modeAllowsWriting(st)) refuse(folder, "the folder is write-protected or belongs to another user");
}

// Reads the temporary file back from the start through its own descriptor.
std::string readAll(int fd, const std::string& path) {
    std::string bytes;
    std::vector<char> block(1 << 16);  // on the heap: a stack that cannot grow is a crash, not an error
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, block.data(), block.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, "cannot read back", errno);
        }
        if (n == 0) return bytes;
        bytes.append(block.data(), static_cast<std::size_t>(n));
        at += n;
    }
}

// A writer handed the temporary name must have written into that very file, not replaced it.
void fillTemp(const TempFile& temp, const std::string& path,
              const std::function<void(const std::string&)>& fill) {
    fill(temp.name());
    if (!namesFile(temp.name(), temp.fd()))
        refuse(path, "the temporary file was replaced while being written");
}

SaveReport save(const std::string& requested,
                const std::function<void(const TempFile&, const std::string&)>& write) {
    const std::string path = followLinks(requested);
    const std::string folder = folderOf(path);
    checkFolder(folder);

    struct stat target {};
    const bool exists = checkTarget(path, target);

    clearStaleTemporaryFiles(folder);
    TempFile temp(folder);
    if (temp.fd() < 0) fail(path, "cannot create a temporary file", temp.error());
    write(temp, path);
    if (::fchmod(temp.fd(), exists ? (target.st_mode & 07777) : newFileMode()) != 0)
        fail(path, "cannot set permissions", errno);
    // Root replacing a file keeps its owner; for anyone else this fails harmlessly (the file
    // was theirs or group-writable and becomes theirs, as a copy would).
    if (exists && (target.st_uid != ::geteuid() || target.st_gid != ::getegid()))
        (void)::fchown(temp.fd(), target.st_uid, target.st_gid);
    if (::fsync(temp.fd()) != 0) fail(path, "cannot flush to disk", errno);
    if (::rename(temp.name().c_str(), path.c_str()) != 0) fail(path, "cannot replace the file", errno);
    temp.release();

    // Make the rename itself durable; a failure here no longer endangers the data.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    SaveReport report;
    if (exists && target.st_nlink > 1) report.otherLinks = static_cast<unsigned long>(target.st_nlink - 1);
    return report;
}

}  // namespace

void clearStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::size_t prefix = std::strlen(kTempPrefix);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, kTempPrefix, prefix) != 0) continue;
        const std::string name = folder + "/" + entry->d_name;
        const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Only this user's regular files, and only when no process holds the lock: a running
        // save keeps it from creation to rename, a killed one lost it with its process.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesFile(name, fd))
            ::unlink(name.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

SaveReport saveFile(const std::string& requested, std::string_view bytes) {
    return save(requested,
                [&](const TempFile& temp, const std::string& path) { writeAll(temp.fd(), path, bytes); });
}

SaveReport saveFileThrough(const std::string& requested,
                           const std::function<void(const std::string&)>& fill) {
    return save(requested,
                [&](const TempFile& temp, const std::string& path) { fillTemp(temp, path, fill); });
}

std::string bytesThroughTemporaryFile(const std::function<void(const std::string&)>& fill) {
    const char* env = std::getenv("TMPDIR");
    const bool fromEnv = env && *env;
    const std::string folder = fromEnv ? env : "/tmp";
    const std::string what =
        fromEnv ? "the temporary folder " + folder + " (TMPDIR)" : "the temporary folder " + folder;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) fail(what, "cannot reach the folder", errno);
    if (!S_ISDIR(st.st_mode)) fail(what, "not a folder", ENOTDIR);
    clearStaleTemporaryFiles(folder);
    TempFile temp(folder);
    if (temp.fd() < 0) fail(what, "cannot create a temporary file", temp.error());
    fillTemp(temp, what, fill);
    return readAll(temp.fd(), what);
}

}  // namespace kv

#endif  // _WIN32
