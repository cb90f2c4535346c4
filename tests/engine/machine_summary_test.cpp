// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine_summary.h"

#include "fixtures.h"
#include "workbook.h"

// Summary files of dynamic-modulus test machines (fixtures/summaries, made by
// make_summaries.py): what such files vary in is read to the same values; what cannot be read
// is refused naming the file and the line.

namespace {

kv::MachineSummary read(const std::string& name) {
    return kv::readMachineSummary(fixtures::bytes("summaries/" + name), name);
}

struct Variant {
    const char* file;
    const char* specimen;
    double target;                 // °C
    double modulus25, phase01;     // MPa at 25 Hz, degrees at 0.1 Hz (public_cardenas_utm.csv)
    double temperature5;           // measured °C at 5 Hz
    bool quality;                  // the file has quality rows
};

TEST(MachineSummary, VariantsReadToTheSameValues) {
    const Variant variants[] = {
        {"s1_21c_utf8.csv", "S1", 21.0, 11920, 25.17, 21.0, true},
        {"s1_4c_latin1_crlf.csv", "S1", 4.0, 20444, 15.52, 4.1, true},
        {"s1_37c_tabs.txt", "S1", 37.0, 4833, 27.47, 36.9, true},
        {"s2_21c_noquality.csv", "S2", 21.0, 11051, 26.90, 21.0, false},
    };
    const double freqs[] = {25, 10, 5, 1, 0.5, 0.1};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.file);
        const kv::MachineSummary s = read(v.file);
        EXPECT_EQ(s.info.specimen, v.specimen);
        ASSERT_TRUE(s.info.targetTemperatureC);
        EXPECT_DOUBLE_EQ(*s.info.targetTemperatureC, v.target);
        ASSERT_EQ(s.points.size(), 6u);
        for (std::size_t k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(s.points[k].frequencyHz, freqs[k]);
        EXPECT_DOUBLE_EQ(s.points[0].modulusMPa, v.modulus25);
        EXPECT_DOUBLE_EQ(s.points[5].phaseDeg, v.phase01);
        EXPECT_DOUBLE_EQ(s.points[2].temperatureC, v.temperature5);
        for (const auto& p : s.points) EXPECT_EQ(p.quality.any(), v.quality);
    }
    // The information block: dimensions (decimal commas in the Latin-1 file) and the date as written.
    const kv::MachineSummary latin = read("s1_4c_latin1_crlf.csv");
    EXPECT_DOUBLE_EQ(latin.info.diameterMm.value_or(0), 100.1);
    EXPECT_DOUBLE_EQ(latin.info.heightMm.value_or(0), 150.2);
    EXPECT_EQ(latin.info.testDate, "05/03/2024");
    EXPECT_EQ(latin.info.project, "Mezcla de ejemplo");
}

