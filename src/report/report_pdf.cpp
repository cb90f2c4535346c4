// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_pdf.h"

#include <QTranslator>

#include <QPainter>
#include <QPdfWriter>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "design.h"
#include "numbers.h"
#include "quality.h"
#include "solution_exports.h"
#include "savefile.h"
#include "viscoelastic.h"

// The report's texts are the window's catalogue's (context "Informe"), embedded in the program;
// the resource's initialiser lives outside any namespace.
static void registerCatalogues() { Q_INIT_RESOURCE(translations); }

namespace kv::report {

namespace {

// The English catalogue, loaded once; the Spanish texts are the sources themselves.
const QTranslator& englishCatalogue() {
    // The function-local static runs its initialiser on the first call only, so a report in
    // Spanish never loads the catalogue. The translator is never deleted, which keeps the returned
    // reference valid until the program ends.
    static const QTranslator* catalogue = [] {
        registerCatalogues();
        auto* t = new QTranslator;
        if (!t->load(QStringLiteral(":/i18n/korvel-vistrel_en.qm")))
            qWarning("korvel-vistrel: the English catalogue is missing from the program");
        // A failed load still returns a translator: it holds no entries, so each lookup comes back
        // empty and Writer::t() falls back to the Spanish source.
        return t;
    }();
    return *catalogue;
}

// Page geometry in points (the writer runs at 72 dpi, so one device unit is 1/72 in).
constexpr int kDpi = 72;
constexpr double kMargin = 42.0;  // about 15 mm
constexpr double kLine = 12.0;    // body line height
// Default for Writer::plot(); the Black space plot passes a smaller height of its own.
constexpr double kPlotHeight = 230.0;

QString q(const std::string& s) { return QString::fromStdString(s); }

// Lays the report out from top to bottom with one cursor, y_: each drawing method asks room() for
// space, draws at y_ and moves it down by what it used. The section functions below hold no
// position of their own, so the order in which they are called is the order on paper.
class Writer {
public:
    // Order matters here: resolution, page size and margins are set before the painter begins, so
    // that they hold for the first page, and width_ is read once the page is known. t() already
    // works for the title because options_ is the first member initialised.
    Writer(const QString& file, const ReportOptions& o) : options_(o), pdf_(file) {
        pdf_.setResolution(kDpi);
        pdf_.setPageSize(QPageSize(o.page));
        // The device's own margins are zero, so the origin is the corner of the paper and kMargin
        // is applied by this class alone; a margin set here as well would be added to it.
        pdf_.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf_.setTitle(t(QT_TRANSLATE_NOOP("Informe", "Informe de curva maestra")));
        pdf_.setCreator(q(o.program));
        painter_.begin(&pdf_);
        // Each call adds its flag to the ones already set. Together they make QCustomPlot draw for
        // a vector device and keep it from pasting cached pixmaps, such as the tick labels, into
        // the PDF.
        painter_.setMode(QCPPainter::pmVectorized);
        painter_.setMode(QCPPainter::pmNoCaching);
        // begin() reports failure through its result, not by throwing; an inactive painter would
        // drop all drawing silently. The exception is what the program turns into exit status 1.
        if (!painter_.isActive()) throw WriteError(WriteError::Kind::Other, file.toStdString() + ": cannot write the PDF");
        // For A4 at 72 dpi the page is 595 units wide, so the text width is 595 - 84 = 511.
        width_ = pdf_.width() - 2 * kMargin;
        y_ = kMargin;
    }
    // Ending the painter completes the PDF, so the file is whole only after the Writer is
    // destroyed.
    ~Writer() { painter_.end(); }

    // A text in the report's language: the Spanish source, or its entry in the catalogue.
    QString t(const char* es) const {
        if (options_.language == Language::Spanish) return QString::fromUtf8(es);
        // The lookup key is the context plus the exact Spanish text. Editing a source string
        // without its catalogue entry makes that text appear in Spanish in an English report.
        const QString en = englishCatalogue().translate("Informe", es);
        return en.isEmpty() ? QString::fromUtf8(es) : en;
    }
    bool spanish() const { return options_.language == Language::Spanish; }

    // Resets y_ to exactly kMargin, the value table() compares against to learn that a page has
    // just begun.
    void newPage() {
        pdf_.newPage();
        y_ = kMargin;
    }
    // Starts a new page unless h more units fit above the bottom margin. On A4 (842 high) the
    // limit is 800: a 12-unit row at y_ = 788 ends on it and stays, one at 789 moves to the next
    // page. Call it before drawing, since nothing already drawn is moved.
    void room(double h) {
        if (y_ + h > pdf_.height() - kMargin) newPage();
    }
    // The 2.5 covers what follows: 0.6 of the size above, at least 1.3 for the text and 0.5 below,
    // 2.4 in all. For size 11 that is 27.5 reserved and 26.4 used by a one-line title.
    void title(const QString& s, int size = 15) {
        room(size * 2.5);
        y_ += size * 0.6;
        draw(s, size, true);
        y_ += size * 0.5;
    }
    void line(const QString& s, bool bold = false, QColor color = Qt::black) {
        room(kLine);
        painter_.setPen(color);
        draw(s, 9, bold);
        // Back to black, so that a coloured line does not tint whatever is drawn next.
        painter_.setPen(Qt::black);
    }
    void gap(double h = 6.0) { y_ += h; }

    // A table: the first row is the header; column widths as fractions of the text width.
    void table(const std::vector<QStringList>& rows, const std::vector<double>& widths,
               const std::function<QColor(int)>& rowColor = {}) {
        // Rows are placed one at a time, so a table may break across pages between any two rows.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            room(kLine);
            // The exact comparison of doubles holds because newPage() assigns this very constant.
            // A table whose own header lands at the top of a page does not repeat it: by row 1 the
            // cursor is already at kMargin + kLine.
            if (r > 0 && y_ == kMargin) header(rows.front(), widths);  // repeated on a new page
            // rowColor counts data rows from 0, so the header is left out and row r asks for r -
            // 1. Without a function, which is the default, all rows are black.
            painter_.setPen(rowColor && r > 0 ? rowColor(static_cast<int>(r) - 1) : QColor(Qt::black));
            cells(rows[r], widths, r == 0);
            painter_.setPen(Qt::black);
        }
        gap();
    }

