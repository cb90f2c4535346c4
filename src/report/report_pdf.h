// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PDF report of one or several solved mixtures, drawn with Qt's own PDF writer: per
// mixture the header, the input table with its exclusions, the master curve (points coloured
// by test temperature, excluded ones hollow), shift factors, Black space, parameters with
// standard errors and 95 % intervals, R² and Se/Sy with the AASHTO R 62 verdict, the fit, the
// design table, the phase-angle check and the Prony series; then a comparison of the mixtures.

#include <QDateTime>
#include <QLocale>
#include <QPageSize>

#include <array>
#include <string>
#include <vector>

#include "machine_summary.h"
#include "solve.h"
#include "workbook.h"

namespace kv::report {

struct ReportMixture {
    std::string name, source, notes;
    Solution solution;
    std::vector<std::array<std::string, 4>> rows;  // the input rows as typed
    std::vector<bool> excluded;
    std::vector<std::string> reasons, specimens;   // per row; empty texts where none
    // Rows from test machines' summary files: each row's quality indicators (empty, or one per
    // row) and the test information of each specimen's file.
    std::vector<QualityIndicators> quality;
    std::vector<SpecimenInfo> specimenInfo;
};

struct ReportOptions {
    std::string project;  // the project's name; empty for data files
    Language language = Language::Spanish;
    QPageSize::PageSizeId page = QPageSize::A4;
    std::string program;  // name and version of the program writing it
    QDateTime date = QDateTime::currentDateTime();
};

// Letter where that is the paper in use (the Americas' Letter countries, the Philippines),
// A4 elsewhere.
QPageSize::PageSizeId pageSizeFor(const QLocale& locale);

// Writes the report through the safe save (whole or not at all). Needs a QApplication (the
// plots are QCustomPlot widgets, drawn off screen). WriteError when the file cannot be written.
void writeReport(const std::string& path, const std::vector<ReportMixture>& mixtures, const ReportOptions& options);

}  // namespace kv::report
