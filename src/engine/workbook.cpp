// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "design.h"
#include "solution_exports.h"
#include "layouts.h"
#include "viscoelastic.h"

#ifdef KV_HAVE_XLSX
#include <xlsxwriter.h>

#include <clocale>
#ifndef _WIN32
#include <locale.h>  // newlocale, uselocale: POSIX 2008
#endif
#endif

namespace kv {

#ifndef KV_HAVE_XLSX

bool workbookAvailable() { return false; }
void writeWorkbook(const Solution&, Language, const std::string&, const std::string&) {
    throw WorkbookError("this build has no workbook export (built without libxlsxwriter)");
}

#else

namespace {

// A library result as this program's failure: out of memory is std::bad_alloc (exit 3 on the
// command line, never a crash further on); anything else here is a call this program got wrong.
void check(lxw_error err) {
    if (err == LXW_NO_ERROR) return;
    if (err == LXW_ERROR_MEMORY_MALLOC_FAILED) throw std::bad_alloc();
    throw std::logic_error(std::string("workbook library: ") + lxw_strerror(err));
}

// A library object that came back null: it could only not allocate it.
template <class T>
T* made(T* object) {
    if (!object) throw std::bad_alloc();
    return object;
}

// Every text of the workbook, one entry per word in every language: a language is one more
// column, and the compiler refuses a table with a word out of place or a text left out.
enum class Word {
    ReferenceBFGS,
    LeastSquaresOptimum,
    Summary,
    EMasterCurve,
    InputFile,
    Units,
    ModuliIn,
    Model,
    ShiftMethod,
    Fit,
    DataPoints,
    Parameter,
    Value,
    StandardError,
    N95CILower,
    N95CIUpper,
    NoStandardErrors,
    TheCovarianceMatrixIsSingular,
    OutsideTheAASHTOR62Limit,
    SumOfSquaresS,
    Converged,
    Yes,
    Iterations,
    Data,
    FrequencyHz,
    PhaseAngle,
    ReducedFrequencyHz,
    PredictedE,
    SquaredError,
    MasterCurve,
    N95BandLower,
    N95BandUpper,
    Design,
    ShiftFactors,
    Source,
    Tested,
    Design2,
    NoPronySeries,
    LargestRelativeEDifference,
    CreepCompliance,
    NoCreepCompliance,
    RetardationLambda,
    NoVariation,
    Unit,
    GivenNotFitted,
    Excluded,
    Reason,
    AtABound,
    ExtrapolatedCells,
    TestedTemperatures,
    DataReducedFrequenciesHz,
    PhaseAngleOfTheModel,
    PhaseAngleFromTheSlope,
    Quality,
    Count
};
constexpr std::size_t kLanguageCount = 2;  // Language::Spanish, Language::English
static_assert(static_cast<std::size_t>(Language::English) + 1 == kLanguageCount, "a column per language");
struct WordEntry {
    Word word;
    const char* text[kLanguageCount];
};
constexpr WordEntry kWords[] = {
    {Word::ReferenceBFGS, {"referencia (BFGS)", "reference (BFGS)"}},
    {Word::LeastSquaresOptimum, {"óptimo de mínimos cuadrados", "least-squares optimum"}},
    {Word::Summary, {"Resumen", "Summary"}},
    {Word::EMasterCurve, {"Curva maestra de |E*|", "|E*| master curve"}},
    {Word::InputFile, {"Archivo de datos", "Input file"}},
    {Word::Units, {"Unidades", "Units"}},
    {Word::ModuliIn, {"Módulos en", "Moduli in"}},
    {Word::Model, {"Modelo", "Model"}},
    {Word::ShiftMethod, {"Método de desplazamiento", "Shift method"}},
    {Word::Fit, {"Ajuste", "Fit"}},
    {Word::DataPoints, {"Cantidad de datos", "Data points"}},
    {Word::Parameter, {"Parámetro", "Parameter"}},
    {Word::Value, {"Valor", "Value"}},
    {Word::StandardError, {"Error estándar", "Standard error"}},
    {Word::N95CILower, {"IC 95 % inferior", "95 % CI lower"}},
    {Word::N95CIUpper, {"IC 95 % superior", "95 % CI upper"}},
    {Word::NoStandardErrors, {"Sin errores estándar", "No standard errors"}},
    {Word::TheCovarianceMatrixIsSingular,
     {"la matriz de covarianza es singular", "the covariance matrix is singular"}},
    {Word::OutsideTheAASHTOR62Limit, {"fuera del límite AASHTO R 62", "outside the AASHTO R 62 limit"}},
    {Word::SumOfSquaresS, {"Suma de cuadrados S", "Sum of squares S"}},
    {Word::Converged, {"Convergió", "Converged"}},
    {Word::Yes, {"sí", "yes"}},
    {Word::Iterations, {"Iteraciones", "Iterations"}},
    {Word::Data, {"Datos", "Data"}},
    {Word::FrequencyHz, {"Frecuencia (Hz)", "Frequency (Hz)"}},
    {Word::PhaseAngle, {"Fase (°)", "Phase angle (°)"}},
    {Word::ReducedFrequencyHz, {"Frecuencia reducida (Hz)", "Reduced frequency (Hz)"}},
    {Word::PredictedE, {"|E*| predicho (", "Predicted |E*| ("}},
    {Word::SquaredError, {"Error al cuadrado", "Squared error"}},
    {Word::MasterCurve, {"Curva maestra", "Master curve"}},
    {Word::N95BandLower, {"IC 95 % inferior (", "95 % band lower ("}},
    {Word::N95BandUpper, {"IC 95 % superior (", "95 % band upper ("}},
    {Word::Design, {"Diseño", "Design"}},
    {Word::ShiftFactors, {"Desplazamiento", "Shift factors"}},
    {Word::Source, {"Origen", "Source"}},
    {Word::Tested, {"ensayo", "tested"}},
    {Word::Design2, {"diseño", "design"}},
    {Word::NoPronySeries, {"Sin serie de Prony: ", "No Prony series: "}},
    {Word::LargestRelativeEDifference,
     {"Mayor diferencia relativa de |E*|", "Largest relative |E*| difference"}},
    {Word::CreepCompliance, {"Fluencia", "Creep compliance"}},
    {Word::NoCreepCompliance, {"Sin función de fluencia: ", "No creep compliance: "}},
    {Word::RetardationLambda, {"lambda (s), retardación", "lambda (s), retardation"}},
    {Word::NoVariation, {kNoVariationEs, kNoVariationEn}},
    {Word::Unit, {"Unidad", "Unit"}},
    {Word::GivenNotFitted, {"dado, no ajustado", "given, not fitted"}},
    {Word::Excluded, {"Excluido del ajuste", "Excluded from the fit"}},
    {Word::Reason, {"Motivo", "Reason"}},
    {Word::AtABound, {"En su límite", "At a bound"}},
    {Word::ExtrapolatedCells,
     {"Celdas sombreadas: extrapoladas, fuera de las temperaturas ensayadas o de las frecuencias reducidas "
      "de los datos ajustados",
      "Shaded cells: extrapolated, outside the tested temperatures or the reduced frequencies of the fitted "
      "data"}},
    {Word::TestedTemperatures, {"Temperaturas ensayadas (", "Tested temperatures ("}},
    {Word::DataReducedFrequenciesHz,
     {"Frecuencias reducidas de los datos (Hz)", "Reduced frequencies of the data (Hz)"}},
    {Word::PhaseAngleOfTheModel, {"Ángulo de fase (°), el del modelo", "Phase angle (°), the model's own"}},
    {Word::PhaseAngleFromTheSlope,
     {"Ángulo de fase (°), de la pendiente de |E*| (90° × d log|E*| / d log fr)",
      "Phase angle (°), from the slope of |E*| (90° × d log|E*| / d log fr)"}},
    {Word::Quality, {"Fuera de los límites de calidad (AASHTO T 378)", "Outside the quality limits (AASHTO T 378)"}},
};
static_assert(std::size(kWords) == static_cast<std::size_t>(Word::Count), "one entry per word");
constexpr bool wordsComplete() {
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
        if (kWords[i].word != static_cast<Word>(i)) return false;
        for (const char* t : kWords[i].text)
            if (t == nullptr || t[0] == '\0') return false;
    }
    return true;
}
static_assert(wordsComplete(), "every word in its place, with a text in every language");

// A text in the workbook's language.
struct Words {
    Language language;
    const char* operator()(Word word) const {
        return kWords[static_cast<std::size_t>(word)].text[static_cast<std::size_t>(language)];
    }
};

// One sheet, written row by row: text and numbers into the next cells of the current row.
class Sheet {
public:
    Sheet(lxw_workbook* wb, const char* name, lxw_format* bold)
        : ws_(made(workbook_add_worksheet(wb, name))), bold_(bold) {
        check(worksheet_set_column(ws_, 0, 0, 28, nullptr));
        check(worksheet_set_column(ws_, 1, 12, 16, nullptr));
    }
    Sheet& text(const std::string& t) {
        check(worksheet_write_string(ws_, row_, col_++, t.c_str(), nullptr));
        return *this;
    }
    Sheet& heading(const std::string& t) {
        check(worksheet_write_string(ws_, row_, col_++, t.c_str(), bold_));
        return *this;
    }
    // A non-finite value has no number in a spreadsheet: it is written as its text.
    Sheet& number(double v, lxw_format* format = nullptr) {
        if (std::isfinite(v))
            check(worksheet_write_number(ws_, row_, col_++, v, format));
        else
            check(worksheet_write_string(ws_, row_, col_++, std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf", format));
        return *this;
    }
    // An empty cell in a format (a legend's sample).
    Sheet& blank(lxw_format* format) {
        check(worksheet_write_blank(ws_, row_, col_++, format));
        return *this;
    }
    Sheet& skip() {
        ++col_;
        return *this;
    }
    Sheet& next() {
        ++row_;
        col_ = 0;
        return *this;
    }

private:
    lxw_worksheet* ws_;
    lxw_format* bold_;
    lxw_row_t row_ = 0;
    lxw_col_t col_ = 0;
};

struct Context {
    const Solution& s;
    Words w;
    bool si;
    std::string tUnit, eUnit;  // "°F"/"°C", "psi"/"MPa"
};

const char* fitName(const Context& c) {
    return c.s.fit.method == FitMethod::Reference ? c.w(Word::ReferenceBFGS) : c.w(Word::LeastSquaresOptimum);
}

// The fitted parameters at full precision with their standard errors and 95 % intervals where
// the fit gives them: the sigmoid's δ, max, β, γ, then ΔEa or C1 and C2 (δ and max in log10 MPa
// under SI, as the window shows), or a catalogue fit's own parameters (the model's, then the
// shift function's) with their units.
void parameterTable(Sheet& sh, const Context& c) {
    const Words& w = c.w;
    const Uncertainty u = uncertainty(c.s);
    const bool units = c.s.catalogue.has_value();  // the sigmoid's table keeps its five columns
    sh.heading(w(Word::Parameter)).heading(w(Word::Value));
    if (units) sh.heading(w(Word::Unit));
    sh.heading(w(Word::StandardError)).heading(w(Word::N95CILower)).heading(w(Word::N95CIUpper)).next();
    using K = TableCell::Kind;
    const TableRows rows = parameterRows(c.s, u);
    bool errors = false;
    for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
        sh.text((*row)[0].key).number((*row)[1].value);
        if (units) sh.text((*row)[2].key);
        if ((*row)[3].kind == K::Held)
            sh.text(w(Word::GivenNotFitted));
        else if ((*row)[3].kind == K::StandardError)
            sh.number((*row)[3].value).number((*row)[4].value).number((*row)[5].value);
        errors |= (*row)[3].kind == K::StandardError;
        sh.next();
    }
    if (!units && !u.available)
        sh.text(w(Word::NoStandardErrors))
            .text(u.why == Uncertainty::Why::Singular ? w(Word::TheCovarianceMatrixIsSingular) : u.reason)
            .next();
    else if (units && !errors)
        sh.text(w(Word::NoStandardErrors)).text(noStandardErrorsReason(c.s, w.language)).next();
}

void summarySheet(lxw_workbook* wb, lxw_format* bold, const Context& c, const std::string& source) {
    const Solution& s = c.s;
    const Words& w = c.w;
    Sheet sh(wb, w(Word::Summary), bold);
    sh.heading("Korvel-Vistrel").text(w(Word::EMasterCurve)).next();
    sh.text(w(Word::InputFile)).text(source).next();
    sh.text(w(Word::Units)).text(c.si ? "SI (MPa-C)" : "US (ksi-F)").next();
    sh.text(w(Word::ModuliIn)).text(c.eUnit).next();
    const ModelEntry* model = findModel(modelKey(s));
    sh.text(w(Word::Model)).text(std::string(w.language == Language::Spanish ? model->nameEs : model->nameEn));
    if (s.catalogue) sh.text(modelKey(s));
    sh.next();
    if (s.catalogue)  // the keys beside the names, as the command line takes them
        sh.text(w(Word::ShiftMethod)).text(shiftName(s, w.language)).text(shiftKey(s)).next();
    else
        sh.text(w(Word::ShiftMethod)).text(std::string(methodName(s.shift.method))).next();
    sh.text(w(Word::Fit)).text(fitName(c)).next();
    sh.text("Tref (" + c.tUnit + ")").number(s.input.tref).next();
    if (!s.catalogue && usesWlf(s.shift.method)) {
        sh.text("C1").number(s.shift.C1).next();
        sh.text("C2 (K)").number(s.shift.C2).next();
    }
    sh.text(w(Word::DataPoints)).number(static_cast<double>(s.input.data.size())).next();
    if (!s.excluded.empty()) sh.text(w(Word::Excluded)).number(static_cast<double>(s.excluded.size())).next();
    sh.next();

    parameterTable(sh, c);
    sh.next();
    // Moduli that do not vary have no R² or Se/Sy: the words instead, flagged as failed.
    const char* outside = w(Word::OutsideTheAASHTOR62Limit);
    const char* noVariation = w(Word::NoVariation);
    sh.text("R2");
    (s.stats.noVariation ? sh.text(noVariation) : sh.number(s.stats.R2)).text(s.flagR2 ? outside : "").next();
    sh.text("Se/Sy");
    (s.stats.noVariation ? sh.text(noVariation) : sh.number(s.stats.SeSy))
        .text(s.flagSeSy ? outside : "")
        .next();
    sh.text(w(Word::SumOfSquaresS)).number(s.fit.S).next();
    sh.text(w(Word::Converged)).text(s.fit.converged ? w(Word::Yes) : "no").next();
    sh.text(w(Word::Iterations)).number(s.fit.iterations).next();
    if (s.catalogue) {
        sh.text("AICc").number(s.catalogue->aicc).next();
        sh.text(w(Word::AtABound));
        for (const auto& k : s.fit.atBound) sh.text(k);
        sh.next();
    }
}

// A row left out of the fit, where the curve puts it: its shift and predicted modulus, no
// squared error, then the mark and the reason.
void excludedRow(Sheet& sh, const Context& c, const ExcludedRow& e) {
    const double T = temperatureInUnits(e.data[0], c.s.input.units);
    const double logAT = logShiftAt(c.s, T);
    sh.number(T).number(e.data[1]).number(modulusInUnits(e.data[2], c.s.input.units));
    if (std::isfinite(e.phase))
        sh.number(e.phase);
    else
        sh.skip();
    sh.number(logAT).number(e.data[1] * std::pow(10.0, logAT)).number(modulusAtTemperature(c.s, T, e.data[1]));
    sh.skip().text(c.w(Word::Yes)).text(e.reason).next();
}

void dataSheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    const Solution& s = c.s;
    Sheet sh(wb, c.w(Word::Data), bold);
    sh.heading("T (" + c.tUnit + ")")
        .heading(c.w(Word::FrequencyHz))
        .heading(c.si ? "|E*| (MPa)" : "|E*| (ksi)")
        .heading(c.w(Word::PhaseAngle))
        .heading("log a(T)")
        .heading(c.w(Word::ReducedFrequencyHz))
        .heading(c.w(Word::PredictedE) + c.eUnit + ")")
        .heading(c.w(Word::SquaredError));
    if (!s.excluded.empty()) sh.heading(c.w(Word::Excluded)).heading(c.w(Word::Reason));
    // Rows from test machines' summary files: why a fitted row fails the quality limits (an
    // excluded one has its reason already). No column where no row fails.
    const std::vector<std::string> flags = qualityFlags(s.input.quality, c.w.language);
    const bool judged = flags.size() == s.table.rows.size() &&
                        std::any_of(flags.begin(), flags.end(), [](const std::string& f) { return !f.empty(); });
    if (judged) sh.heading(c.w(Word::Quality));
    sh.next();
    // The rows in the order they were given: the fitted ones from the table, the excluded ones
    // (no squared error: they are not in the fit) marked, with their reasons.
    const auto& rows = s.table.rows;
    std::size_t fitted = 0, left = 0;
    while (fitted < rows.size() || left < s.excluded.size()) {
        if (left < s.excluded.size() && s.excluded[left].row == fitted + left) {
            excludedRow(sh, c, s.excluded[left++]);
            continue;
        }
        const std::size_t i = fitted++;
        const auto& r = rows[i];  // °F, Hz, ksi, psi, log aT, log wr, …, Epred (psi), wr, error²
        // As typed: a 4 °C row is 4 in the cell, not the °F round trip's 4.000000000000002.
        const double T = temperatureInUnits(r[0], c.s.input.units);
        const double E = modulusInUnits(r[2], c.s.input.units);
        const double Epred = c.si ? r[8] / kPsiPerMPa : r[8];
        sh.number(T).number(r[1]).number(E);
        if (i < s.input.phase.size())
            sh.number(s.input.phase[i]);
        else
            sh.skip();
        sh.number(r[4]).number(r[9]).number(Epred).number(r[10]);
        if (judged && !flags[i].empty()) {
            if (!s.excluded.empty()) sh.skip().skip();
            sh.text(flags[i]);
        }
        sh.next();
    }
}

void curveSheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    const SampledCurve curve = denseCurve(c.s);
    const ConfidenceBand band = confidenceBand(c.s, uncertainty(c.s), curve.xC);
    Sheet sh(wb, c.w(Word::MasterCurve), bold);
    sh.heading(c.w(Word::ReducedFrequencyHz)).heading("|E*| (" + c.eUnit + ")");
    if (!band.frequencies.empty())
        sh.heading(c.w(Word::N95BandLower) + c.eUnit + ")").heading(c.w(Word::N95BandUpper) + c.eUnit + ")");
    sh.next();
    for (std::size_t k = 0; k < curve.xC.size(); ++k) {
        sh.number(curve.xC[k]).number(curve.EC[k]);
        if (k < band.lower.size()) sh.number(band.lower[k]).number(band.upper[k]);
        sh.next();
    }
}