    // Draws the plot at the full text width.
    void plot(QCustomPlot& p, double height = kPlotHeight) {
        // Asks for the whole height at once, so a plot is never split between pages.
        room(height + 4);
        painter_.save();
        // toPainter() draws from the origin, so the origin is moved to the cursor; save() and
        // restore() keep the shift, and any pen or font the plot sets, away from the text that
        // follows.
        painter_.translate(kMargin, y_);
        p.resize(static_cast<int>(width_), static_cast<int>(height));
        // The plot is never shown, so no window event would lay it out. The immediate replot after
        // the resize settles axes, ticks and legend at the final size before the export.
        p.replot(QCustomPlot::rpImmediateRefresh);
        p.toPainter(&painter_, static_cast<int>(width_), static_cast<int>(height));
        painter_.restore();
        y_ += height + 6;
    }

private:
    // The only place where text wraps. The box is far taller than the text, so its height never
    // limits the wrapping, and `used` returns the height really taken.
    void draw(const QString& s, int size, bool bold) {
        QFont f("DejaVu Sans", size);
        f.setBold(bold);
        painter_.setFont(f);
        const QRectF box(kMargin, y_, width_, 1000);
        QRectF used;
        painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s, &used);
        // Moves down by the measured height, so wrapped text pushes the rest down. The minimum of
        // 1.3 times the size gives an empty string a line too: 11.7 units at size 9.
        y_ += std::max(used.height(), double(size) * 1.3);
    }
    void header(const QStringList& h, const std::vector<double>& widths) { cells(h, widths, true); }
    // Draws one row of fixed height at y_ and moves the cursor by kLine; the caller has already
    // made room. Bold marks a header row, which also gets a rule below it.
    void cells(const QStringList& row, const std::vector<double>& widths, bool bold) {
        QFont f("DejaVu Sans", 7);
        f.setBold(bold);
        painter_.setFont(f);
        double x = kMargin;
        // Stops at the shorter of the two lists: a cell without a width is not drawn, and a width
        // without a cell stays blank. A new column therefore needs its width in the caller's list.
        for (int c = 0; c < row.size() && c < static_cast<int>(widths.size()); ++c) {
            const double w = widths[static_cast<std::size_t>(c)] * width_;
            // Cells do not wrap, because a row is one line high. Text wider than the column less 2
            // units on each side is cut with an ellipsis instead of running into the next cell.
            painter_.drawText(QRectF(x + 2, y_, w - 4, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                              painter_.fontMetrics().elidedText(row[c], Qt::ElideRight, static_cast<int>(w - 4)));
            x += w;
        }
        if (bold) painter_.drawLine(QPointF(kMargin, y_ + kLine), QPointF(kMargin + width_, y_ + kLine));
        y_ += kLine;
    }

    // Held by reference: the options must outlive the Writer. It is also declared first because
    // the constructor's calls to t() read it.
    const ReportOptions& options_;
    // Declared before painter_ so that it is destroyed after it; a paint device must outlive a
    // painter active on it.
    QPdfWriter pdf_;
    QCPPainter painter_;  // QCustomPlot draws its plots through its own painter
    // Text width between the margins, and the top of the next thing to draw, growing downwards.
    double width_ = 0.0, y_ = 0.0;
};

QString num(double v, int decimals) { return q(formatFixed(v, decimals)); }
QString real(double v) { return q(formatReal(v)); }

bool si(const Solution& s) { return s.input.units == Units::SI; }
QString modulusUnit(const Solution& s) { return si(s) ? "MPa" : "psi"; }
QString temperatureUnit(const Solution& s) { return si(s) ? QString::fromUtf8("°C") : QString::fromUtf8("°F"); }
// A °F temperature of the solve in its own unit.
double ownTemperature(const Solution& s, double f) { return temperatureInUnits(f, s.input.units); }
// A ksi modulus of the solve in its output unit (psi or MPa).
double ownModulus(const Solution& s, double ksi) { return si(s) ? ksi / kKsiPerMPa : ksi * 1000.0; }

// Colours of the test temperatures, cold (blue) to hot (red).
QColor temperatureColor(std::size_t k, std::size_t n) {
    // Position along the scale from 0 to 1; a single temperature gets 0 (blue) and avoids dividing
    // by zero. With three, the hues are 0.66, 0.33 and 0: blue, green, red.
    const double x = n > 1 ? double(k) / double(n - 1) : 0.0;
    return QColor::fromHsvF((1.0 - x) * 0.66, 0.85, 0.8);
}

// The test temperatures the plots colour by, ascending (°F): the solve's (kv::TestTemperature),
// each with its rows, and the excluded rows with the nearest one within the grouping tolerance;
// an excluded row farther than that from every one stands at its own temperature.
struct TestedColour {
    double temperatureF = 0.0;
    // Both lists hold indices, not values: `rows` into the fitted points (pointsWr, pointsE,
    // input.phase), `excluded` into Solution::excluded.
    std::vector<std::size_t> rows, excluded;
};
std::vector<TestedColour> testedTemperatures(const Solution& s) {
    std::vector<TestedColour> out;
    if (s.fitData)
        for (const TestTemperature& t : s.fitData->tests) out.push_back({t.nominal, t.rows, {}});
    // Marks where the solve's own groups end. Those before it take excluded rows within the
    // tolerance; those appended below exist only for excluded rows and match on the identical
    // temperature, so they do not grow into groups by tolerance.
    const std::size_t solved = out.size();
    // The tolerance in °F (1.8 per kelvin), with the slack the grouping gives a gap equal to it.
    const double toleranceF =
        s.fitData ? (s.fitData->toleranceK + kSameTemperatureK) * kRankinePerKelvin : 0.0;
    for (std::size_t k = 0; k < s.excluded.size(); ++k) {
        const double t = s.excluded[k].data[0];
        // Found anew for each excluded row, since a push_back in an earlier turn may have moved
        // the elements.
        TestedColour* near = nullptr;
        for (std::size_t g = 0; g < out.size(); ++g) {
            const bool within = g < solved ? std::fabs(out[g].temperatureF - t) <= toleranceF : out[g].temperatureF == t;
            // The closest group wins and a tie keeps the earlier one. With groups at 70 and 73 °F
            // and a tolerance of 1.8 °F, an excluded row at 71.5 is 1.5 from both and goes to 70.
            if (within && (!near || std::fabs(out[g].temperatureF - t) < std::fabs(near->temperatureF - t)))
                near = &out[g];
        }
        if (!near) {
            out.push_back({t, {}, {}});
            // Taken after the push_back, which may reallocate the vector.
            near = &out.back();
        }
        near->excluded.push_back(k);
    }
    // Sorted only now, because the test against `solved` relies on the order of insertion. The
    // plots turn the position in this list into a colour, so it must run from cold to hot.
    std::stable_sort(out.begin(), out.end(),
                     [](const TestedColour& a, const TestedColour& b) { return a.temperatureF < b.temperatureF; });
    return out;
}

void logAxes(QCustomPlot& p, bool logX, bool logY) {
    // Logarithmic ticks, one ticker shared by whichever axes use it. The number format "eb" with
    // precision 0 writes the labels as plain powers of ten, such as 10 with a raised 3.
    const auto ticker = QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog);
    if (logX) {
        p.xAxis->setScaleType(QCPAxis::stLogarithmic);
        p.xAxis->setTicker(ticker);
        p.xAxis->setNumberFormat("eb");
        p.xAxis->setNumberPrecision(0);
    }
    if (logY) {
        p.yAxis->setScaleType(QCPAxis::stLogarithmic);
        p.yAxis->setTicker(ticker);
        p.yAxis->setNumberFormat("eb");
        p.yAxis->setNumberPrecision(0);
    }
    p.legend->setVisible(true);
    p.legend->setFont(QFont("DejaVu Sans", 7));
    p.legend->setIconSize(14, 8);
    p.legend->setRowSpacing(0);
}

