// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "design.h"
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
std::string workbookBytes(const Solution&, Language, const std::string&) {
    throw WorkbookError("this build has no workbook export (built without libxlsxwriter)");
}

#else

namespace {

// A text in the workbook's language.
struct Words {
    bool es;
    const char* operator()(const char* spanish, const char* english) const { return es ? spanish : english; }
};

// One sheet, written row by row: text and numbers into the next cells of the current row.
class Sheet {
public:
    Sheet(lxw_workbook* wb, const char* name, lxw_format* bold)
        : ws_(workbook_add_worksheet(wb, name)), bold_(bold) {
        if (!ws_) throw WorkbookError(std::string("cannot add the sheet ") + name);
        worksheet_set_column(ws_, 0, 0, 28, nullptr);
        worksheet_set_column(ws_, 1, 12, 16, nullptr);
    }
    Sheet& text(const std::string& t) {
        worksheet_write_string(ws_, row_, col_++, t.c_str(), nullptr);
        return *this;
    }
    Sheet& heading(const std::string& t) {
        worksheet_write_string(ws_, row_, col_++, t.c_str(), bold_);
        return *this;
    }
    // A non-finite value has no number in a spreadsheet: it is written as its text.
    Sheet& number(double v) {
        if (std::isfinite(v))
            worksheet_write_number(ws_, row_, col_++, v, nullptr);
        else
            text(std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf");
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
    return c.s.fit.method == FitMethod::Reference
               ? c.w("referencia (BFGS)", "reference (BFGS)")
               : c.w("óptimo de mínimos cuadrados", "least-squares optimum");
}

// Displayed value of a fitted parameter: δ and max in log10 MPa under SI, as the window shows.
double shownParameter(const Context& c, std::size_t k, double v) {
    return (c.si && k < 2) ? v + kLogPsiToLogMPa : v;
}

void summarySheet(lxw_workbook* wb, lxw_format* bold, const Context& c, const std::string& source) {
    const Solution& s = c.s;
    const Words& w = c.w;
    Sheet sh(wb, w("Resumen", "Summary"), bold);
    sh.heading("Korvel-Vistrel").text(w("Curva maestra de |E*|", "|E*| master curve")).next();
    sh.text(w("Archivo de datos", "Input file")).text(source).next();
    sh.text(w("Unidades", "Units")).text(c.si ? "SI (MPa-C)" : "US (ksi-F)").next();
    sh.text(w("Módulos en", "Moduli in")).text(c.eUnit).next();
    sh.text(w("Método de desplazamiento", "Shift method"))
        .text(std::string(methodName(s.shift.method)))
        .next();
    sh.text(w("Ajuste", "Fit")).text(fitName(c)).next();
    sh.text("Tref (" + c.tUnit + ")").number(s.input.tref).next();
    if (usesWlf(s.shift.method)) {
        sh.text("C1").number(s.shift.C1).next();
        sh.text("C2 (K)").number(s.shift.C2).next();
    }
    sh.text(w("Cantidad de datos", "Data points")).number(static_cast<double>(s.input.data.size())).next();
    sh.next();

    const Uncertainty u = uncertainty(s);
    sh.heading(w("Parámetro", "Parameter"))
        .heading(w("Valor", "Value"))
        .heading(w("Error estándar", "Standard error"))
        .heading(w("IC 95 % inferior", "95 % CI lower"))
        .heading(w("IC 95 % superior", "95 % CI upper"))
        .next();
    for (std::size_t k = 0; k < u.names.size(); ++k) {
        const double value = k < 4                 ? s.theta[k]
                             : u.names[k] == "dEa" ? s.theta[4]
                             : u.names[k] == "C1"  ? s.shift.C1
                                                   : s.shift.C2;
        sh.text(u.names[k]).number(shownParameter(c, k, value));
        if (u.available)
            sh.number(u.standardErrors[k])
                .number(shownParameter(c, k, u.lower[k]))
                .number(shownParameter(c, k, u.upper[k]));
        sh.next();
    }
    if (!u.available)
        sh.text(w("Sin errores estándar", "No standard errors"))
            .text(u.why == Uncertainty::Why::Singular
                      ? w("la matriz de covarianza es singular", "the covariance matrix is singular")
                      : u.reason)
            .next();
    sh.next();
    // Moduli that do not vary have no R² or Se/Sy: the words instead, flagged as failed.
    const char* outside = w("fuera del límite AASHTO R 62", "outside the AASHTO R 62 limit");
    const char* noVariation = w(kNoVariationEs, kNoVariationEn);
    sh.text("R2");
    (s.stats.noVariation ? sh.text(noVariation) : sh.number(s.stats.R2)).text(s.flagR2 ? outside : "").next();
    sh.text("Se/Sy");
    (s.stats.noVariation ? sh.text(noVariation) : sh.number(s.stats.SeSy))
        .text(s.flagSeSy ? outside : "")
        .next();
    sh.text(w("Suma de cuadrados S", "Sum of squares S")).number(s.fit.S).next();
    sh.text(w("Convergió", "Converged")).text(s.fit.converged ? w("sí", "yes") : "no").next();
    sh.text(w("Iteraciones", "Iterations")).number(s.fit.iterations).next();
}

void dataSheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    const Solution& s = c.s;
    Sheet sh(wb, c.w("Datos", "Data"), bold);
    sh.heading("T (" + c.tUnit + ")")
        .heading(c.w("Frecuencia (Hz)", "Frequency (Hz)"))
        .heading(c.si ? "|E*| (MPa)" : "|E*| (ksi)")
        .heading(c.w("Fase (°)", "Phase angle (°)"))
        .heading("log a(T)")
        .heading(c.w("Frecuencia reducida (Hz)", "Reduced frequency (Hz)"))
        .heading(c.w("|E*| predicho (", "Predicted |E*| (") + c.eUnit + ")")
        .heading(c.w("Error al cuadrado", "Squared error"))
        .next();
    const auto& rows = s.table.rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];  // °F, Hz, ksi, psi, log aT, log wr, …, Epred (psi), wr, error²
        const double T = c.si ? (r[0] - 32.0) / 1.8 : r[0];
        const double E = c.si ? r[2] / kKsiPerMPa : r[2];
        const double Epred = c.si ? r[8] / kPsiPerMPa : r[8];
        sh.number(T).number(r[1]).number(E);
        if (i < s.input.phase.size())
            sh.number(s.input.phase[i]);
        else
            sh.skip();
        sh.number(r[4]).number(r[9]).number(Epred).number(r[10]).next();
    }
}

void curveSheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    const SampledCurve curve = denseCurve(c.s);
    const ConfidenceBand band = confidenceBand(c.s, uncertainty(c.s), curve.xC);
    Sheet sh(wb, c.w("Curva maestra", "Master curve"), bold);
    sh.heading(c.w("Frecuencia reducida (Hz)", "Reduced frequency (Hz)")).heading("|E*| (" + c.eUnit + ")");
    if (!band.frequencies.empty())
        sh.heading(c.w("IC 95 % inferior (", "95 % band lower (") + c.eUnit + ")")
            .heading(c.w("IC 95 % superior (", "95 % band upper (") + c.eUnit + ")");
    sh.next();
    for (std::size_t k = 0; k < curve.xC.size(); ++k) {
        sh.number(curve.xC[k]).number(curve.EC[k]);
        if (k < band.lower.size()) sh.number(band.lower[k]).number(band.upper[k]);
        sh.next();
    }
}

void designSheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    const DesignTable t = designTable(c.s);
    Sheet sh(wb, c.w("Diseño", "Design"), bold);
    sh.heading("|E*| (" + c.eUnit + ")").next();
    sh.heading("T (" + c.tUnit + ") \\ f (Hz)");
    for (double f : t.frequencies) sh.number(f);
    sh.heading("log a(T)").next();
    for (std::size_t i = 0; i < t.temperatures.size(); ++i) {
        sh.number(t.temperatures[i]);
        for (double e : t.modulus[i]) sh.number(e);
        sh.number(t.logAT[i]).next();
    }
}

void shiftSheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    Sheet sh(wb, c.w("Desplazamiento", "Shift factors"), bold);
    sh.heading("T (" + c.tUnit + ")").heading("log a(T)").heading(c.w("Origen", "Source")).next();
    for (const ShiftFactor& f : shiftFactors(c.s))
        sh.number(f.temperature)
            .number(f.logAT)
            .text(f.tested ? c.w("ensayo", "tested") : c.w("diseño", "design"))
            .next();
}

// The Prony series of the relaxation modulus for finite-element models (τ in s, moduli in the
// solve's unit); a curve too steep for a series gets the reason instead of numbers.
void pronySheet(lxw_workbook* wb, lxw_format* bold, const Context& c) {
    Sheet sh(wb, "Prony", bold);
    PronySeries p;
    try {
        p = fitProny(c.s);
    } catch (const ComputationError& e) {
        sh.text(c.w("Sin serie de Prony: ", "No Prony series: ") + std::string(e.what())).next();
        return;
    }
    sh.heading("E0 (" + c.eUnit + ")").number(p.E0).next();
    sh.heading("Einf (" + c.eUnit + ")").number(p.Einf).next();
    sh.heading(c.w("Mayor diferencia relativa de |E*|", "Largest relative |E*| difference"))
        .number(p.maxRelDiff);
    sh.next().next();
    sh.heading("tau (s)").heading("E (" + c.eUnit + ")").heading("g = E/E0").next();
    for (const PronyTerm& t : p.terms) sh.number(t.tau).number(t.E).number(t.g).next();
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

// A name in the system's temporary folder that no other workbook of this process or another
// is using.
std::filesystem::path temporaryPath() {
    static std::random_device device;
    const auto folder = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = folder / ("kv-workbook-" + std::to_string(device()) + ".xlsx");
        if (!std::filesystem::exists(candidate)) return candidate;
    }
    throw WorkbookError("no free temporary file name");
}

}  // namespace

bool workbookAvailable() { return true; }

std::string workbookBytes(const Solution& s, Language language, const std::string& source) {
    const bool si = s.input.units == Units::SI;
    const Context c{s, Words{language == Language::Spanish}, si, si ? "°C" : "°F", si ? "MPa" : "psi"};
    const auto path = temporaryPath();
    const CNumbersOnThisThread pointDecimals;
    lxw_workbook* wb = workbook_new(path.string().c_str());
    if (!wb) throw WorkbookError("cannot start the workbook");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    try {
        summarySheet(wb, bold, c, source);
        dataSheet(wb, bold, c);
        curveSheet(wb, bold, c);
        designSheet(wb, bold, c);
        shiftSheet(wb, bold, c);
        pronySheet(wb, bold, c);
    } catch (...) {
        workbook_close(wb);
        std::filesystem::remove(path);
        throw;
    }
    const lxw_error err = workbook_close(wb);
    std::string bytes;
    if (err == LXW_NO_ERROR) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        bytes = buffer.str();
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (err != LXW_NO_ERROR)
        throw WorkbookError(std::string("cannot write the workbook: ") + lxw_strerror(err));
    if (bytes.empty()) throw WorkbookError("the workbook came out empty");
    return bytes;
}

#endif

}  // namespace kv