// A table of the engine's rows (design.h): headings as bold texts (a frequency's heading is
// its number), numbers as numbers, the source of a shift factor as its word, a parameter's key
// and unit as texts; a cell without an error is left empty (a given parameter's says so).
void tableRows(Sheet& sh, const Context& c, const TableRows& rows, const std::string& temperatureHeading,
               lxw_format* extrapolated = nullptr) {
    using K = TableCell::Kind;
    for (const auto& cells : rows) {
        for (const TableCell& cell : cells) switch (cell.kind) {
            case K::TemperatureHeading: sh.heading(temperatureHeading); break;
            case K::LogShiftHeading: sh.heading("log a(T)"); break;
            case K::SourceHeading: sh.heading(c.w(Word::Source)); break;
            case K::Tested: sh.text(c.w(Word::Tested)); break;
            case K::Design: sh.text(c.w(Word::Design2)); break;
            case K::FrequencyHeading: case K::Temperature: case K::LogShift: sh.number(cell.value); break;
            // A design cell read off the fit beyond the data is shaded (the legend says so).
            case K::Modulus: case K::Phase: sh.number(cell.value, cell.outside.any() ? extrapolated : nullptr); break;
            case K::ParameterHeading: sh.heading(c.w(Word::Parameter)); break;
            case K::ValueHeading: sh.heading(c.w(Word::Value)); break;
            case K::UnitHeading: sh.heading(c.w(Word::Unit)); break;
            case K::StandardErrorHeading: sh.heading(c.w(Word::StandardError)); break;
            case K::LowerHeading: sh.heading(c.w(Word::N95CILower)); break;
            case K::UpperHeading: sh.heading(c.w(Word::N95CIUpper)); break;
            case K::TermHeading: sh.heading("i"); break;
            case K::RelaxationTimeHeading: sh.heading("tau (s)"); break;
            case K::TermModulusHeading: sh.heading("E (" + c.eUnit + ")"); break;
            case K::RatioHeading: sh.heading("g = E/E0"); break;
            case K::Parameter: case K::Unit: sh.text(cell.key); break;
            case K::Value: case K::StandardError: case K::Lower: case K::Upper: case K::Term: case K::RelaxationTime:
            case K::Ratio: sh.number(cell.value); break;
            case K::Held: sh.text(c.w(Word::GivenNotFitted)); break;
            case K::AtBound: case K::NoError: sh.skip(); break;
            }
        sh.next();
    }
}