// Adds one unjoined series of circles, solid or with a white centre; the plot owns the returned
// graph.
QCPGraph* markers(QCustomPlot& p, const QVector<double>& x, const QVector<double>& y, QColor c, bool hollow,
                  const QString& name) {
    QCPGraph* g = p.addGraph();
    g->setData(x, y);
    g->setLineStyle(QCPGraph::lsNone);
    g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, c, hollow ? QColor(Qt::white) : c, 5));
    g->setName(name);
    // addGraph() puts each new graph in the legend by itself. An empty name asks for no entry, and
    // the last item is this graph's as long as nothing else has been added since.
    if (name.isEmpty()) p.legend->removeItem(p.legend->itemCount() - 1);
    return g;
}

// Draws the fitted points by temperature, then the excluded ones hollow, then the curve over them.
// The fitted points come already shifted from the solve; the excluded ones are shifted here.
void masterCurvePlot(Writer& w, const Solution& s) {
    QCustomPlot p;
    logAxes(p, true, true);
    const auto temps = testedTemperatures(s);
    for (std::size_t k = 0; k < temps.size(); ++k) {
        QVector<double> x, y, hx, hy;
        for (std::size_t i : temps[k].rows) {
            x << s.pointsWr[i];
            y << s.pointsE[i];
        }
        for (std::size_t j : temps[k].excluded) {
            const auto& e = s.excluded[j];
            // An excluded row has no reduced frequency from the solve, so it is its frequency
            // times a(T) from the fit: 10 Hz with log a(T) = 2 lands at 1000 Hz. The stored
            // temperature is in °F and goes to logShiftAt() in the solve's unit.
            hx << e.data[1] * std::pow(10.0, logShiftAt(s, ownTemperature(s, e.data[0])));
            // Stored in ksi, plotted on the axis' unit: 500 ksi becomes 500000 psi, or its value
            // in MPa for an SI solve.
            hy << ownModulus(s, e.data[2]);
        }
        const QColor c = temperatureColor(k, temps.size());
        // Drawn even when the group has no fitted rows: the empty series still gives the
        // temperature its legend entry, which the unnamed hollow series below does not.
        markers(p, x, y, c, false, num(ownTemperature(s, temps[k].temperatureF), 1) + " " + temperatureUnit(s));
        if (!hx.isEmpty()) markers(p, hx, hy, c, true, {});
    }
    QCPGraph* curve = p.addGraph();
    const SampledCurve dense = denseCurve(s);
    curve->setData(QVector<double>(dense.xC.begin(), dense.xC.end()), QVector<double>(dense.EC.begin(), dense.EC.end()));
    curve->setPen(QPen(Qt::black, 1.2));
    curve->setName(w.t(QT_TRANSLATE_NOOP("Informe", "Curva maestra")));
    // Fits the axes to the data first; the widening that follows acts on the range set here.
    p.rescaleAxes();
    p.yAxis->scaleRange(1.15);  // markers at the extremes drawn whole
    // The curve rises to the right: the lower right stays empty.
    p.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignRight);
    p.xAxis->setLabel(w.t(QT_TRANSLATE_NOOP("Informe", "Frecuencia reducida (Hz)")));
    p.yAxis->setLabel("|E*| (" + modulusUnit(s) + ")");
    w.plot(p);
    if (!s.excluded.empty())
        w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Círculos huecos: puntos excluidos del ajuste.")));
}

