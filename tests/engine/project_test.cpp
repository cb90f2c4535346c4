// SPDX-License-Identifier: GPL-3.0-or-later
// Project files, excluded rows and replicate specimens.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "fixtures.h"
#include "layouts.h"
#include "project.h"
#include "replicates.h"
#include "solve.h"

namespace {

kv::Project sampleProject() {
    kv::Project p;
    p.name = "Tramo 3 \xE2\x80\x94 mezclas";  // an em dash: UTF-8 kept as written
    kv::Mixture control;
    control.name = "Control";
    control.notes = "Bitumen 50/70\nsecond line";
    control.source = "control.csv";
    control.rows = {{{"14", "25.0", "2322.6", "3.4"}, "A", false, ""},
                    {{"14", "10.0", "2252.4", ""}, "B", true, "probeta rota, \"re-ensayo\""},
                    {{"nan", "", "1e3", "4.6"}, "", false, ""}};
    control.settings.tref = "70.0";
    kv::Mixture si;
    si.name = "Variante \xC3\xB1";
    si.units = kv::Units::SI;
    si.rows = {{{"-10", "25", "16013.5", "3.4"}, "", false, ""}};
    si.settings.shift = "wlf";
    si.settings.tref = "21.1";
    si.settings.c1 = "19";
    si.settings.c2 = "92";
    si.settings.fitConstants = true;
    si.settings.fit = kv::FitMethod::Reference;
    si.settings.fitMeans = true;
    p.mixtures = {control, si};
    return p;
}

TEST(Project, WrittenAndReadBackIsTheSameProject) {
    const kv::Project p = sampleProject();
    const std::string bytes = kv::projectBytes(p, "test 1.0");
    EXPECT_EQ(kv::readProject(bytes), p);
    // Written twice, the same bytes: files under version control do not churn.
    EXPECT_EQ(kv::projectBytes(kv::readProject(bytes), "test 1.0"), bytes);
    EXPECT_NE(bytes.find("Tramo 3 \xE2\x80\x94"), std::string::npos) << "UTF-8 written as is, not escaped";
    EXPECT_EQ(kv::readProject(kv::projectBytes(kv::Project{})), kv::Project{});
}

// Each case breaks one field of a valid file; the message must name where.
TEST(Project, MalformedFilesAreRefusedNamingTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* named;
    };
    const std::vector<Case> cases{
        {"format", [](auto& j) { j["format"] = "something-else"; }, "not a project file"},
        {"no version", [](auto& j) { j.erase("version"); }, "version: missing"},
        {"version text", [](auto& j) { j["version"] = "1"; }, "version: expected a whole number"},
        {"version 0", [](auto& j) { j["version"] = 0; }, "version: expected a whole number"},
        {"no mixtures", [](auto& j) { j.erase("mixtures"); }, "mixtures: missing"},
        {"mixtures object", [](auto& j) { j["mixtures"] = nlohmann::json::object(); }, "mixtures: expected a list"},
        {"mixture number", [](auto& j) { j["mixtures"][1] = 3; }, "mixtures[1]: expected an object"},
        {"no name", [](auto& j) { j["mixtures"][0].erase("name"); }, "mixtures[0].name: missing"},
        {"blank name", [](auto& j) { j["mixtures"][0]["name"] = " "; }, "mixtures[0].name: a mixture needs a name"},
        {"same names", [](auto& j) { j["mixtures"][1]["name"] = "Control"; }, "two mixtures are named \"Control\""},
        {"units", [](auto& j) { j["mixtures"][1]["units"] = "SI"; }, "mixtures[1].units: \"SI\" is not one of us, si"},
        {"no settings", [](auto& j) { j["mixtures"][0].erase("settings"); }, "mixtures[0].settings: missing"},
        {"model", [](auto& j) { j["mixtures"][0]["settings"]["model"] = "hyperbolic"; },
         "mixtures[0].settings.model: unknown model \"hyperbolic\""},
        {"shift", [](auto& j) { j["mixtures"][0]["settings"]["shift"] = "WLF"; },
         "mixtures[0].settings.shift: unknown shift function \"WLF\""},
        {"fit", [](auto& j) { j["mixtures"][0]["settings"]["fit"] = "bfgs"; }, "mixtures[0].settings.fit: \"bfgs\""},
        {"replicates", [](auto& j) { j["mixtures"][0]["settings"]["replicates"] = true; },
         "mixtures[0].settings.replicates: expected a text"},
        {"tref number", [](auto& j) { j["mixtures"][0]["settings"]["tref"] = 70; },
         "mixtures[0].settings.tref: expected a text, found a number"},
        {"cell number", [](auto& j) { j["mixtures"][0]["rows"][2]["modulus"] = 1000; },
         "mixtures[0].rows[2].modulus: expected a text, found a number"},
        {"no cell", [](auto& j) { j["mixtures"][0]["rows"][0].erase("phase"); }, "mixtures[0].rows[0].phase: missing"},
        {"excluded text", [](auto& j) { j["mixtures"][0]["rows"][1]["excluded"] = "yes"; },
         "mixtures[0].rows[1].excluded: expected true or false"},
        {"too many rows",
         [](auto& j) {
             auto& rows = j["mixtures"][0]["rows"];
             while (rows.size() <= 999) rows.push_back(rows[0]);
         },
         "mixtures[0].rows: 1000 rows; a mixture holds at most 999"},
    };
    const auto valid = nlohmann::json::parse(kv::projectBytes(sampleProject()));
    for (const auto& c : cases) {
        auto j = valid;
        c.edit(j);
        try {
            kv::readProject(j.dump());
            ADD_FAILURE() << c.what << ": read";
        } catch (const kv::ProjectError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.what << ": " << e.what();
        }
    }
    for (const std::string broken : {"", "{", "[1, 2]", "{\"format\": \"korvel-vistrel-project\", \"version\": 1,}"}) {
        EXPECT_THROW(kv::readProject(broken), kv::ProjectError) << broken;
    }
}