// A light fill for the design cells beyond the data (light amber, as the window's shading).
constexpr lxw_color_t kExtrapolatedFill = 0xFFF0C8;

void designSheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    const DesignTable t = designTable(c.s);
    lxw_format* shaded = made(workbook_add_format(wb));
    format_set_bg_color(shaded, kExtrapolatedFill);
    Sheet sh(wb, c.w(Word::Design), bold);
    const std::string corner = "T (" + c.tUnit + ") \\ f (Hz)";
    sh.heading("|E*| (" + c.eUnit + ")").next();
    tableRows(sh, c, designTableRows(t), corner, shaded);
    sh.next();
    sh.heading(c.w(t.phaseSource == PhaseSource::Model ? Word::PhaseAngleOfTheModel : Word::PhaseAngleFromTheSlope)).next();
    tableRows(sh, c, designPhaseRows(t), corner, shaded);
    sh.next();
    sh.blank(shaded).text(c.w(Word::ExtrapolatedCells)).next();
    sh.skip().text(c.w(Word::TestedTemperatures) + c.tUnit + ")").number(t.testedLow).number(t.testedHigh).next();
    sh.skip().text(c.w(Word::DataReducedFrequenciesHz)).number(t.reducedLow).number(t.reducedHigh).next();
}

void shiftSheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    Sheet sh(wb, c.w(Word::ShiftFactors), bold);
    tableRows(sh, c, shiftFactorRows(shiftFactors(c.s)), "T (" + c.tUnit + ")");
}

