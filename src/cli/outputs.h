// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files one call reads and writes, checked against each other before anything is read or
// written: standard input is read once, no output is an input (by name, link or, for standard
// input, the regular file behind it), and no two outputs share a target (standard output
// included).

#include <string>
#include <vector>

namespace kv::cli {

inline constexpr const char* kStdio = "-";  // standard input or output where a file name is expected

struct Output {
    std::string option;  // "--results", "--xlsx", "--summary"
    std::string path;
};

// "-", or a name of the very file standard output already writes to (/dev/stdout, a shell's
// "> out.txt" given again by name): written as a stream, never replaced by rename.
bool isStandardOutput(const std::string& path);

// Standard output after a failed write: true when its reader has gone (a pipe closed by
// `| head`, EPIPE). That is the end of the output, as coreutils take it, not a failure; a full
// disk or any other error stays one.
bool stdoutReaderGone();

// Ends the run quietly with exit status 0. Deliberately not a std::exception, so that no
// handler for failures takes it for one.
struct StdoutClosed {};

// After a failed write to standard output: throws StdoutClosed where the reader has gone, and
// returns (for the caller to report the failure) otherwise.
void endIfReaderGone();

// InputError (exit status 2) naming both sides when standard input is given more than once,
// an output is one of the inputs, or two outputs would write the same file.
void checkCall(const std::vector<std::string>& inputs, const std::vector<Output>& outputs);

}  // namespace kv::cli