TEST(Project, NewerVersionIsRefusedNamingBothVersions) {
    auto j = nlohmann::json::parse(kv::projectBytes(sampleProject()));
    j["version"] = kv::kProjectVersion + 1;
    j["a_field_of_the_future"] = 1;
    try {
        kv::readProject(j.dump());
        FAIL() << "read";
    } catch (const kv::ProjectError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("version " + std::to_string(kv::kProjectVersion + 1)), std::string::npos) << what;
        EXPECT_NE(what.find("up to version " + std::to_string(kv::kProjectVersion)), std::string::npos) << what;
    }
    // Fields this version does not know are passed over in a file of its own version.
    j["version"] = kv::kProjectVersion;
    EXPECT_EQ(kv::readProject(j.dump()), sampleProject());
}

TEST(Project, TextThatIsNotUtf8IsRefusedNotReplaced) {
    kv::Project p = sampleProject();
    p.mixtures[0].notes = "caf\xE9";  // Latin-1
    EXPECT_THROW(kv::projectBytes(p), kv::ProjectError);
}

TEST(Exclusions, ExcludedRowsFitExactlyAsTheRowsRemoved) {
    const auto file = fixtures::readInput("cli_example_us.csv");
    for (const kv::FitMethod method : {kv::FitMethod::Optimum, kv::FitMethod::Reference}) {
        kv::SolveInput all;
        all.data = file.data;
        all.tref = file.tref;
        all.fit = method;
        for (const auto& r : file.raw) all.phase.push_back(r[3]);
        all.excluded.assign(all.data.size(), false);
        kv::SolveInput removed = all;
        removed.data.clear();
        removed.phase.clear();
        removed.excluded.clear();
        for (std::size_t i = 0; i < all.data.size(); ++i) {
            all.excluded[i] = i % 7 == 3;
            if (all.excluded[i]) continue;
            removed.data.push_back(all.data[i]);
            removed.phase.push_back(all.phase[i]);
        }
        const kv::Solution a = kv::solve(all), b = kv::solve(removed);
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(a.theta[k], b.theta[k]);
        EXPECT_EQ(a.stats.R2, b.stats.R2);
        EXPECT_EQ(a.stats.SeSy, b.stats.SeSy);
        EXPECT_EQ(a.pointsWr, b.pointsWr);
        ASSERT_EQ(a.excluded.size(), 4u);  // rows 3, 10, 17, 24
        EXPECT_EQ(a.excluded[1].row, 10u);
        EXPECT_EQ(a.excluded[1].data, all.data[10]);
        EXPECT_TRUE(b.excluded.empty());
    }
}