// The Prony series of the relaxation modulus for finite-element models (τ in s, moduli in the
// solve's unit); a curve too steep for a series gets the reason instead of numbers.
void pronySheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    Sheet sh(wb, "Prony", bold);
    PronySeries p;
    try {
        p = fitProny(c.s);
    } catch (const ComputationError& e) {
        sh.text(c.w(Word::NoPronySeries) + std::string(e.what())).next();
        return;
    }
    sh.heading("E0 (" + c.eUnit + ")").number(p.E0).next();
    sh.heading("Einf (" + c.eUnit + ")").number(p.Einf).next();
    sh.heading(c.w(Word::LargestRelativeEDifference)).number(p.maxRelDiff);
    sh.next().next();
    sh.heading("tau (s)").heading("E (" + c.eUnit + ")").heading("g = E/E0").next();
    const TableRows terms = pronyRows(p);
    for (auto row = terms.begin() + 1; row != terms.end(); ++row)
        sh.number((*row)[1].value).number((*row)[2].value).number((*row)[3].value).next();
}

// The creep compliance D(t) interconverted from the same series: D0, the long-time behaviour
// and the retardation terms (λ in s, D in 1/psi or 1/MPa).
void complianceSheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    Sheet sh(wb, c.w(Word::CreepCompliance), bold);
    CreepCompliance d;
    try {
        d = creepCompliance(fitProny(c.s));
    } catch (const ComputationError& e) {
        sh.text(c.w(Word::NoCreepCompliance) + std::string(e.what())).next();
        return;
    }
    const std::string unit = "1/" + c.eUnit;
    sh.text(std::string("D(t) = D0 + Σ Dj (1 − exp(−t/λj))") + (d.eta > 0.0 ? " + t/eta" : "")).next();
    sh.heading("D0 (" + unit + ")").number(d.D0).next();
    if (d.eta > 0.0)
        sh.heading("eta (" + c.eUnit + "·s)").number(d.eta).next();
    else
        sh.heading("D_inf (" + unit + ")").number(d.Dinf).next();
    sh.next();
    sh.heading(c.w(Word::RetardationLambda)).heading("D (" + unit + ")").next();
    for (const RetardationTerm& t : d.terms) sh.number(t.tau).number(t.D).next();
}