// Modulus against measured phase angle, fitted points only. It takes its groups from the same
// function as the master curve, excluded-only ones included, so a temperature has the same colour
// in both plots.
void blackSpacePlot(Writer& w, const Solution& s) {
    QCustomPlot p;
    // Only the modulus axis is logarithmic; the phase angle stays linear in degrees.
    logAxes(p, false, true);
    const auto temps = testedTemperatures(s);
    for (std::size_t k = 0; k < temps.size(); ++k) {
        QVector<double> x, y;
        // Phase angles are optional: the list may be shorter than the data or hold non-finite
        // entries, and those points are left out. The index i means the same row in input.phase
        // and in pointsE.
        for (std::size_t i : temps[k].rows)
            if (i < s.input.phase.size() && std::isfinite(s.input.phase[i])) {
                x << s.input.phase[i];
                y << s.pointsE[i];
            }
        markers(p, x, y, temperatureColor(k, temps.size()), false,
                num(ownTemperature(s, temps[k].temperatureF), 1) + " " + temperatureUnit(s));
    }
    p.rescaleAxes();
    p.yAxis->scaleRange(1.15);
    p.xAxis->scaleRange(1.08);
    // Stiff points sit at small phase angles, soft ones at large: the lower left stays empty.
    p.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignLeft);
    p.xAxis->setLabel(w.t(QT_TRANSLATE_NOOP("Informe", "Ángulo de fase (°)")));
    p.yAxis->setLabel("|E*| (" + modulusUnit(s) + ")");
    w.plot(p, 190);
}

void header(Writer& w, const ReportMixture& m, const ReportOptions& o) {
    const Solution& s = m.solution;
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Informe de curva maestra")) + QString::fromUtf8(" — ") + q(m.name), 14);
    if (!o.project.empty()) w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Proyecto: ")) + q(o.project));
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Mezcla: ")) + q(m.name));
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Archivo de entrada: ")) + (m.source.empty() ? QString("-") : q(m.source)));
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Fecha: ")) + o.date.toString(Qt::ISODate));
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Versión del programa: ")) + q(o.program));
    // A US customary report mixes two modulus units: the input table is in ksi, as entered, and
    // the results are in psi.
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Unidades: ")) + (si(s) ? QString::fromUtf8("MPa, °C") : w.t(QT_TRANSLATE_NOOP("Informe", "ksi (tabla), psi (resultados), °F"))));
    // The language is not tested here: the whole sentence is a catalogue key, and its entry
    // decides what a translated report prints.
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Idioma: español")));
    if (!m.notes.empty()) w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Notas: ")) + q(m.notes));
}

// Prints the input as the text of its cells, not as values of the solve, so excluded rows appear
// too and in their original order. The row number, from 1, is the one the quality section refers
// to.
void inputTable(Writer& w, const ReportMixture& m) {
    const Solution& s = m.solution;
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Datos de entrada")), 11);
    std::vector<QStringList> rows{{"#", "T (" + temperatureUnit(s) + ")", w.t(QT_TRANSLATE_NOOP("Informe", "Frecuencia (Hz)")),
                                   QString("|E*| (") + (si(s) ? "MPa" : "ksi") + ")", w.t(QT_TRANSLATE_NOOP("Informe", "Fase (°)")),
                                   w.t(QT_TRANSLATE_NOOP("Informe", "Probeta")), w.t(QT_TRANSLATE_NOOP("Informe", "Excluido (motivo)"))}};
    for (std::size_t i = 0; i < m.rows.size(); ++i) {
        // The exclusion, reason and specimen lists run parallel to the rows but may be shorter; a
        // row beyond their end counts as not excluded, with no reason and no specimen.
        const bool out = i < m.excluded.size() && m.excluded[i];
        const QString reason = i < m.reasons.size() ? q(m.reasons[i]) : QString();
        rows.push_back({QString::number(i + 1), q(m.rows[i][0]), q(m.rows[i][1]), q(m.rows[i][2]), q(m.rows[i][3]),
                        i < m.specimens.size() ? q(m.specimens[i]) : QString(),
                        out ? w.t(QT_TRANSLATE_NOOP("Informe", "sí")) + (reason.isEmpty() ? QString() : " (" + reason + ")") : QString()});
    }
    // Excluded rows in grey. The index is that of the data row, so it reads m.excluded directly.
    w.table(rows, {0.06, 0.12, 0.16, 0.14, 0.1, 0.14, 0.28}, [&](int r) {
        return r < static_cast<int>(m.excluded.size()) && m.excluded[static_cast<std::size_t>(r)] ? QColor(150, 150, 150)
                                                                                                  : QColor(Qt::black);
    });
}

// Temperature mark first: a cell outside both ranges reads "*†", one inside both gets nothing.
QString outsideMarks(const Extrapolation& e) {
    return QString(e.temperature ? "*" : "") + QString::fromUtf8(e.frequency ? "†" : "");
}

// The specimens of summary files: identification, target temperature, dimensions, test date.
void specimenSection(Writer& w, const ReportMixture& m) {
    if (m.specimenInfo.empty()) return;
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Probetas ensayadas")), 11);
    // A missing value prints "-", which keeps it apart from a measured zero. These columns are in
    // °C and mm whatever the units of the solve.
    const auto number = [](const std::optional<double>& v) { return v ? q(formatReal(*v)) : QString("-"); };
    std::vector<QStringList> rows{{w.t(QT_TRANSLATE_NOOP("Informe", "Probeta")),
                                   w.t(QT_TRANSLATE_NOOP("Informe", "Temperatura objetivo (°C)")),
                                   w.t(QT_TRANSLATE_NOOP("Informe", "Diámetro (mm)")),
                                   w.t(QT_TRANSLATE_NOOP("Informe", "Altura (mm)")),
                                   w.t(QT_TRANSLATE_NOOP("Informe", "Fecha del ensayo"))}};
    for (const SpecimenInfo& sp : m.specimenInfo)
        rows.push_back({sp.specimen.empty() ? QString("-") : q(sp.specimen), number(sp.targetTemperatureC),
                        number(sp.diameterMm), number(sp.heightMm), sp.testDate.empty() ? QString("-") : q(sp.testDate)});
    w.table(rows, {0.2, 0.22, 0.18, 0.18, 0.22}, [](int) { return QColor(Qt::black); });
}

