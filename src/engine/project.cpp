// SPDX-License-Identifier: GPL-3.0-or-later
#include "project.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "savefile.h"

namespace kv {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<const char*, 4> kCellKeys{"temperature", "frequency", "modulus", "phase"};

std::string unitsKey(Units u) { return u == Units::SI ? "si" : "us"; }
std::string fitKey(FitMethod f) { return f == FitMethod::Reference ? "reference" : "optimum"; }

template <std::size_t N>
bool known(const std::string& key, const std::array<std::string_view, N>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

template <std::size_t N>
std::string listed(const std::array<std::string_view, N>& keys) {
    std::string out;
    for (auto k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

std::string mixtureField(std::size_t m, const std::string& field) {
    return "mixtures[" + std::to_string(m) + "]" + (field.empty() ? "" : "." + field);
}

// The rules a project keeps whether it is written or read.
void checkProject(const Project& p) {
    std::set<std::string> names;
    for (std::size_t m = 0; m < p.mixtures.size(); ++m) {
        const Mixture& x = p.mixtures[m];
        if (x.name.find_first_not_of(" \t\r\n") == std::string::npos)
            throw ProjectError(mixtureField(m, "name") + ": a mixture needs a name");
        if (!names.insert(x.name).second)
            throw ProjectError(mixtureField(m, "name") + ": two mixtures are named \"" + x.name + "\"");
        if (x.rows.size() > static_cast<std::size_t>(kMaxRows))
            throw ProjectError(mixtureField(m, "rows") + ": " + std::to_string(x.rows.size()) +
                               " rows; a mixture holds at most " + std::to_string(kMaxRows));
        if (!known(x.settings.model, kModelKeys))
            throw ProjectError(mixtureField(m, "settings.model") + ": unknown model \"" + x.settings.model +
                               "\" (known: " + listed(kModelKeys) + ")");
        if (!known(x.settings.shift, kShiftKeys))
            throw ProjectError(mixtureField(m, "settings.shift") + ": unknown shift function \"" +
                               x.settings.shift + "\" (known: " + listed(kShiftKeys) + ")");
    }
}

Json rowJson(const ProjectRow& r) {
    Json row;
    for (std::size_t c = 0; c < 4; ++c) row[kCellKeys[c]] = r.cells[c];
    row["specimen"] = r.specimen;
    row["excluded"] = r.excluded;
    row["reason"] = r.reason;
    // Optional, and only where a row has one: files without series stay as they were.
    if (!r.series.empty()) row["series"] = r.series;
    // Likewise the quality indicators of a row read from a test machine's summary file.
    if (r.quality.any()) {
        Json quality;
        for (const auto& limit : kQualityLimits)
            if (const auto& v = r.quality.values[static_cast<std::size_t>(limit.indicator)])
                quality[std::string(limit.key)] = *v;
        row["quality"] = std::move(quality);
    }
    return row;
}

// The test information of the specimens a mixture's summary files came from.
Json specimenJson(const SpecimenInfo& s) {
    Json out;
    out["specimen"] = s.specimen;
    out["project"] = s.project;
    out["test_date"] = s.testDate;
    const auto put = [&](const char* key, const std::optional<double>& v) {
        out[key] = v ? Json(*v) : Json(nullptr);
    };
    put("target_temperature_C", s.targetTemperatureC);
    put("diameter_mm", s.diameterMm);
    put("height_mm", s.heightMm);
    return out;
}

Json mixtureJson(const Mixture& x) {
    Json m;
    m["name"] = x.name;
    m["notes"] = x.notes;
    m["source"] = x.source;
    m["units"] = unitsKey(x.units);
    const SolveSettings& s = x.settings;
    m["settings"] = {{"model", s.model},
                     {"shift", s.shift},
                     {"tref", s.tref},
                     {"C1", s.c1},
                     {"C2", s.c2},
                     {"fit_constants", s.fitConstants},
                     {"fit", fitKey(s.fit)},
                     {"replicates", s.fitMeans ? "means" : "all"}};
    Json rows = Json::array();
    for (const auto& r : x.rows) rows.push_back(rowJson(r));
    m["rows"] = std::move(rows);
    if (!x.specimens.empty()) {
        Json specimens = Json::array();
        for (const auto& sp : x.specimens) specimens.push_back(specimenJson(sp));
        m["specimens"] = std::move(specimens);
    }
    return m;
}

// Reading: every field is looked up through one of these, which name the field when it is
// missing or of the wrong kind.
class Reader {
public:
    explicit Reader(std::string where) : where_(std::move(where)) {}

    const Json& member(const Json& object, const std::string& key, bool required = true) const {
        static const Json kNull;
        const auto it = object.find(key);
        if (it != object.end()) return *it;
        if (required) throw ProjectError(path(key) + ": missing");
        return kNull;
    }
    std::string text(const Json& object, const std::string& key, bool required = true) const {
        const Json& v = member(object, key, required);
        if (v.is_null() && !required) return {};
        if (!v.is_string()) throw ProjectError(path(key) + ": expected a text, found " + kind(v));
        return v.get<std::string>();
    }
    bool flag(const Json& object, const std::string& key) const {
        const Json& v = member(object, key, false);
        if (v.is_null()) return false;
        if (!v.is_boolean()) throw ProjectError(path(key) + ": expected true or false, found " + kind(v));
        return v.get<bool>();
    }
    std::string choice(const Json& object, const std::string& key, std::initializer_list<const char*> values) const {
        const std::string v = text(object, key);
        std::string list;
        for (const char* c : values) {
            if (v == c) return v;
            list += (list.empty() ? "" : ", ") + std::string(c);
        }
        throw ProjectError(path(key) + ": \"" + v + "\" is not one of " + list);
    }
    // An optional number; no value when the key is absent or null.
    std::optional<double> number(const Json& object, const std::string& key) const {
        const Json& v = member(object, key, false);
        if (v.is_null()) return std::nullopt;
        if (!v.is_number())
            throw ProjectError(path(key) + ": " + kind(v) + " where a number is expected");
        return v.get<double>();
    }
    const Json& array(const Json& object, const std::string& key) const {
        const Json& v = member(object, key);
        if (!v.is_array()) throw ProjectError(path(key) + ": expected a list, found " + kind(v));
        return v;
    }
    void object(const Json& v) const {
        if (!v.is_object()) throw ProjectError(where_ + ": expected an object, found " + kind(v));
    }
    std::string path(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }

    static std::string kind(const Json& v) {
        if (v.is_null()) return "null";
        if (v.is_boolean()) return "true or false";
        if (v.is_number()) return "a number";
        if (v.is_string()) return "a text";
        if (v.is_array()) return "a list";
        return "an object";
    }

private:
    std::string where_;
};

ProjectRow readRow(const Json& v, const std::string& where) {
    const Reader r(where);
    r.object(v);
    ProjectRow row;
    for (std::size_t c = 0; c < 4; ++c) row.cells[c] = r.text(v, kCellKeys[c]);
    row.specimen = r.text(v, "specimen", false);
    row.excluded = r.flag(v, "excluded");
    row.reason = r.text(v, "reason", false);
    row.series = r.text(v, "series", false);
    const Json& quality = r.member(v, "quality", false);
    if (!quality.is_null()) {
        const Reader q(r.path("quality"));
        q.object(quality);
        for (const auto& limit : kQualityLimits)
            row.quality.values[static_cast<std::size_t>(limit.indicator)] = q.number(quality, std::string(limit.key));
    }
    return row;
}

SpecimenInfo readSpecimen(const Json& v, const std::string& where) {
    const Reader r(where);
    r.object(v);
    SpecimenInfo s;
    s.specimen = r.text(v, "specimen", false);
    s.project = r.text(v, "project", false);
    s.testDate = r.text(v, "test_date", false);
    s.targetTemperatureC = r.number(v, "target_temperature_C");
    s.diameterMm = r.number(v, "diameter_mm");
    s.heightMm = r.number(v, "height_mm");
    return s;
}

SolveSettings readSettings(const Json& v, const std::string& where) {
    const Reader r(where);
    r.object(v);
    SolveSettings s;
    s.model = r.text(v, "model");
    s.shift = r.text(v, "shift");
    s.tref = r.text(v, "tref");
    s.c1 = r.text(v, "C1", false);
    s.c2 = r.text(v, "C2", false);
    s.fitConstants = r.flag(v, "fit_constants");
    s.fit = r.choice(v, "fit", {"optimum", "reference"}) == "reference" ? FitMethod::Reference : FitMethod::Optimum;
    const Json& replicates = r.member(v, "replicates", false);
    s.fitMeans = !replicates.is_null() && r.choice(v, "replicates", {"all", "means"}) == "means";
    return s;
}

Mixture readMixture(const Json& v, const std::string& where) {
    const Reader r(where);
    r.object(v);
    Mixture x;
    x.name = r.text(v, "name");
    x.notes = r.text(v, "notes", false);
    x.source = r.text(v, "source", false);
    x.units = r.choice(v, "units", {"us", "si"}) == "si" ? Units::SI : Units::US;
    x.settings = readSettings(r.member(v, "settings"), r.path("settings"));
    const Json& rows = r.array(v, "rows");
    if (rows.size() > static_cast<std::size_t>(kMaxRows))
        throw ProjectError(r.path("rows") + ": " + std::to_string(rows.size()) + " rows; a mixture holds at most " +
                           std::to_string(kMaxRows));
    for (std::size_t i = 0; i < rows.size(); ++i)
        x.rows.push_back(readRow(rows[i], r.path("rows[" + std::to_string(i) + "]")));
    if (!r.member(v, "specimens", false).is_null()) {
        const Json& specimens = r.array(v, "specimens");
        for (std::size_t i = 0; i < specimens.size(); ++i)
            x.specimens.push_back(readSpecimen(specimens[i], r.path("specimens[" + std::to_string(i) + "]")));
    }
    return x;
}

}  // namespace

std::string projectBytes(const Project& project, const std::string& program) {
    checkProject(project);
    Json out;
    out["format"] = std::string(kProjectFormat);
    out["version"] = kProjectVersion;
    out["program"] = program;
    out["name"] = project.name;
    Json mixtures = Json::array();
    for (const auto& x : project.mixtures) mixtures.push_back(mixtureJson(x));
    out["mixtures"] = std::move(mixtures);
    try {
        return out.dump(2) + "\n";
    } catch (const Json::type_error& e) {
        // A name or cell taken from a file in another encoding: never written half-replaced.
        throw ProjectError(std::string("a text of the project is not valid UTF-8: ") + e.what());
    }
}

Project readProject(std::string_view bytes) {
    Json in;
    try {
        in = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        throw ProjectError("not a project file: the JSON is broken at byte " + std::to_string(e.byte) +
                           (bytes.empty() ? " (the file is empty)" : ""));
    }
    const Reader r("");
    if (!in.is_object()) throw ProjectError("not a project file: expected a JSON object, found " + Reader::kind(in));
    const Json& format = r.member(in, "format");
    if (!format.is_string() || format.get<std::string>() != kProjectFormat)
        throw ProjectError("not a project file: format is not \"" + std::string(kProjectFormat) + "\"");
    const Json& version = r.member(in, "version");
    if (!version.is_number_integer() || version.get<long long>() < 1)
        throw ProjectError("version: expected a whole number from 1, found " +
                           (version.is_number() ? version.dump() : Reader::kind(version)));
    if (version.get<long long>() > kProjectVersion)
        throw NewerProjectError("the project file is version " + version.dump() +
                                    ", written by a newer program; this one reads project files up to version " +
                                    std::to_string(kProjectVersion),
                                version.get<long long>());
    Project p;
    p.name = r.text(in, "name", false);
    const Json& mixtures = r.array(in, "mixtures");
    for (std::size_t m = 0; m < mixtures.size(); ++m)
        p.mixtures.push_back(readMixture(mixtures[m], mixtureField(m, "")));
    checkProject(p);
    return p;
}

void saveProject(const std::string& path, const Project& project, const std::string& program) {
    saveFile(path, projectBytes(project, program));
}

Project loadProject(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file = fs::u8path(path);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) throw ProjectError(path + ": no such file");
    if (!fs::is_regular_file(status)) throw ProjectError(path + ": not a regular file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxInputBytes)
        throw ProjectError(path + ": project files above " + std::to_string(kMaxInputBytes >> 20) +
                           " MiB are refused");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ProjectError(path + ": cannot open the file");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ProjectError(path + ": cannot read the file");
    try {
        return readProject(bytes);
    } catch (const NewerProjectError& e) {
        throw NewerProjectError(path + ": " + e.what(), e.found);
    } catch (const ProjectError& e) {
        throw ProjectError(path + ": " + e.what());
    }
}

Mixture summaryMixture(const SummaryTable& table, Mixture base) {
    base.units = Units::SI;
    base.settings.tref = std::string(kSummaryTrefC);
    base.rows.clear();
    for (std::size_t i = 0; i < table.cells.size(); ++i) {
        ProjectRow row;
        row.cells = table.cells[i];
        row.specimen = table.specimens[i];
        row.series = table.series[i];
        row.quality = table.quality[i];
        base.rows.push_back(std::move(row));
    }
    base.specimens = table.info;
    return base;
}

bool isProjectPath(std::string_view path) {
    if (path.size() < kProjectExtension.size()) return false;
    const auto tail = path.substr(path.size() - kProjectExtension.size());
    return std::equal(tail.begin(), tail.end(), kProjectExtension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

}  // namespace kv
