// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputs.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "input.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kv::cli {
namespace {

// A file's identity whatever its name: device and inode (POSIX), volume and file index (Windows).
struct FileId {
    unsigned long long volume = 0, index = 0;
    bool regular = false;
    bool operator==(const FileId& o) const { return volume == o.volume && index == o.index; }
};

#ifdef _WIN32
std::optional<FileId> idOfHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (h == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(h, &info)) return std::nullopt;
    FileId id;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.regular = ::GetFileType(h) == FILE_TYPE_DISK && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    return id;
}
std::optional<FileId> idOfPath(const std::string& path) {
    const HANDLE h = ::CreateFileW(std::filesystem::u8path(path).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto id = idOfHandle(h);
    ::CloseHandle(h);
    return id;
}
std::optional<FileId> idOfStream(int fd) {
    return idOfHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
}
#else
FileId idOf(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            S_ISREG(st.st_mode)};
}
std::optional<FileId> idOfPath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return idOf(st);
}
std::optional<FileId> idOfStream(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return idOf(st);
}
#endif

constexpr int kStdinFd = 0, kStdoutFd = 1;

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// Whether two output names lead to one file: the same file when both exist, else the same
// place once links and "." and ".." are resolved.
bool sameTarget(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const auto ia = idOfPath(a), ib = idOfPath(b);
    if (ia || ib) return ia && ib && *ia == *ib;
    const auto place = [](const std::string& path) {
        std::error_code ec;
        auto p = std::filesystem::absolute(std::filesystem::u8path(path), ec);
        if (!ec) p = std::filesystem::weakly_canonical(p, ec);
        return ec ? std::filesystem::path() : p.lexically_normal();
    };
    const auto pa = place(a), pb = place(b);
    return !pa.empty() && pa == pb;
}

void refuseStdinTwice(const std::vector<std::string>& inputs) {
    std::size_t n = 0;
    for (const auto& in : inputs) n += in == kStdio;
    if (n > 1)
        throw InputError("standard input (-) is given " + std::to_string(n) +
                         " times; it can be read once per call");
}

// The files an input stands for: a folder of summary files its files (an output written over
// one of them would lose a measurement as surely as over a named input).
std::vector<std::string> inputFiles(const std::vector<std::string>& inputs) {
    std::vector<std::string> files;
    for (const auto& in : inputs) {
        std::vector<std::string> inside;
        try {
            if (in != kStdio && std::filesystem::is_directory(std::filesystem::u8path(in))) inside = summaryFilesOf(in);
        } catch (const std::exception&) {
            // Refused with its own message when it is read.
        }
        files.push_back(in);
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

void refuseOutputOverInput(const std::vector<std::string>& given, const Output& out) {
    const auto target = idOfPath(out.path);
    if (!target) return;  // nothing there yet: no input can be it
    const std::vector<std::string> inputs = inputFiles(given);
    for (const auto& in : inputs) {
        if (in == kStdio) {
            const auto behind = idOfStream(kStdinFd);
            if (behind && behind->regular && *behind == *target)
                throw InputError(
                    out.option + " " + quoted(out.path) +
                    " is the file standard input (-) reads; refusing to write over the measurements");
        } else if (const auto source = idOfPath(in); source && *source == *target) {
            throw InputError(out.option + " " + quoted(out.path) + " is the input file " + quoted(in) +
                             "; refusing to write over the measurements");
        }
    }
}

}  // namespace

bool stdoutReaderGone() {
    if (errno == EPIPE) return true;
#ifdef _WIN32
    // ERROR_NO_DATA on Windows, ERROR_PIPE_NOT_CONNECTED under Wine; the C library's errno is
    // then EINVAL, not EPIPE.
    const auto closed = [](DWORD error) {
        return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
    };
    if (closed(::GetLastError())) return true;
    // The C library may have overwritten both codes since: an empty write to a pipe whose reader
    // has gone still fails with the pipe's state.
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE || ::GetFileType(out) != FILE_TYPE_PIPE) return false;
    DWORD written = 0;
    return !::WriteFile(out, "", 0, &written, nullptr) && closed(::GetLastError());
#else
    // errno may have been overwritten since the write: a pipe or socket with no reader left
    // reports POLLERR on its writing end.
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return false;
    pollfd p{STDOUT_FILENO, 0, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
#endif
}

void endIfReaderGone() {
    if (stdoutReaderGone()) throw StdoutClosed{};
}

bool isStandardOutput(const std::string& path) {
    if (path == kStdio) return true;
    const auto stdoutId = idOfStream(kStdoutFd);
    const auto target = idOfPath(path);
    return stdoutId && target && *stdoutId == *target;
}

void checkCall(const std::vector<std::string>& inputs, const std::vector<Output>& outputs) {
    refuseStdinTwice(inputs);
    const Output* toStdout = nullptr;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Output& out = outputs[i];
        if (isStandardOutput(out.path)) {
            if (toStdout)
                throw InputError(toStdout->option + " " + quoted(toStdout->path) + " and " + out.option +
                                 " " + quoted(out.path) + " both go to standard output; only one output can");
            toStdout = &out;
            continue;
        }
        refuseOutputOverInput(inputs, out);
        for (std::size_t j = 0; j < i; ++j)
            if (!isStandardOutput(outputs[j].path) && sameTarget(outputs[j].path, out.path))
                throw InputError(outputs[j].option + " " + quoted(outputs[j].path) + " and " + out.option +
                                 " " + quoted(out.path) + " are the same file; give each output its own");
    }
}

}  // namespace kv::cli
