// SPDX-License-Identifier: GPL-3.0-or-later
// Windows implementation of saveFile (see savefile.h): the bytes go to a temporary file in the
// target's folder, written through to the disk, which then takes the target's place in one
// call. Paths are UTF-8, as everywhere in the engine; the wide-character API is used so that
// any file name works whatever the system code page.
#include "savefile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <system_error>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace kv {
namespace {

namespace fs = std::filesystem;

std::string messageOf(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

[[noreturn]] void fail(const std::string& path, const std::string& step, DWORD error) {
    throw WriteError(WriteError::Kind::Other, path + ": " + step + ": " + messageOf(error));
}

// Closes and deletes the temporary file unless released after it has replaced the target.
class TempFile {
public:
    explicit TempFile(const fs::path& folder) {
        std::random_device seed;
        std::mt19937 pick(seed());
        // A few names are tried in case one is taken; CREATE_NEW never opens an existing file.
        for (int attempt = 0; attempt < 16 && handle_ == INVALID_HANDLE_VALUE; ++attempt) {
            name_ = folder / (L".kv-save-" + std::to_wstring(pick()) + L".tmp");
            // Shared for reading and writing, not deleting: a writer that needs a file name opens
            // it again, and no cleaner can remove it while this handle is open.
            handle_ =
                ::CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
            if (handle_ == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
        }
        error_ = handle_ == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    }
    ~TempFile() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
        if (!released_ && !name_.empty()) ::DeleteFileW(name_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    HANDLE handle() const { return handle_; }
    DWORD error() const { return error_; }
    const fs::path& name() const { return name_; }
    bool close() {
        const bool ok = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }
    void release() { released_ = true; }

private:
    fs::path name_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD error_ = 0;
    bool released_ = false;
};

void writeAll(HANDLE handle, std::string_view bytes, const std::string& path) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // WriteFile takes at most a DWORD at a time.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(handle, data, chunk, &written, nullptr))
            fail(path, "cannot write", ::GetLastError());
        data += written;
        left -= written;
    }
}

// Puts the complete temporary file in the target's place. ReplaceFileW keeps the replaced
// file's attributes and security; when there is nothing to replace yet it fails, and a plain
// move (write-through, so it is on disk when the call returns) does the job.
void replaceTarget(const fs::path& temp, const fs::path& target, const std::string& path) {
    if (::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr))
        return;
    const DWORD replaceError = ::GetLastError();
    if (replaceError != ERROR_FILE_NOT_FOUND) fail(path, "cannot replace the file", replaceError);
    if (!::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(path, "cannot replace the file", ::GetLastError());
}

// Temporary files of killed saves: DeleteFileW fails on one still open by a running save (its
// handle does not share deletion), so only files no process holds go.
void clearStale(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().wstring().rfind(L".kv-save-", 0) == 0) ::DeleteFileW(it->path().c_str());
}

std::string readAll(HANDLE handle, const std::string& path) {
    if (::SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        fail(path, "cannot read back", ::GetLastError());
    std::string bytes;
    char block[1 << 16];
    DWORD got = 0;
    while (::ReadFile(handle, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
    return bytes;
}

using Writer = std::function<void(TempFile&, const std::string&)>;

SaveReport save(const std::string& path, const Writer& write) {
    // ReplaceFileW and MoveFileExW get absolute paths: with a bare name (no folder) Wine's
    // ReplaceFileW fails with ERROR_DIRECTORY.
    std::error_code absoluteError;
    fs::path target = fs::absolute(fs::u8path(path), absoluteError);
    if (absoluteError) target = fs::u8path(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = L".";
    const std::string folderText = folder.u8string();

    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found)
        throw WriteError(WriteError::Kind::FolderMissing, folderText + ": the folder does not exist");
    if (ec)
        throw WriteError(WriteError::Kind::Other, folderText + ": cannot reach the folder: " + ec.message());
    if (status.type() != fs::file_type::directory)
        throw WriteError(WriteError::Kind::Other, folderText + ": not a folder");
    // A folder in the target's place is never replaced (ReplaceFileW would refuse it anyway,
    // but with a less telling message).
    if (fs::is_directory(target, ec))
        throw WriteError(WriteError::Kind::Other, path + ": cannot replace the file: it is a folder");

    clearStale(folder);
    TempFile temp(folder);
    if (temp.handle() == INVALID_HANDLE_VALUE) fail(path, "cannot create a temporary file", temp.error());
    write(temp, path);
    if (!::FlushFileBuffers(temp.handle())) fail(path, "cannot flush to disk", ::GetLastError());
    if (!temp.close()) fail(path, "cannot close", ::GetLastError());
    replaceTarget(temp.name(), target, path);
    temp.release();
    return {};
}

}  // namespace

void clearStaleTemporaryFiles(const std::string& folder) { clearStale(fs::u8path(folder)); }

SaveReport saveFile(const std::string& path, std::string_view bytes) {
    return save(path, [&](TempFile& temp, const std::string& p) { writeAll(temp.handle(), bytes, p); });
}

SaveReport saveFileThrough(const std::string& path, const std::function<void(const std::string&)>& fill) {
    return save(path, [&](TempFile& temp, const std::string&) { fill(temp.name().u8string()); });
}

std::string bytesThroughTemporaryFile(const std::function<void(const std::string&)>& fill) {
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    if (ec) throw WriteError(WriteError::Kind::Other, "the temporary folder (TMP): " + ec.message());
    clearStale(folder);
    TempFile temp(folder);
    const std::string what = "the temporary folder " + folder.u8string();
    if (temp.handle() == INVALID_HANDLE_VALUE) fail(what, "cannot create a temporary file", temp.error());
    fill(temp.name().u8string());
    return readAll(temp.handle(), what);
}

}  // namespace kv
