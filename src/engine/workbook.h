// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The workbook export (.xlsx): one solve in five sheets (summary, data, master curve, design
// table, shift factors), numbers as numbers and text as UTF-8, in Spanish or English.

#include <stdexcept>
#include <string>

#include "savefile.h"
#include "solve.h"

namespace kv {

enum class Language { Spanish, English };

// The workbook could not be written (no library in this build, or the library could not
// create or fill its file). Running out of memory is std::bad_alloc; any other library error
// is a fault of this program, std::logic_error.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// False in a build without libxlsxwriter (KV_XLSX=OFF): workbookBytes then throws.
bool workbookAvailable();

// Writes the workbook into the file `path` (created or emptied); `source` is the input file's
// name as shown in the summary (may be empty). On POSIX systems the library runs in a child
// process, its messages kept off stderr: what failed comes back as the exception, a crash of
// the library included (std::runtime_error).
void writeWorkbook(const Solution& s, Language language, const std::string& source, const std::string& path);

// The workbook saved at `target` through the safe save (savefile.h): its temporary file is in
// the target's folder, so the system's temporary folder plays no part.
SaveReport saveWorkbook(const std::string& target, const Solution& s, Language language,
                        const std::string& source);

// The workbook's bytes, through a temporary file of the system's temporary folder, which is
// removed (for standard output).
std::string workbookBytes(const Solution& s, Language language, const std::string& source);

}  // namespace kv
