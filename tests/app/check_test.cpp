// SPDX-License-Identifier: GPL-3.0-or-later
// The data check through the real window: what lands on the Black-space and Cole-Cole
// figures, in which language and units, and that a failing check leaves everything as it was.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "Figure.h"
#include "PanelDiseno.h"
#include "catalogue_fit.h"
#include "design.h"
#include "harness.h"
#include "paneles.h"
#include "texts.h"

namespace {

// Reference values for the example data, from NumPy 1.24 polyfit (the reference data-check
// script of the project's shared reference folder): first and last rows, curve ends, R².
constexpr double kBlackFirst[2] = {3.3659744217025986, 3.4};  // (log10 2322.6, 3.4°)
constexpr double kBlackLast[2] = {1.507855871695831, 12.3};   // (log10 32.2, 12.3°)
constexpr double kQuadFirst[2] = {1.507855871695831, 20.262779138334608};
constexpr double kQuadLast[2] = {3.3659744217025986, 2.6599595697347667};
constexpr double kColeFirst[2] = {2318.5118243357374, 137.74498326752848};
constexpr double kColeLast[2] = {31.460867496815496, 6.859578438054248};
constexpr double kCubicFirst[2] = {26.963942211423127, 11.108238470208539};
constexpr double kCubicLast[2] = {2318.5118243357374, 165.2824641223653};
const QString kR2Text = QStringLiteral("0.952");  // R² = 0.9523541907047272

class Probe : public VentanaPruebaBase {
public:
    using VentanaPruebaBase::comboBox_2;
    using VentanaPruebaBase::compData;
    using VentanaPruebaBase::figure2;
    using VentanaPruebaBase::figure3;
    using VentanaPruebaBase::panelDiseno;
    using VentanaPruebaBase::solucion;
    using VentanaPruebaBase::tableWidget;
    using VentanaPruebaBase::tabWidget;
};

using Point = std::pair<double, double>;

// Every (x, y) of one plotted series, sorted by x, whatever plottable the figure uses.
std::vector<Point> pointsOf(Figure* f, int index) {
    std::vector<Point> pts;
    auto* data = f->plottable(index)->interface1D();
    for (int i = 0; i < data->dataCount(); ++i)
        pts.emplace_back(data->dataMainKey(i), data->dataMainValue(i));
    std::sort(pts.begin(), pts.end());
    return pts;
}

bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

bool holds(const std::vector<Point>& pts, const double (&p)[2]) {
    return std::any_of(pts.begin(), pts.end(),
                       [&](const Point& q) { return near(q.first, p[0]) && near(q.second, p[1]); });
}

bool hasMarkers(Figure* f, int index) {
    auto* g = qobject_cast<QCPGraph*>(f->plottable(index));
    if (g) return g->scatterStyle().shape() != QCPScatterStyle::ssNone && g->lineStyle() == QCPGraph::lsNone;
    auto* c = qobject_cast<QCPCurve*>(f->plottable(index));
    return c && c->scatterStyle().shape() != QCPScatterStyle::ssNone && c->lineStyle() == QCPCurve::lsNone;
}

}  // namespace

class CheckTest : public QObject {
    Q_OBJECT

    AlmacenTemporal config_;
    std::unique_ptr<Probe> w_;

    void fill(const std::vector<FilaTabla>& rows) { llenarTabla(*w_, rows); }
    void setLanguage(const QString& code) { code == QLatin1String("Es") ? w_->idEsp() : w_->idIng(); }
    // The example solved at Tref 70 °F with a catalogue model and the method selector's entry.
    void solveWith(const char* model, int method) {
        fill(kEjemplo);
        hijo<QLineEdit>(*w_, "le_temp")->setText(QStringLiteral("70"));
        auto* models = hijo<QComboBox>(*w_, "comboModelo");
        models->setCurrentIndex(models->findData(QString::fromLatin1(model)));
        hijo<QComboBox>(*w_, "comboBox")->setCurrentIndex(method);
        hijo<QPushButton>(*w_, "resButton")->click();
        QCOMPARE(w_->errores, 0);
        QVERIFY(w_->solucion && w_->solucion->catalogue);
    }
    Figure* phaseFigure() { return w_->findChild<Figure*>(QStringLiteral("figuraFase")); }

private slots:
    void init() {
        w_ = std::make_unique<Probe>();
        fill(kEjemplo);
        w_->tabWidget->setCurrentIndex(0);
    }
    void cleanup() { w_.reset(); }