// The rows whose quality indicators fail the test standard's limits, with the reasons; nothing
// for files without indicators.
void qualitySection(Writer& w, const ReportMixture& m) {
    const std::vector<std::string> flags = qualityFlags(m.quality, w.spanish() ? Language::Spanish : Language::English);
    // An empty string means that the row has no flag. all_of is true for an empty list as well, so
    // a mixture with no quality rows prints no title and no table.
    if (std::all_of(flags.begin(), flags.end(), [](const std::string& f) { return f.empty(); })) return;
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Puntos fuera de los límites de calidad (AASHTO T 378)")), 11);
    std::vector<QStringList> rows{{"#", w.t(QT_TRANSLATE_NOOP("Informe", "Probeta")),
                                   w.t(QT_TRANSLATE_NOOP("Informe", "Frecuencia (Hz)")),
                                   w.t(QT_TRANSLATE_NOOP("Informe", "Motivo"))}};
    // Only flagged rows are listed, each under its number in the input table: flags {"", "x", ""}
    // give one row numbered 2.
    for (std::size_t i = 0; i < flags.size() && i < m.rows.size(); ++i)
        if (!flags[i].empty())
            rows.push_back({QString::number(i + 1), i < m.specimens.size() ? q(m.specimens[i]) : QString(),
                            q(m.rows[i][1]), q(flags[i])});
    w.table(rows, {0.06, 0.14, 0.16, 0.64}, [](int) { return QColor(Qt::black); });
}

// A table of the engine's rows (design.h) as the report shows it: temperatures to 0.1, moduli
// to kModulusDecimals, log a(T) to four decimals, a frequency heading as "25 Hz"; Prony terms
// numbered, τ in its shortest form, g to six decimals; parameters in their shortest form, "-"
// where there is no error (the parameter table itself gives each its own decimals).
std::vector<QStringList> reportRows(const Writer& w, const Solution& s, const TableRows& rows) {
    using K = TableCell::Kind;
    // Turns each cell into exactly one string, so the columns stay those of the engine's rows. The
    // switch has no default: a new cell kind needs a case here, or its cell would be missing and
    // the rest of its row would shift left.
    std::vector<QStringList> out;
    for (const auto& cells : rows) {
        QStringList r;
        for (const TableCell& c : cells) switch (c.kind) {
            case K::TemperatureHeading: r << "T (" + temperatureUnit(s) + ")"; break;
            case K::FrequencyHeading: r << real(c.value) + " Hz"; break;
            case K::LogShiftHeading: r << "log a(T)"; break;
            case K::SourceHeading: r << w.t(QT_TRANSLATE_NOOP("Informe", "Origen")); break;
            case K::Temperature: r << num(c.value, 1); break;
            // A design cell read off the fit beyond the data: * outside the tested temperatures,
            // † outside the data's reduced frequencies (the line under the table says so).
            case K::Modulus: r << num(c.value, kModulusDecimals) + outsideMarks(c.outside); break;
            case K::Phase: r << num(c.value, 1) + outsideMarks(c.outside); break;
            case K::LogShift: r << num(c.value, 4); break;
            case K::Tested: r << w.t(QT_TRANSLATE_NOOP("Informe", "ensayada")); break;
            case K::Design: r << w.t(QT_TRANSLATE_NOOP("Informe", "de diseño")); break;
            case K::TermHeading: r << "i"; break;
            case K::RelaxationTimeHeading: r << QString::fromUtf8("τ (s)"); break;
            case K::TermModulusHeading: r << "E (" + modulusUnit(s) + ")"; break;
            case K::RatioHeading: r << "g"; break;
            // The term number travels as a double; the cast prints it as an integer.
            case K::Term: r << QString::number(static_cast<long long>(c.value)); break;
            case K::RelaxationTime: r << real(c.value); break;
            case K::Ratio: r << num(c.value, 6); break;
            case K::ParameterHeading: r << w.t(QT_TRANSLATE_NOOP("Informe", "Parámetro")); break;
            case K::ValueHeading: r << w.t(QT_TRANSLATE_NOOP("Informe", "Valor")); break;
            case K::UnitHeading: r << w.t(QT_TRANSLATE_NOOP("Informe", "Unidad")); break;
            case K::StandardErrorHeading: r << w.t(QT_TRANSLATE_NOOP("Informe", "Error estándar")); break;
            case K::LowerHeading: r << w.t(QT_TRANSLATE_NOOP("Informe", "IC 95 % inferior")); break;
            case K::UpperHeading: r << w.t(QT_TRANSLATE_NOOP("Informe", "IC 95 % superior")); break;
            case K::Parameter: r << q(c.key); break;
            case K::Unit: r << (c.key.empty() ? QString("-") : q(c.key)); break;
            case K::Value: case K::StandardError: case K::Lower: case K::Upper: r << real(c.value); break;
            case K::Held: r << w.t(QT_TRANSLATE_NOOP("Informe", "dado, no ajustado")); break;
            case K::AtBound: case K::NoError: r << "-"; break;
            }
        out.push_back(r);
    }
    return out;
}

void shiftFactorTable(Writer& w, const Solution& s) {
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Factores de desplazamiento")), 11);
    w.table(reportRows(w, s, shiftFactorRows(shiftFactors(s))), {0.2, 0.2, 0.3});
}