TEST(Exclusions, EveryRowExcludedOrFlagsOfAnotherLengthGiveNoResult) {
    kv::SolveInput in;
    in.data = fixtures::readInput("cli_example_us.csv").data;
    in.tref = 70.0;
    in.excluded.assign(in.data.size(), true);
    EXPECT_THROW(kv::solve(in), kv::ComputationError);
    in.excluded.assign(3, false);
    EXPECT_THROW(kv::solve(in), kv::ComputationError);
}

TEST(OptionalColumns, ExclusionMarks) {
    for (const char* yes : {"1", "x", "X", "s\xC3\xAD", "S\xC3\x8D", "si", "Si", "yes", "YES", "true", " x "})
        EXPECT_EQ(kv::excludeMark(yes), std::optional<bool>(true)) << yes;
    for (const char* keep : {"", "  "}) EXPECT_EQ(kv::excludeMark(keep), std::optional<bool>(false)) << keep;
    for (const char* refused : {"0", "no", "false", "xx", "2", "s", "yes please"})
        EXPECT_EQ(kv::excludeMark(refused), std::nullopt) << refused;
}

TEST(OptionalColumns, FoundByNameInAnyCaseAndKeptBeyondTheFirstColumns) {
    // The Exclude column after 20 others still has its cells; Probeta in lower case is found.
    std::string header = "Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F),probeta";
    std::string row = "14,25,2322.6,3.4,70,A";
    for (int i = 0; i < 20; ++i) {
        header += ",extra" + std::to_string(i);
        row += ",";
    }
    const kv::InputFile f = kv::readInputFile(header + ",EXCLUDE\r\n" + row + ",x\r\n");
    const kv::OptionalColumns c = kv::optionalColumns(f);
    ASSERT_TRUE(c.exclude && c.specimen);
    EXPECT_EQ(*c.specimen, 5u);
    EXPECT_EQ(*c.exclude, 26u);
    EXPECT_EQ(f.columns[*c.exclude].cells.at(0), std::optional<std::string>("x"));
    EXPECT_FALSE(kv::optionalColumns(kv::readInputFile(std::string("a,b\r\n1,2\r\n"))).exclude);
}

// Numbers from make_replicates.py (plain Python sums), to 1e-12 relative.
TEST(Replicates, MeansAndCoefficientsOfVariationMatchTheFixture) {
    const auto ref = nlohmann::json::parse(fixtures::bytes("replicates_us.ref.json"));
    std::vector<kv::ReplicateRow> rows;
    const auto csv = fixtures::bytes("replicates_us.csv");
    const kv::InputFile f = kv::readInputFile(csv);
    for (std::size_t i = 0; i < f.rowCount; ++i) {
        const auto num = [&](std::size_t c) { return std::stod(*f.columns[c].cells[i]); };
        rows.push_back({num(0), num(1), num(2), num(3), *f.columns[5].cells[i], false});
    }
    rows.push_back({14.0, 25.0, 1.0, 0.0, "Z", true});  // excluded: no part in any mean
    const auto groups = kv::replicateGroups(rows);
    ASSERT_EQ(groups.size(), ref["groups"].size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& want = ref["groups"][g];
        EXPECT_EQ(groups[g].temperature, want["temperature"].get<double>());
        EXPECT_EQ(groups[g].rows.size(), want["n"].get<std::size_t>());
        EXPECT_EQ(groups[g].specimens, want["specimens"].get<std::vector<std::string>>());
        EXPECT_NEAR(groups[g].meanModulus * 1000.0, want["mean_modulus"].get<double>(), 1e-9 * groups[g].meanModulus);
        EXPECT_NEAR(groups[g].meanPhase, want["mean_phase"].get<double>(), 1e-12);
        EXPECT_NEAR(groups[g].cvPercent, want["cv_percent"].get<double>(), 1e-10);
        EXPECT_EQ(groups[g].flagged, want["flagged"].get<bool>()) << g;
    }
    // One specimen: no CV, never flagged; a limit that is no percentage is refused.
    const auto single = kv::replicateGroups({{14.0, 25.0, 2000.0, 3.0, "A", false}});
    EXPECT_TRUE(std::isnan(single[0].cvPercent));
    EXPECT_FALSE(single[0].flagged);
    EXPECT_THROW(kv::replicateGroups(rows, 0.0), std::invalid_argument);
    EXPECT_THROW(kv::replicateGroups(rows, std::nan("")), std::invalid_argument);
}

}  // namespace