TEST(MachineSummary, UnreadableFilesAreRefusedNamingFileAndLine) {
    struct Case {
        std::string bytes, name;
        kv::SummaryError::Kind kind;
        std::size_t line;
        const char* says;  // part of the English message
    };
    const std::string freq = "Frequency (Hz),25,10\n";
    const Case cases[] = {
        {fixtures::bytes("summaries/bad_modulus.csv"), "bad_modulus.csv", kv::SummaryError::Kind::NotANumber, 5,
         "bad_modulus.csv, line 5: not a number: \"9O08\" (column \"5\")"},
        {fixtures::bytes("summaries/bad_no_phase.csv"), "bad_no_phase.csv", kv::SummaryError::Kind::MissingRow, 2,
         "bad_no_phase.csv, line 2: no phase angle row"},
        {"Temp(C),Frecuencia(Hz)\n21,25\n", "plain.csv", kv::SummaryError::Kind::NoTable, 2, "no row of frequencies"},
        {freq + "Dynamic Modulus (MPa),100,\nPhase Angle (deg),10,11\nAverage Temperature (C),21,21\n", "half.csv",
         kv::SummaryError::Kind::MissingValue, 2, "dynamic modulus is missing (column \"10\")"},
        {"Frequency (Hz);25;10\nDynamic Modulus (MPa);1,234;900\nPhase Angle;10,5;11\n", "thousands.csv",
         kv::SummaryError::Kind::MaybeThousands, 2, "may group thousands"},
        {"Frequency (Hz);25;10\nDynamic Modulus (MPa);9.372;900\nPhase Angle;10,5;11\nAverage Temperature;4;4\n",
         "point.csv", kv::SummaryError::Kind::MaybeThousands, 2, "\"9.372\""},
        {freq + "Dynamic Modulus (MPa),100,90\nPhase Angle (deg),10,11\n", "notemp.csv",
         kv::SummaryError::Kind::NoTemperature, 1, "neither an average temperature"},
        {freq + "Dynamic Modulus (MPa),100,90\nDynamic Modulus (MPa),100,90\n", "twice.csv",
         kv::SummaryError::Kind::DuplicateRow, 3, "a second dynamic modulus row"},
        {freq + "Dynamic Modulus (MPa),0,90\nPhase Angle (deg),10,11\nAverage Temperature (C),21,21\n", "zero.csv",
         kv::SummaryError::Kind::NotPositive, 2, "above zero"},
        {freq + "Dynamic Modulus (MPa),100,90\nPhase Angle (deg),10,11\nAverage Temperature (C),21,21\n"
                "Load Standard Error (%),x,1\n",
         "quality.csv", kv::SummaryError::Kind::NotANumber, 5, "not a number: \"x\""},
        {std::string("Frequency (Hz),25\0,10\n", 22), "nul.csv", kv::SummaryError::Kind::NotText, 0, "not a readable text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            kv::readMachineSummary(c.bytes, c.name);
            ADD_FAILURE() << "read";
        } catch (const kv::SummaryError& e) {
            EXPECT_EQ(e.kind, c.kind);
            EXPECT_EQ(e.line, c.line);
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // The Spanish message names the same file and line.
            const std::string es = kv::summaryErrorText(e, kv::Language::Spanish);
            EXPECT_EQ(es.rfind(c.name, 0), 0u) << es;
            if (c.line > 0) {
                EXPECT_NE(es.find("l\xC3\xADnea " + std::to_string(c.line)), std::string::npos) << es;
            }
        }
    }
}

TEST(MachineSummary, UnitsOtherThanSiAreConvertedAndUtf16IsRead) {
    // ksi and °F labels: the table holds MPa and °C.
    const std::string us = "Frequency,25 Hz,10 Hz\nDynamic Modulus (ksi),1000,900\nPhase Angle (deg),10,11\n"
                           "Average Temperature (\xC2\xB0" "F),70,70\n";
    const kv::MachineSummary s = kv::readMachineSummary(us, "us.csv");
    EXPECT_NEAR(s.points[0].modulusMPa * kv::kKsiPerMPa, 1000.0, 1e-9);
    EXPECT_NEAR(s.points[0].temperatureC, 21.111111111111111, 1e-12);
    // The same file as UTF-16 (little-endian, with BOM), as Windows "Unicode text" saves it.
    std::string utf16 = "\xFF\xFE";
    const std::string ascii = "Frequency,25 Hz,10 Hz\r\nDynamic Modulus (MPa),100,90\r\nPhase Angle,10,11\r\n"
                              "Average Temperature (C),21,21\r\n";
    for (char c : ascii) utf16 += std::string{c, '\0'};
    EXPECT_EQ(kv::readMachineSummary(utf16, "u16.csv").points.size(), 2u);
    EXPECT_TRUE(kv::looksLikeMachineSummary(utf16));
    EXPECT_FALSE(kv::looksLikeMachineSummary(fixtures::bytes("public_cardenas_utm.csv")));
    EXPECT_TRUE(kv::looksLikeMachineSummary(fixtures::bytes("summaries/s1_4c_latin1_crlf.csv")));
}