// libxlsxwriter prints every number, and every column width, with printf, which takes its
// decimal separator from LC_NUMERIC: in a program running with a decimal-comma locale (es_ES,
// de_DE) the sheets would hold "15,48" and a spreadsheet would read 15. While it lives, this
// thread prints numbers as the C locale does, whatever the process's locale.
class CNumbersOnThisThread {
public:
#ifdef _WIN32
    CNumbersOnThisThread() : mode_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        previous_ = current ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumbersOnThisThread() {
        std::setlocale(LC_NUMERIC, previous_.c_str());
        _configthreadlocale(mode_);
    }

private:
    int mode_;
    std::string previous_;
#else
    CNumbersOnThisThread() {
        const locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
        numbers_ = base ? newlocale(LC_NUMERIC_MASK, "C", base) : static_cast<locale_t>(0);
        if (!numbers_) {
            if (base) freelocale(base);
            throw WorkbookError("cannot set the C locale for numbers");
        }
        previous_ = uselocale(numbers_);
    }
    ~CNumbersOnThisThread() {
        uselocale(previous_);
        freelocale(numbers_);
    }

private:
    locale_t numbers_;
    locale_t previous_;
#endif
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;
};

// Frees a workbook that will not be closed (a sheet failed): nothing is written.
struct WorkbookOwner {
    lxw_workbook* wb;
    ~WorkbookOwner() {
        if (wb) lxw_workbook_free(wb);
    }
};