// The fitted parameters: the sigmoid's δ, max, β, γ, then ΔEa or C1 and C2, each to the decimals
// the window shows it with; or a catalogue fit's own, the model's then the shift function's,
// with their units, to five decimals (two for J/mol). Errors and intervals to the value's
// decimals, "-" where the fit gives none.
void parameterTable(Writer& w, const Solution& s) {
    // Builds its rows itself instead of calling reportRows(), because the number of decimals
    // depends on the parameter. A cell's position has a meaning: 0 name, 1 value, 2 unit, 3
    // onwards the error and the interval.
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Parámetros")), 11);
    const bool catalogue = s.catalogue.has_value();
    const Uncertainty u = uncertainty(s);
    QStringList heading{w.t(QT_TRANSLATE_NOOP("Informe", "Parámetro")), w.t(QT_TRANSLATE_NOOP("Informe", "Valor"))};
    if (catalogue) heading << w.t(QT_TRANSLATE_NOOP("Informe", "Unidad"));
    heading << w.t(QT_TRANSLATE_NOOP("Informe", "Error estándar")) << w.t(QT_TRANSLATE_NOOP("Informe", "IC 95 % inferior"))
            << w.t(QT_TRANSLATE_NOOP("Informe", "IC 95 % superior"));
    std::vector<QStringList> rows{heading};
    using K = TableCell::Kind;
    const TableRows parameters = parameterRows(s, u);
    bool errors = false;
    // Row 0 of parameterRows() is its heading, replaced by the translated one above, so parameter
    // k is in row k + 1. Writing the bound as k + 1 < size avoids the unsigned wrap that size - 1
    // gives on an empty list.
    for (std::size_t k = 0; k + 1 < parameters.size(); ++k) {
        const std::vector<TableCell>& p = parameters[k + 1];
        const std::string& key = p[0].key;
        // A catalogue fit goes by unit, the sigmoid by position: k = 0 to 3 are its four
        // parameters and 4 is ΔEa. C1 and C2 take the places from 4 on, so they are picked by name
        // first; the min keeps any later index inside the table.
        const int decimals = catalogue         ? (p[2].key == "J/mol" ? kParameterDecimals[4] : kParameterDecimals[0])
                             : key == "C1" ? kC1Decimals
                             : key == "C2" ? kC2Decimals
                                           : kParameterDecimals[std::min<std::size_t>(k, 4)];
        QStringList r{q(key), num(p[1].value, decimals)};
        if (catalogue) r << (p[2].key.empty() ? QString("-") : q(p[2].key));
        // A held parameter has no error or interval: the text takes the first of the three columns
        // and two blanks fill the others, so the row stays as long as the heading.
        if (p[3].kind == K::Held)
            r << w.t(QT_TRANSLATE_NOOP("Informe", "dado, no ajustado")) << "" << "";
        else
            for (std::size_t c = 3; c < p.size(); ++c)
                r << (p[c].kind == K::AtBound || p[c].kind == K::NoError ? QString("-") : num(p[c].value, decimals));
        // Becomes true once any parameter has a standard error; held ones, those at a bound and
        // those without an error do not count. Only a catalogue fit reads it, to explain a table
        // that has none.
        errors |= p[3].kind == K::StandardError;
        rows.push_back(r);
    }
    if (catalogue) {
        w.table(rows, {0.2, 0.16, 0.14, 0.16, 0.16, 0.16});
        if (!errors)
            w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Sin errores estándar: ")) +
                   q(noStandardErrorsReason(s, w.spanish() ? Language::Spanish : Language::English)));
        // The note on units below belongs to the sigmoid; a catalogue fit has its own unit column.
        return;
    }
    w.table(rows, {0.16, 0.2, 0.2, 0.2, 0.2});
    if (!u.available) w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Sin errores estándar: ")) + q(u.reason));
    w.line(si(s) ? w.t(QT_TRANSLATE_NOOP("Informe", "δ y max en log10 MPa; ΔEa en J/mol; C2 en K."))
                 : w.t(QT_TRANSLATE_NOOP("Informe", "δ y max en log10 psi; ΔEa en J/mol; C2 en K.")));
}

// The model and the shift function: the sigmoid's shift method by its name as always, a
// catalogue fit's model and shift function by their names in the report's language and keys.
QString fitFunctions(const Writer& w, const Solution& s) {
    if (!s.catalogue) return q(std::string(methodName(s.shift.method)));
    const Language l = w.spanish() ? Language::Spanish : Language::English;
    return q(modelName(s, l)) + " (" + q(modelKey(s)) + "), " + q(shiftName(s, l)) + " (" + q(shiftKey(s)) + ")";
}

void statistics(Writer& w, const Solution& s) {
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Estadísticos y ajuste")), 11);
    // When the data do not vary, both statistics are replaced by this text instead of a number.
    const QString none = w.t(QT_TRANSLATE_NOOP("Informe", "sin variación"));
    const QString r2 = s.stats.noVariation ? none : num(s.stats.R2, kStatisticDecimals);
    const QString sesy = s.stats.noVariation ? none : num(s.stats.SeSy, kStatisticDecimals);
    w.line(QString::fromUtf8("R² = ") + r2 + "    Se/Sy = " + sesy);
    // The verdict reads the solve's flags, not the rounded figures above, so a value that prints
    // as the limit may fall on either side of it.
    const bool pass = !s.flagR2 && !s.flagSeSy;
    w.line(pass ? w.t(QT_TRANSLATE_NOOP("Informe", "Cumple AASHTO R 62 (R² > 0.99 y Se/Sy ≤ 0.05)"))
                : w.t(QT_TRANSLATE_NOOP("Informe", "No cumple AASHTO R 62 (R² > 0.99 y Se/Sy ≤ 0.05)")),
           true, pass ? QColor(0, 110, 0) : QColor(180, 0, 0));
    const bool reference = s.fit.method == FitMethod::Reference;
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Ajuste: ")) +
           (reference ? w.t(QT_TRANSLATE_NOOP("Informe", "de referencia (BFGS)")) : w.t(QT_TRANSLATE_NOOP("Informe", "óptimo de mínimos cuadrados"))) +
           ", " + fitFunctions(w, s) + ", Tref = " + real(s.input.tref) + " " + temperatureUnit(s));
    QString status = (s.fit.converged ? w.t(QT_TRANSLATE_NOOP("Informe", "convergió")) : w.t(QT_TRANSLATE_NOOP("Informe", "no convergió"))) +
                     ", " + QString::number(s.fit.iterations) + w.t(QT_TRANSLATE_NOOP("Informe", " iteraciones")) + ", S = " + real(s.fit.S);
    if (s.catalogue) status += ", AICc = " + real(s.catalogue->aicc);
    // Names the parameters that ended at a bound, separated by commas; nothing is added when there
    // are none.
    if (!s.fit.atBound.empty()) {
        status += w.t(QT_TRANSLATE_NOOP("Informe", "; en su límite: "));
        for (std::size_t i = 0; i < s.fit.atBound.size(); ++i) status += (i ? ", " : "") + q(s.fit.atBound[i]);
    }
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Estado: ")) + status);
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Puntos ajustados: ")) + QString::number(s.input.data.size()) +
           w.t(QT_TRANSLATE_NOOP("Informe", "; excluidos: ")) + QString::number(s.excluded.size()));
}

