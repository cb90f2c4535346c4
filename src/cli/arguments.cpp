// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// after windows.h, which it needs
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#endif

namespace kv::cli {

#ifdef _WIN32
namespace {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8Of(const wchar_t* wide) {
    // Length -1 makes the call count the terminating zero too: "ab" measures 3 bytes.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // 0 is a failed conversion and 1 an empty argument; both give an empty string, so later
    // arguments keep their positions.
    if (bytes <= 1) return {};
    std::string text(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
    text.pop_back();  // the terminating zero the call counted
    return text;
}

}  // namespace
#endif

Arguments::Arguments(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    // The narrow argv has lost characters outside the ANSI code page, so it serves only if this
    // split fails.
    if (LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) storage_.push_back(utf8Of(wide[i]));
        ::LocalFree(wide);
    } else {
        storage_.assign(argv, argv + argc);
    }
    // Text mode would translate CR LF pairs and end input at a Ctrl+Z byte.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#else
    storage_.assign(argv, argv + argc);
#endif
    // Pointers are taken only once storage_ is full, since its growth could move the strings and
    // leave them dangling.
    for (std::string& s : storage_) pointers_.push_back(s.data());
    // Ends the array as main's argv ends, so pointers_ holds one entry more than storage_.
    pointers_.push_back(nullptr);
}

}  // namespace kv::cli