// The workbook formed and written to `path` in this process.
void fillWorkbook(const Solution& s, Language language, const std::string& source, const std::string& path) {
    const bool si = s.input.units == Units::SI;
    const Context c{s, Words{language}, si, si ? "°C" : "°F", si ? "MPa" : "psi"};
    const CNumbersOnThisThread pointDecimals;
    WorkbookOwner owner{made(workbook_new(path.c_str()))};
    lxw_format* bold = made(workbook_add_format(owner.wb));
    format_set_bold(bold);
    summarySheet(owner.wb, bold, c, source);
    dataSheet(owner.wb, bold, c);
    curveSheet(owner.wb, bold, c);
    designSheet(owner.wb, bold, c);
    shiftSheet(owner.wb, bold, c);
    pronySheet(owner.wb, bold, c);
    complianceSheet(owner.wb, bold, c);
    errno = 0;
    const lxw_error err = workbook_close(owner.wb);  // frees the workbook whatever it returns
    const int cause = errno;
    owner.wb = nullptr;
    if (err == LXW_NO_ERROR) return;
    // The zip steps report a failed allocation as a file error, with the cause in errno.
    if (err == LXW_ERROR_MEMORY_MALLOC_FAILED || cause == ENOMEM) throw std::bad_alloc();
    std::string what = std::string("cannot write the workbook: ") + lxw_strerror(err);
    if (cause != 0) what += std::string(": ") + std::strerror(cause);
    throw WorkbookError(what);
}

