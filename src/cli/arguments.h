// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line as UTF-8, and standard input and output as bytes, on every platform.
//
// On Windows the narrow argv is in the ANSI code page, where a name such as "Mezcla_año.csv"
// arrives in another encoding or not at all: the arguments are read from the wide command
// line and converted to UTF-8, the encoding of every path in the engine. Standard input and
// output are switched out of text mode, which would turn each LF written into CR LF (the
// results file's CR LF into CR CR LF) and end a file read from standard input at a Ctrl-Z.

#include <string>
#include <vector>

namespace kv::cli {

class Arguments {
public:
    Arguments(int argc, char** argv);
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    int argc() const { return static_cast<int>(storage_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> storage_;
    std::vector<char*> pointers_;  // into storage_, then a null pointer as argv has
};

}  // namespace kv::cli
