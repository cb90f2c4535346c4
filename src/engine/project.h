// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Project files (.kvproj): several mixtures, each with its data rows as typed, excluded rows
// with their reasons, replicate labels, notes and solve settings, in versioned JSON (UTF-8).
// Results are not stored: they are recomputed from the rows and settings on open. The format
// is described in docs/project-format.md.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "layouts.h"
#include "machine_summary.h"
#include "quality.h"
#include "solve.h"

namespace kv {

inline constexpr std::string_view kProjectFormat = "korvel-vistrel-project";
// Raised when a field changes meaning or a required field is added; files of a higher
// version are refused, files of this or a lower version are read.
inline constexpr int kProjectVersion = 1;
inline constexpr std::string_view kProjectExtension = ".kvproj";
// Keys of the master-curve models and shift functions a project may name.
inline constexpr std::array<std::string_view, 4> kModelKeys{"sigmoid", "glsigmoid", "cam", "2s2p1d"};
inline constexpr std::array<std::string_view, 6> kShiftKeys{"arrhenius", "wlf",     "loglinear",
                                                            "poly2",     "kaelble", "free"};

// One table row as typed: temperature, frequency, |E*|, phase angle (texts in the mixture's
// units, as the window's table holds them), the specimen and series labels and the exclusion.
struct ProjectRow {
    std::array<std::string, 4> cells;
    std::string specimen;
    bool excluded = false;
    std::string reason;  // why it is excluded; may be empty
    std::string series;  // the temperature series (test_temperatures.h); empty when none
    QualityIndicators quality;  // from a test machine's summary file; none otherwise

    bool operator==(const ProjectRow& o) const {
        return cells == o.cells && specimen == o.specimen && excluded == o.excluded && reason == o.reason &&
               series == o.series && quality == o.quality;
    }
};

struct SolveSettings {
    std::string model = "sigmoid";
    std::string shift = "arrhenius";
    std::string tref;          // as typed, in the mixture's temperature unit (°F or °C)
    std::string c1, c2;        // WLF constants as typed (C2 in kelvin); empty without WLF
    bool fitConstants = false; // WLF: C1 and C2 fitted, starting from the typed ones
    FitMethod fit = FitMethod::Optimum;
    bool fitMeans = false;     // replicates: fit the means per temperature and frequency

    bool operator==(const SolveSettings& o) const {
        return model == o.model && shift == o.shift && tref == o.tref && c1 == o.c1 && c2 == o.c2 &&
               fitConstants == o.fitConstants && fit == o.fit && fitMeans == o.fitMeans;
    }
};

struct Mixture {
    std::string name;    // unique in its project, not empty
    std::string notes;
    std::string source;  // the file the rows came from, as named when loaded; may be empty
    Units units = Units::US;
    std::vector<ProjectRow> rows;  // at most kMaxRows
    SolveSettings settings;
    // The test information of the specimens whose summary files gave the rows (one per file);
    // empty for rows typed or read from a data file.
    std::vector<SpecimenInfo> specimens;

    bool operator==(const Mixture& o) const {
        return name == o.name && notes == o.notes && source == o.source && units == o.units && rows == o.rows &&
               settings == o.settings && specimens == o.specimens;
    }
};

struct Project {
    std::string name;
    std::vector<Mixture> mixtures;

    bool operator==(const Project& o) const { return name == o.name && mixtures == o.mixtures; }
};

// A project file that cannot be read, or a project that cannot be written; the message names
// the field (`mixtures[2].rows[5].modulus`) and what is wrong with it.
class ProjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file of a higher format version than this program reads: the version found, so the
// window can word the refusal in its own language.
class NewerProjectError : public ProjectError {
public:
    NewerProjectError(const std::string& message, long long found) : ProjectError(message), found(found) {}
    long long found;
};

// The file's bytes: UTF-8 JSON, two-space indented, LF line ends. `program` names the writing
// program and version (informative only). ProjectError for a text that is not valid UTF-8 or
// a project that breaks the rules the reader checks (names, row count).
std::string projectBytes(const Project& project, const std::string& program = {});
// Reads the bytes; ProjectError naming what is wrong and where.
Project readProject(std::string_view bytes);

// The file, through the safe save (whole or not at all); WriteError when it cannot be written.
void saveProject(const std::string& path, const Project& project, const std::string& program = {});
// Opens a regular file of at most kMaxInputBytes; ProjectError (with the path) otherwise.
Project loadProject(const std::string& path);

// The mixture test machines' summary files make (machine_summary.h): `base`'s name and
// settings, the SI rows of `table` with their specimens, series and quality indicators, the
// files' test information, and a reference temperature of 21.1 °C (the files carry none).
Mixture summaryMixture(const SummaryTable& table, Mixture base);

// True for a name ending in ".kvproj" (any letter case).
bool isProjectPath(std::string_view path);

}  // namespace kv