#ifndef _WIN32
// How the writing process ended, as its exit status.
enum ChildStatus : int { kWritten = 0, kWriteFailed = 1, kOutOfMemory = 2, kFault = 3 };

[[noreturn]] void writeInChild(int report, const Solution& s, Language language, const std::string& source,
                               const std::string& path) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    int status = kWritten;
    std::string message;
    try {
        fillWorkbook(s, language, source, path);
    } catch (const std::bad_alloc&) {
        status = kOutOfMemory;
    } catch (const WorkbookError& e) {
        status = kWriteFailed;
        message = e.what();
    } catch (const std::exception& e) {
        status = kFault;
        message = e.what();
    } catch (...) {
        status = kFault;
    }
    for (std::size_t at = 0; at < message.size();) {
        const ssize_t n = ::write(report, message.data() + at, message.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    ::_exit(status);  // no exit handlers, no flushing of the parent's buffers
}

std::string readReport(int fd) {
    std::string text;
    char block[512];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(block, static_cast<std::size_t>(n));
    }
}
#endif

}  // namespace

bool workbookAvailable() { return true; }

#ifdef _WIN32
// libxlsxwriter does not survive running out of memory (see the fork below, for other
// systems). Windows has no fork, but neither does it overcommit: memory handed out is memory
// committed. So what the writer may need, and a generous margin, is asked for first in one
// block and given back just before the workbook is formed: a process near its limit gets one
// clear "out of memory" instead of a crash part-way through the file.
constexpr std::size_t kWorkbookMarginBytes = std::size_t{64} << 20;
constexpr std::size_t kWorkbookBytesPerRow = 4096;  // every sheet's cells of one data row, with room