    void drawsBothDiagramsInLanguageAndUnits_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("quadratic");
        QTest::addColumn<QString>("cubic");
        QTest::addColumn<QStringList>("blackLabels");
        QTest::addColumn<QStringList>("coleLabels");
        QTest::newRow("Spanish, ksi")
            << "Es" << 0 << "Ajuste grado 2" << QStringLiteral("Ajuste grado 3 \nR\u00B2 = ")
            << QStringList{"Log |E| (ksi)", "Ángulo de fase (°)"}
            << QStringList{"Módulo de almacenamiento, E1 (ksi)", "Módulo de perdida, E2 (ksi)"};
        QTest::newRow("Spanish, MPa")
            << "Es" << 1 << "Ajuste grado 2" << QStringLiteral("Ajuste grado 3 \nR\u00B2 = ")
            << QStringList{"Log |E| (MPa)", "Ángulo de fase (°)"}
            << QStringList{"Módulo de almacenamiento, E1 (MPa)", "Módulo de perdida, E2 (MPa)"};
        QTest::newRow("English, ksi")
            << "In" << 0 << "Quadratic adjusment" << QStringLiteral("Cubic adjusment \nR\u00B2 = ")
            << QStringList{"Log |E| (ksi)", "Phase angle (°)"}
            << QStringList{"Storage modulus, E1 (ksi)", "Loss modulus, E2 (ksi)"};
        QTest::newRow("English, MPa")
            << "In" << 1 << "Quadratic adjusment" << QStringLiteral("Cubic adjusment \nR\u00B2 = ")
            << QStringList{"Log |E| (MPa)", "Phase angle (°)"}
            << QStringList{"Storage modulus, E1 (MPa)", "Loss modulus, E2 (MPa)"};
    }
    void drawsBothDiagramsInLanguageAndUnits() {
        QFETCH(QString, language);
        QFETCH(int, units);
        QFETCH(QString, quadratic);
        QFETCH(QString, cubic);
        QFETCH(QStringList, blackLabels);
        QFETCH(QStringList, coleLabels);
        setLanguage(language);
        w_->comboBox_2->setCurrentIndex(units);
        fill(kEjemplo);  // a unit switch may relabel the table; the values stay as typed

        w_->compDat();

        QCOMPARE(w_->errores, 0);
        QCOMPARE(w_->tabWidget->currentIndex(), 1);
        Figure* black = w_->figure2;
        QCOMPARE(black->seriesCount(), 2);
        QCOMPARE(black->legendTexts(), QStringList{quadratic});
        QCOMPARE((QStringList{black->xLabel(), black->yLabel()}), blackLabels);
        // Black space: the points first, then the curve.
        QVERIFY(hasMarkers(black, 0));
        const auto points = pointsOf(black, 0);
        QCOMPARE(points.size(), kEjemplo.size());
        QVERIFY(holds(points, kBlackFirst) && holds(points, kBlackLast));
        const auto quad = pointsOf(black, 1);
        QCOMPARE(quad.size(), kEjemplo.size());
        QVERIFY(holds(quad, kQuadFirst) && holds(quad, kQuadLast));

        Figure* cole = w_->figure3;
        QCOMPARE(cole->seriesCount(), 2);
        // The legend shows "$R^{2}$" as R with a superscript 2, on a second line.
        QCOMPARE(cole->legendTexts(), QStringList{cubic + kR2Text});
        QCOMPARE((QStringList{cole->xLabel(), cole->yLabel()}), coleLabels);
        // Cole-Cole: the blue curve first, so the red points lie on top of it.
        QVERIFY(!hasMarkers(cole, 0));
        QCOMPARE(cole->plottable(0)->pen().color(), QColor(Qt::blue));
        QVERIFY(hasMarkers(cole, 1));
        const auto cubicPts = pointsOf(cole, 0);
        QVERIFY(holds(cubicPts, kCubicFirst) && holds(cubicPts, kCubicLast));
        const auto colePts = pointsOf(cole, 1);
        QCOMPARE(colePts.size(), kEjemplo.size());
        QVERIFY(holds(colePts, kColeFirst) && holds(colePts, kColeLast));

        // The solve's plot is not the check's business.
        QCOMPARE(w_->figure->seriesCount(), 0);
    }

    void buttonRunsTheCheck() {
        QVERIFY(w_->compData->isEnabled());  // the table was edited
        QTest::mouseClick(w_->compData, Qt::LeftButton);
        QCOMPARE(w_->figure2->seriesCount(), 2);
        QCOMPARE(w_->tabWidget->currentIndex(), 1);
    }

    // R² in the legend: rounded to three decimals, shortest form; "no spread" in its place
    // when the points do not determine the fit (never rounding noise such as "nan" or "-3").
    void legendR2Text_data() {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QStringList>("expected");
        // Same phase angle, moduli 100…800: E2 is proportional to E1, R² = 1 up to rounding.
        QTest::newRow("proportional") << "30.0" << QStringList{"1.0"};
        // Phase angle 0 everywhere: E2 = 0, nothing to judge.
        QTest::newRow("all zero phase") << "0" << QStringList{};
    }
    void legendR2Text() {
        QFETCH(QString, phase);
        QFETCH(QStringList, expected);
        const QByteArray p = phase.toUtf8();
        fill({{"70", "1", "100", p.constData()},
              {"70", "2", "200", p.constData()},
              {"70", "3", "400", p.constData()},
              {"70", "4", "800", p.constData()}});
        w_->compDat();
        QCOMPARE(w_->errores, 0);
        const QString legend = w_->figure3->legendTexts().value(0);
        if (expected.isEmpty()) {
            QVERIFY2(legend.endsWith(textos::kSinDispersion.en(w_->idioma)) && !legend.contains("R^{2}"),
                     qPrintable(legend));
            return;
        }
        const QString r2 = legend.mid(legend.lastIndexOf(QLatin1String(" = ")) + 3);
        QVERIFY2(expected.contains(r2), qPrintable(legend));
    }

    void singleRowDrawsOneMarkerEach() {
        fill({{"70", "10", "500", "25"}});
        w_->compDat();
        QCOMPARE(w_->errores, 0);
        QCOMPARE(pointsOf(w_->figure2, 0).size(), std::size_t(1));
        QCOMPARE(pointsOf(w_->figure3, 1).size(), std::size_t(1));
        const QString legend = w_->figure3->legendTexts().value(0);
        QVERIFY2(legend.endsWith(textos::kSinDispersion.en(w_->idioma)), qPrintable(legend));
    }

    // Values whose powers overflow the fits (they once crashed the check): the warning only.
    void hugeValuesGiveTheWarning() {
        fill({{"14", "25", "1e103", "3.4"}, {"14", "10", "2252.4", "4.6"}});
        w_->compDat();
        QCOMPARE(w_->errores, 1);
        fill({{"14", "25", "2000", "5.7e307"}, {"14", "10", "2252.4", "4.6"}});
        w_->compDat();
        QCOMPARE(w_->errores, 2);
    }

    // A failure while reading or fitting: the warning, and nothing else changes.
    void failureLeavesDiagramsAndTab_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("blank temperature") << 3 << 0 << "";
        QTest::newRow("blank frequency") << 0 << 1 << "";
        QTest::newRow("comma that may group thousands in the phase") << 29 << 3 << "12,300";
        QTest::newRow("zero modulus") << 5 << 2 << "0";
        QTest::newRow("negative modulus") << 5 << 2 << "-1707.2";
    }
    void failureLeavesDiagramsAndTab() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        w_->compDat();
        const QStringList blackLegend = w_->figure2->legendTexts();
        const QStringList coleLegend = w_->figure3->legendTexts();
        const auto blackPoints = pointsOf(w_->figure2, 0);
        const auto colePoints = pointsOf(w_->figure3, 1);
        w_->tabWidget->setCurrentIndex(0);
        w_->idIng();  // a failed check must not redraw in the new language either

        w_->tableWidget->item(row, column)->setText(text);
        w_->compDat();

        QCOMPARE(w_->errores, 1);
        QCOMPARE(w_->tabWidget->currentIndex(), 0);
        QCOMPARE(w_->figure2->seriesCount(), 2);
        QCOMPARE(w_->figure3->seriesCount(), 2);
        QCOMPARE(w_->figure2->legendTexts(), blackLegend);
        QCOMPARE(w_->figure3->legendTexts(), coleLegend);
        QVERIFY(pointsOf(w_->figure2, 0) == blackPoints);
        QVERIFY(pointsOf(w_->figure3, 1) == colePoints);
        QCOMPARE(w_->tableWidget->item(row, column)->text(), text);
    }

    void failureBeforeAnyCheckDrawsNothing() {
        w_->tableWidget->item(0, 2)->setText(QStringLiteral("abc"));
        w_->compDat();
        QCOMPARE(w_->errores, 1);
        QCOMPARE(w_->figure2->seriesCount(), 0);
        QCOMPARE(w_->figure3->seriesCount(), 0);
        QCOMPARE(w_->tabWidget->currentIndex(), 0);
    }

    // Each check replaces both drawings. A language switch retitles the last check in the new
    // language; a unit switch alone changes nothing (the diagrams keep the check's units).
    void repeatedCheckReplacesDrawings() {
        w_->idEsp();
        w_->compDat();
        w_->compDat();
        QCOMPARE(w_->figure2->seriesCount(), 2);
        QCOMPARE(w_->figure3->seriesCount(), 2);
        QCOMPARE(w_->figure2->legendTexts(), QStringList{"Ajuste grado 2"});

        w_->idIng();
        w_->comboBox_2->setCurrentIndex(1);
        QCOMPARE(w_->figure2->legendTexts(), QStringList{"Quadratic adjusment"});
        QCOMPARE(w_->figure2->xLabel(), QStringLiteral("Log |E| (ksi)"));
        QCOMPARE(w_->figure3->xLabel(), QStringLiteral("Storage modulus, E1 (ksi)"));
        w_->idEsp();
        QCOMPARE(w_->figure2->legendTexts(), QStringList{"Ajuste grado 2"});
        QCOMPARE(w_->figure3->xLabel(), QStringLiteral("Módulo de almacenamiento, E1 (ksi)"));
        w_->idIng();

        fill(kEjemplo);
        w_->compDat();
        QCOMPARE(w_->figure2->seriesCount(), 2);
        QCOMPARE(w_->figure3->seriesCount(), 2);
        QCOMPARE(w_->figure2->legendTexts(), QStringList{"Quadratic adjusment"});
        QCOMPARE(w_->figure3->legendTexts().size(), 1);
        QCOMPARE(w_->figure2->xLabel(), QStringLiteral("Log |E| (MPa)"));
        QCOMPARE(w_->errores, 0);
    }

    // 2S2P1D gives its own phase angle: the phase-angle master curve (the data at their reduced
    // frequencies), and the Black-space and Cole-Cole curves of its complex modulus through the
    // data, with or without a check; a model of |E*| alone adds nothing and hides the column.
    void modelWithItsOwnPhaseAngleDrawsItsCurves() {
        w_->idEsp();
        solveWith("2s2p1d", 0);
        const kv::Solution& s = *w_->solucion;
        Figure* phase = phaseFigure();
        QVERIFY(phase && !phase->parentWidget()->isHidden());  // its column of the Checkup tab
        QCOMPARE(phase->seriesCount(), 2);
        // The model's line: its own phase angle at each reduced frequency (Hz, at Tref).
        const auto line = pointsOf(phase, 0);
        QVERIFY(line.size() > 100);
        for (std::size_t i = 0; i < line.size(); i += 40)
            QVERIFY(near(line[i].second, kv::fittedPhaseDeg(*s.catalogue, line[i].first)));
        const auto [slowest, fastest] = std::minmax_element(s.pointsWr.begin(), s.pointsWr.end());
        QVERIFY(line.front().first < *slowest && line.back().first > *fastest);
        const auto shifted = pointsOf(phase, 1);
        QVERIFY(hasMarkers(phase, 1));
        QCOMPARE(shifted.size(), kEjemplo.size());
        for (std::size_t i = 0; i < kEjemplo.size(); ++i)
            QVERIFY(holds(shifted, {s.pointsWr[i], kEjemplo[i][3].toDouble()}));

        // No check yet: the solve's points and the model's curve, in ksi.
        const QString legend = w_->figure2->legendTexts().last();
        QVERIFY2(legend.contains(QLatin1String("2S2P1D")), qPrintable(legend));
        QCOMPARE(w_->figure2->seriesCount(), 2);
        QCOMPARE(w_->figure3->seriesCount(), 2);
        QVERIFY(holds(pointsOf(w_->figure2, 0), kBlackFirst));
        const auto black = pointsOf(w_->figure2, 1);
        const auto cole = pointsOf(w_->figure3, 1);
        QCOMPARE(black.size(), line.size());
        for (std::size_t i = 0; i < black.size(); i += 40) {
            // Black space (log10 ksi, degrees) and Cole-Cole (E', E'' in ksi) of the same E*.
            const double E = std::pow(10.0, black[i].first), radians = black[i].second * M_PI / 180.0;
            QVERIFY(std::any_of(cole.begin(), cole.end(), [&](const Point& q) {
                return std::abs(q.first - E * std::cos(radians)) <= 1e-9 * E &&
                       std::abs(q.second - E * std::sin(radians)) <= 1e-9 * E;
            }));
        }
        // The Black-space curve is the engine's log10 |E*| (psi → ksi) and phase angle.
        const kv::ModelCurves m = kv::modelCurves(*s.catalogue, line.front().first, line.back().first,
                                                  int(line.size()));
        QVERIFY(holds(black, {m.logE[7] - 3.0, m.phaseDeg[7]}));

        // A check keeps its own fits and gains the model's curves.
        w_->compDat();
        QCOMPARE(w_->figure2->seriesCount(), 3);
        QCOMPARE(w_->figure3->seriesCount(), 3);
        QCOMPARE(w_->figure2->legendTexts().first(), QStringLiteral("Ajuste grado 2"));
        QCOMPARE(w_->figure2->legendTexts().last(), legend);
        w_->idIng();  // a language switch redraws them all
        QCOMPARE(w_->figure2->seriesCount(), 3);
        QCOMPARE(w_->figure2->legendTexts().first(), QStringLiteral("Quadratic adjusment"));
        QCOMPARE(phase->seriesCount(), 2);
        w_->idEsp();

        solveWith("glsigmoid", 0);
        QVERIFY(phase->parentWidget()->isHidden());
        QCOMPARE(w_->figure2->seriesCount(), 2);
        QCOMPARE(w_->figure3->seriesCount(), 2);
    }

    // A catalogue fit's parameters carry their standard error and 95 % interval in the Solution
    // tab's fields (δ of the generalized sigmoid here) and in the Design tab's table, and the band
    // can be drawn.
    void solutionPanelShowsIntervalsOfACatalogueFit() {
        solveWith("glsigmoid", 3);  // second-order polynomial shift
        const kv::Uncertainty u = kv::uncertainty(*w_->solucion);
        QVERIFY(u.available);
        QCOMPARE(u.names.size(), std::size_t(7));
        const QString tip = hijo<QLineEdit>(*w_, "lineEdit")->toolTip();
        for (double v : {u.standardErrors[0], u.lower[0], u.upper[0]})
            QVERIFY2(tip.contains(kvapp::numeroCorto(v)), qPrintable(tip));
        QVERIFY(hijo<QLineEdit>(*w_, "lineEdit_5")->toolTip().contains(kvapp::numeroCorto(u.standardErrors[4])));
        QCOMPARE(w_->panelDiseno->tablaIncertidumbre()->rowCount(), 7);
        QCOMPARE(w_->panelDiseno->tablaIncertidumbre()->item(0, 2)->text(), kvapp::numeroCorto(u.standardErrors[0]));
        QVERIFY(w_->chkBanda->isEnabled());
    }
};

QTEST_MAIN(CheckTest)
#include "check_test.moc"