TEST(MachineSummary, FilesMakeTableRowsGroupedByTargetTemperature) {
    const kv::SummaryTable t = kv::summaryTable({read("s1_21c_utf8.csv"), read("s2_21c_noquality.csv")},
                                                {"s1_21c_utf8.csv", "s2_21c_noquality.csv"});
    ASSERT_EQ(t.cells.size(), 12u);
    EXPECT_EQ(t.cells[0], (std::array<std::string, 4>{"21.1", "25.0", "11920.0", "15.57"}));
    EXPECT_EQ(t.specimens[0], "S1");
    EXPECT_EQ(t.specimens[6], "S2");
    EXPECT_EQ(t.series[0], "21.0");
    EXPECT_EQ(t.series[11], "21.0");
    EXPECT_TRUE(t.quality[0].any());
    EXPECT_FALSE(t.quality[6].any());
    ASSERT_EQ(t.info.size(), 2u);
}

TEST(Quality, EachIndicatorPassesAtItsLimitAndFailsAbove) {
    struct Case {
        kv::QualityIndicator indicator;
        double value;
        bool fails;
        const char* reason;
    };
    const Case cases[] = {
        {kv::QualityIndicator::LoadStandardError, 10.0, false, ""},
        {kv::QualityIndicator::LoadStandardError, 10.01, true, "load standard error 10.01 % > 10 %"},
        {kv::QualityIndicator::DeformationStandardError, 10.0, false, ""},
        {kv::QualityIndicator::DeformationStandardError, 12.5, true, "deformation standard error 12.5 % > 10 %"},
        {kv::QualityIndicator::DeformationUniformity, 30.0, false, ""},
        {kv::QualityIndicator::DeformationUniformity, 31.2, true, "deformation uniformity 31.2 % > 30 %"},
        {kv::QualityIndicator::PhaseUniformity, 3.0, false, ""},
        {kv::QualityIndicator::PhaseUniformity, 3.4, true, "phase uniformity 3.4\xC2\xB0 > 3\xC2\xB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        kv::QualityIndicators q;
        q.values[static_cast<std::size_t>(c.indicator)] = c.value;
        const auto failures = kv::qualityFailures(q);
        EXPECT_EQ(failures.size(), c.fails ? 1u : 0u);
        EXPECT_EQ(kv::qualityReason(failures, kv::Language::English), c.reason);
    }
    // Two failures in one reason; Spanish too.
    const kv::MachineSummary tabs = read("s1_37c_tabs.txt");
    EXPECT_EQ(kv::qualityReason(kv::qualityFailures(tabs.points[4].quality), kv::Language::Spanish),
              "uniformidad de la fase 3.4\xC2\xB0 > 3\xC2\xB0");
    EXPECT_EQ(kv::qualityReason(kv::qualityFailures(tabs.points[5].quality), kv::Language::English),
              "deformation uniformity 31.2 % > 30 %");
}

TEST(Quality, FlagsOnlyWhereTheFileGivesIndicators) {
    std::vector<kv::QualityIndicators> none(3);
    EXPECT_TRUE(kv::qualityFlags(none, kv::Language::English).empty());
    const kv::MachineSummary latin = read("s1_4c_latin1_crlf.csv");
    std::vector<kv::QualityIndicators> rows;
    for (const auto& p : latin.points) rows.push_back(p.quality);
    const auto flags = kv::qualityFlags(rows, kv::Language::English);
    ASSERT_EQ(flags.size(), 6u);
    EXPECT_EQ(flags[0], "load standard error 12.5 % > 10 %");
    for (std::size_t k = 1; k < 6; ++k) EXPECT_EQ(flags[k], "") << k;  // 3° at 0.1 Hz is at the limit
}

}  // namespace