void writeWorkbook(const Solution& s, Language language, const std::string& source, const std::string& path) {
    {
        const std::size_t need = kWorkbookMarginBytes + kWorkbookBytesPerRow * (s.table.rows.size() + 256);
        const std::unique_ptr<char[]> reserve(new (std::nothrow) char[need]);
        if (!reserve) throw std::bad_alloc();
    }
    fillWorkbook(s, language, source, path);
}
#else
// libxlsxwriter does not survive running out of memory: after a failed allocation it goes on
// with a null row and crashes on the next cell, and it prints its own lines on stderr for
// every failure. So the workbook is formed in a child process: whatever happens there, this
// process learns it from the exit status (and the message through a pipe) and reports the one
// cause; the child's stderr goes to /dev/null.
void writeWorkbook(const Solution& s, Language language, const std::string& source, const std::string& path) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw WorkbookError(std::string("cannot start writing the workbook: ") + std::strerror(errno));
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        writeInChild(pipeFds[1], s, language, source, path);
    }
    const int forkError = errno;
    ::close(pipeFds[1]);
    if (child < 0) {
        ::close(pipeFds[0]);
        if (forkError == ENOMEM || forkError == EAGAIN) throw std::bad_alloc();
        throw WorkbookError(std::string("cannot start writing the workbook: ") + std::strerror(forkError));
    }
    const std::string message = readReport(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error(std::string("workbook writer: ") + std::strerror(errno));
    if (WIFSIGNALED(status))
        throw std::runtime_error("the workbook library stopped with signal " +
                                 std::to_string(WTERMSIG(status)) + " (out of memory?)");
    switch (WEXITSTATUS(status)) {
    case kWritten:
        return;
    case kOutOfMemory:
        throw std::bad_alloc();
    case kWriteFailed:
        throw WorkbookError(message);
    default:
        throw std::logic_error(message.empty() ? std::string("the workbook writer failed") : message);
    }
}
#endif

#endif

SaveReport saveWorkbook(const std::string& target, const Solution& s, Language language,
                        const std::string& source) {
    try {
        return saveFileThrough(target,
                               [&](const std::string& temp) { writeWorkbook(s, language, source, temp); });
    } catch (const WorkbookError& e) {
        throw WorkbookError(target + ": " + e.what());
    }
}

std::string workbookBytes(const Solution& s, Language language, const std::string& source) {
    try {
        return bytesThroughTemporaryFile(
            [&](const std::string& temp) { writeWorkbook(s, language, source, temp); });
    } catch (const WorkbookError& e) {
        throw WorkbookError(std::string(e.what()) + " (in the temporary folder)");
    }
}

}  // namespace kv