// Significant digits of the data's reduced-frequency span under the design table (Hz): enough to
// place a cell against it, which the table's own decimals do not need more of.
constexpr int kSpanDigits = 4;

void designTableSection(Writer& w, const Solution& s) {
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Tabla de diseño |E*|")) + " (" + modulusUnit(s) + ")", 11);
    DesignTable t;
    // The title is already on the page, so a failed computation leaves its message under it and
    // the report goes on with the next section.
    try {
        t = designTable(s);
    } catch (const ComputationError& e) {
        w.line(q(e.what()));
        return;
    }
    const std::vector<QStringList> rows = reportRows(w, s, designTableRows(t));
    // Equal columns over the full width; six columns get a sixth each. front() relies on
    // designTableRows() giving at least its heading.
    std::vector<double> widths(rows.front().size(), 1.0 / double(rows.front().size()));
    w.table(rows, widths);
    w.line(t.phaseSource == PhaseSource::Model
               ? w.t(QT_TRANSLATE_NOOP("Informe", "Ángulo de fase (°), el del modelo:"))
               : w.t(QT_TRANSLATE_NOOP("Informe", "Ángulo de fase (°), de la pendiente de |E*| (90° × d log|E*| / d log fr):")));
    const std::vector<QStringList> phase = reportRows(w, s, designPhaseRows(t));
    // The share is 1 / columns of the design table, not of this one, so the columns of both tables
    // have the same width and line up.
    w.table(phase, std::vector<double>(phase.front().size(), 1.0 / double(rows.front().size())));
    // The explanation of the marks is printed only if some cell carries one.
    if (!t.anyExtrapolated()) return;
    const QString unit = temperatureUnit(s);
    // All five values go in through one arg() call, which replaces them in a single pass, so the
    // text of one is not searched for markers. A translation must keep %1 to %5. The frequencies
    // use four significant digits: 123456.7 Hz prints as 1.235e+05.
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Extrapolado: * fuera de las temperaturas ensayadas (%1 a %2 %3); "
                                            "† frecuencia reducida f·a(T) fuera de la de los datos ajustados "
                                            "(%4 a %5 Hz)."))
               .arg(num(t.testedLow, 1), num(t.testedHigh, 1), unit, QString::number(t.reducedLow, 'g', kSpanDigits),
                    QString::number(t.reducedHigh, 'g', kSpanDigits)));
}

void phaseSection(Writer& w, const Solution& s) {
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Comprobación del ángulo de fase")), 11);
    const PhaseCheck c = phaseCheck(s);
    // A non-finite RMS stands for no phase angles to compare.
    if (!std::isfinite(c.rms)) {
        w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Sin ángulos de fase.")));
        return;
    }
    // RMS of measured minus predicted, then how many points exceed the threshold out of those
    // compared, as "3 / 30".
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "RMS medido − predicho: ")) + num(c.rms, 2) + QString::fromUtf8("°; ") +
           w.t(QT_TRANSLATE_NOOP("Informe", "puntos a más de ")) + num(c.threshold, 0) + QString::fromUtf8("°: ") +
           QString::number(c.flaggedCount) + " / " + QString::number(c.wr.size()));
}

void pronySection(Writer& w, const Solution& s) {
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Serie de Prony")), 11);
    PronySeries p;
    // A series that cannot be fitted costs only this section: the message is printed under the
    // title and the report continues.
    try {
        p = fitProny(s);
    } catch (const std::exception& e) {
        w.line(q(e.what()));
        return;
    }
    // maxRelDiff is a fraction: 0.0123 prints as 1.23 %.
    w.line(QString::fromUtf8("E∞ = ") + num(p.Einf, 2) + " " + modulusUnit(s) + QString::fromUtf8(", E0 = ") + num(p.E0, 2) +
           " " + modulusUnit(s) + ", " + QString::number(p.terms.size()) + w.t(QT_TRANSLATE_NOOP("Informe", " términos")) + ", " +
           w.t(QT_TRANSLATE_NOOP("Informe", "diferencia máxima con la curva: ")) + num(p.maxRelDiff * 100.0, 2) + " %");
    w.table(reportRows(w, s, pronyRows(p)), {0.08, 0.2, 0.25, 0.2});
}

// |E*| of a mixture at a temperature and frequency given in another mixture's units (°F and
// psi, or °C and MPa), in those units: mixtures of either system compare on one scale.
double modulusIn(const Solution& s, Units units, double temperature, double frequency) {
    // The solve is evaluated in its own units, so the temperature is converted on the way in and
    // the modulus on the way out; the frequency is in Hz in both systems. For an SI solve asked in
    // US units, 70 °F goes in as 21.1 °C and the MPa that come back are multiplied into psi.
    const Units own = s.input.units;
    if (own == units) return modulusAtTemperature(s, temperature, frequency);
    if (own == Units::SI) return modulusAtTemperature(s, (temperature - 32.0) / 1.8, frequency) * kPsiPerMPa;
    return modulusAtTemperature(s, 1.8 * temperature + 32.0, frequency) / kPsiPerMPa;
}

