// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-vistrel-report: the PDF report of a project's mixtures. The command line's `report`
// runs it with a project it makes from its inputs (data files or projects), so that the
// command-line tool itself links no Qt. Exit status as the command line's: 0 done, 1 the file
// could not be written, 2 bad input, 3 internal failure.

#include <CLI/CLI.hpp>

#include <QApplication>
#include <QLocale>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "mixture_input.h"
#include "project.h"
#include "report_pdf.h"
#include "savefile.h"

namespace {

int fail(int status, const std::string& message) {
    std::cerr << "korvel-vistrel-report: " << message << '\n';
    return status;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

kv::report::ReportMixture solved(const kv::Project& p, std::size_t k, double cvLimit,
                                 std::optional<double> tolerance) {
    const kv::Mixture& m = p.mixtures[k];
    kv::cli::SolveOptions base;
    base.cvLimitPercent = cvLimit;
    base.temperatureTolerance = tolerance;
    kv::report::ReportMixture r;
    try {
        r.solution = kv::cli::solve(kv::cli::tableOf(m), kv::cli::optionsOf(m, base)).solution;
    } catch (const kv::cli::InputError& e) {
        throw kv::cli::InputError("mixture \"" + m.name + "\": " + e.what());
    } catch (const kv::ComputationError& e) {
        throw kv::cli::InputError("mixture \"" + m.name + "\": the data give no result: " + e.what());
    }
    r.name = m.name;
    r.source = m.source;
    r.notes = m.notes;
    for (const auto& row : m.rows) {
        r.rows.push_back(row.cells);
        r.excluded.push_back(row.excluded);
        r.reasons.push_back(row.reason);
        r.specimens.push_back(row.specimen);
        r.quality.push_back(row.quality);
    }
    r.specimenInfo = m.specimens;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // Never shown: the plots are drawn off screen, with or without a display. On Windows there is
    // always a desktop, and its own platform draws text with the system's fonts; the offscreen
    // platform there would look for fonts in Qt's build folder and find none.
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    CLI::App app{"Write the PDF report of a project's mixtures (korvel-vistrel-cli report makes the project\n"
                 "from data files).",
                 "korvel-vistrel-report"};
    std::string input, output, language, paper;
    double cvLimit = kv::kReplicateCvLimitPercent;
    app.add_option("PROJECT", input, "Project file (.kvproj)")->required();
    app.add_option("-o,--output", output, "PDF file to write (replaced if present)")->required();
    app.add_option("--language", language, "es or en (default: the locale's, Spanish for es_*)");
    app.add_option("--paper", paper, "a4 or letter (default: the locale's paper)");
    app.add_option("--cv-limit", cvLimit, "Replicate CV limit (percent)");
    std::optional<double> tolerance;
    app.add_option("--temperature-tolerance", tolerance,
                   "Rows within this of each other (the mixture's unit) are one test temperature");
    app.set_version_flag("--version", std::string("korvel-vistrel-report ") + KV_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    QApplication qt(argc, argv);
    const QLocale locale = QLocale::system();
    kv::report::ReportOptions options;
    options.program = std::string("Korvel-Vistrel ") + KV_VERSION;
    const std::string lang = lower(language.empty() ? (locale.language() == QLocale::Spanish ? "es" : "en") : language);
    if (lang != "es" && lang != "en") return fail(2, "unknown language \"" + language + "\": use es or en");
    options.language = lang == "es" ? kv::Language::Spanish : kv::Language::English;
    const std::string size = lower(paper);
    if (size.empty())
        options.page = kv::report::pageSizeFor(locale);
    else if (size == "a4" || size == "letter")
        options.page = size == "a4" ? QPageSize::A4 : QPageSize::Letter;
    else
        return fail(2, "unknown paper \"" + paper + "\": use a4 or letter");
    try {
        const kv::Project project = kv::loadProject(input);
        if (project.mixtures.empty()) return fail(2, input + ": the project has no mixture");
        options.project = project.name;
        std::vector<kv::report::ReportMixture> mixtures;
        for (std::size_t k = 0; k < project.mixtures.size(); ++k) mixtures.push_back(solved(project, k, cvLimit, tolerance));
        kv::report::writeReport(output, mixtures, options);
    } catch (const kv::ProjectError& e) {
        return fail(2, e.what());
    } catch (const kv::cli::InputError& e) {
        return fail(2, e.what());
    } catch (const kv::WriteError& e) {
        return fail(1, std::string("cannot write the file: ") + e.what());
    } catch (const std::exception& e) {
        return fail(3, std::string("internal failure: ") + e.what());
    }
    return 0;
}