// Overlays the mixtures at one temperature and tabulates their ratios. The first mixture sets the
// units, the design temperatures and the denominator, so the list must not be empty; writeReport()
// calls this only for two or more.
void comparison(Writer& w, const std::vector<ReportMixture>& mixtures) {
    w.newPage();
    w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Comparación de mezclas")), 14);
    const Solution& first = mixtures.front().solution;
    const Units units = first.input.units;
    const auto& temperatures = units == Units::SI ? kDesignTemperaturesC : kDesignTemperaturesF;
    // A common reference temperature: the middle design temperature (70 °F, 21.1 °C).
    const double common = temperatures[2];
    constexpr double kFrequency = 10.0;  // Hz, the ratios' frequency
    QCustomPlot p;
    logAxes(p, true, true);
    p.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignRight);
    for (std::size_t k = 0; k < mixtures.size(); ++k) {
        QVector<double> x, y;
        // 121 points, ten per decade, from 10^-6 to 10^6 Hz. The division is by 10.0 because an
        // integer division would collapse each decade onto one frequency.
        for (int i = -60; i <= 60; ++i) {
            const double f = std::pow(10.0, i / 10.0);
            const double e = modulusIn(mixtures[k].solution, units, common, f);
            // Non-finite moduli are left out, so they affect neither the curve nor the axis range.
            if (std::isfinite(e)) {
                x << f;
                y << e;
            }
        }
        QCPGraph* g = p.addGraph();
        g->setData(x, y);
        // The temperature scale serves as a palette here: blue for the first mixture, red for the
        // last, with no thermal meaning.
        g->setPen(QPen(temperatureColor(k, mixtures.size()), 1.5));
        g->setName(q(mixtures[k].name));
    }
    p.rescaleAxes();
    p.xAxis->setLabel(w.t(QT_TRANSLATE_NOOP("Informe", "Frecuencia (Hz) a ")) + num(common, 1) + " " + temperatureUnit(first));
    p.yAxis->setLabel("|E*| (" + modulusUnit(first) + ")");
    w.plot(p);
    // Five fixed columns, then one per design temperature. The widths given below cover ten
    // columns, so a longer list of temperatures needs more widths or cells() would leave the extra
    // ones out.
    QStringList head{w.t(QT_TRANSLATE_NOOP("Informe", "Mezcla")), "Tref", QString::fromUtf8("R²"), "Se/Sy", "AASHTO R 62"};
    for (double t : temperatures) head << num(t, 1) + " " + temperatureUnit(first);
    std::vector<QStringList> rows{head};
    for (const auto& m : mixtures) {
        const Solution& s = m.solution;
        const bool pass = !s.flagR2 && !s.flagSeSy;
        // Tref is shown in the mixture's own unit, while the ratio headings are in the first
        // mixture's.
        QStringList r{q(m.name), real(s.input.tref) + " " + temperatureUnit(s),
                      s.stats.noVariation ? QString("-") : num(s.stats.R2, kStatisticDecimals),
                      s.stats.noVariation ? QString("-") : num(s.stats.SeSy, kStatisticDecimals),
                      pass ? w.t(QT_TRANSLATE_NOOP("Informe", "cumple")) : w.t(QT_TRANSLATE_NOOP("Informe", "no cumple"))};
        // Both moduli are in the first mixture's units, so the ratio has none. The first mixture's
        // row is 1.000 throughout; 12000 psi against 10000 psi gives 1.200.
        for (double t : temperatures)
            r << num(modulusIn(s, units, t, kFrequency) / modulusIn(first, units, t, kFrequency), 3);
        rows.push_back(r);
    }
    w.table(rows, {0.2, 0.1, 0.08, 0.08, 0.12, 0.084, 0.084, 0.084, 0.084, 0.084});
    w.line(w.t(QT_TRANSLATE_NOOP("Informe", "Relación |E*| / |E*| de ")) + q(mixtures.front().name) +
           w.t(QT_TRANSLATE_NOOP("Informe", " a 10 Hz en las temperaturas de diseño.")));
}

}  // namespace

// Goes by the country, not the language: Spanish for Mexico gives Letter, Spanish for Spain gives
// A4.
QPageSize::PageSizeId pageSizeFor(const QLocale& locale) {
    switch (locale.country()) {
    case QLocale::UnitedStates: case QLocale::Canada: case QLocale::Mexico: case QLocale::Chile:
    case QLocale::Colombia: case QLocale::Venezuela: case QLocale::Philippines: case QLocale::CostaRica:
    case QLocale::Guatemala: case QLocale::Panama: case QLocale::ElSalvador: case QLocale::Nicaragua:
    case QLocale::Honduras: case QLocale::DominicanRepublic: case QLocale::PuertoRico:
        return QPageSize::Letter;
    default:
        return QPageSize::A4;
    }
}

void writeReport(const std::string& path, const std::vector<ReportMixture>& mixtures, const ReportOptions& options) {
    // The PDF is drawn into the temporary file that the safe save hands over. The Writer lives
    // inside the callback, so its destructor has completed the PDF by the time control returns to
    // the save, also when a section throws.
    saveFileThrough(path, [&](const std::string& temporary) {
        Writer w(QString::fromStdString(temporary), options);
        for (std::size_t k = 0; k < mixtures.size(); ++k) {
            // The painter opens the first page by itself; a new page before the first mixture
            // would leave a blank sheet.
            if (k > 0) w.newPage();
            const ReportMixture& m = mixtures[k];
            const Solution& s = m.solution;
            header(w, m, options);
            // The two plot functions draw no title, so it is written here and for the Black space
            // plot below; the other sections write their own.
            w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Curva maestra")), 11);
            masterCurvePlot(w, s);
            statistics(w, s);
            parameterTable(w, s);
            shiftFactorTable(w, s);
            w.title(w.t(QT_TRANSLATE_NOOP("Informe", "Espacio de Black")), 11);
            blackSpacePlot(w, s);
            designTableSection(w, s);
            phaseSection(w, s);
            pronySection(w, s);
            inputTable(w, m);
            specimenSection(w, m);
            qualitySection(w, m);
        }
        // A single mixture has nothing to compare with; comparison() starts its own page.
        if (mixtures.size() > 1) comparison(w, mixtures);
    });
}

}  // namespace kv::report
