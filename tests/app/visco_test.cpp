// SPDX-License-Identifier: GPL-3.0-or-later
// The Viscoelastic tab: added after the form's tabs, empty before a solve, filled from the
// kept solve in either language and unit system, and its exports written, copied or refused.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Figure.h"
#include "PanelVisco.h"
#include "harness.h"
#include "prony_export.h"
#include "texts.h"

namespace {

class VentanaPrueba : public VentanaPruebaBase {
public:
    using VentanaPruebaBase::panelVisco;
    using VentanaPruebaBase::solucion;
};

QString leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

class ViscoTest : public QObject {
    Q_OBJECT

private slots:
    void init() { vaciarAlmacen(); }

    void theTabComesAfterTheFormsTabsAndIsEmptyBeforeASolve() {
        VentanaPrueba w;
        auto* tabs = hijo<QTabWidget>(w, "tabWidget");
        const int i = tabs->indexOf(w.panelVisco);
        QVERIFY(i >= 3);
        QCOMPARE(tabs->tabText(i), QStringLiteral("Viscoelástico"));
        QCOMPARE(w.panelVisco->tabla()->rowCount(), 0);
        QCOMPARE(w.panelVisco->figuraFase()->seriesCount(), 0);
        for (const char* b : {"visco_csv", "visco_copiarAbaqus", "visco_guardarAbaqus", "visco_copiarAnsys",
                              "visco_guardarAnsys"})
            QVERIFY(!hijo<QPushButton>(w, b)->isEnabled());
        QVERIFY(w.panelVisco->notaFase()->text().startsWith(QStringLiteral("Resuelva")));
        // An export asked for without a solve (the signal alone) is refused with a warning.
        emit w.panelVisco->exportarCsv();
        QCOMPARE(w.avisos.size(), 1);
    }

    void aSolveFillsThePlotsTheTableAndTheSummary() {
        VentanaPrueba w;
        resolverEjemplo(w);
        QVERIFY(w.solucion.has_value());
        const kv::PronySeries p = kv::fitProny(*w.solucion);
        const kv::PhaseCheck c = kv::phaseCheck(*w.solucion);
        PanelVisco* panel = w.panelVisco;
        QCOMPARE(panel->tabla()->rowCount(), int(p.terms.size()));
        QCOMPARE(panel->tabla()->item(3, 1)->text(), QString::number(p.terms[3].E, 'g', 6));
        QCOMPARE(panel->tabla()->horizontalHeaderItem(1)->text(), QStringLiteral("Eᵢ (psi)"));
        // Predicted curve, measured points, and the flagged ones over them.
        QCOMPARE(panel->figuraFase()->seriesCount(), c.flaggedCount > 0 ? 3 : 2);
        QCOMPARE(panel->figuraRelajacion()->seriesCount(), 1);
        QCOMPARE(panel->figuraFluencia()->seriesCount(), 1);  // D(t) of the same series
        QVERIFY(panel->notaFase()->text().contains(QString::number(c.rms, 'f', 2) + QStringLiteral("°")));
        QVERIFY(panel->resumen()->text().contains(QString::number(100 * p.maxRelDiff, 'f', 1) +
                                                  QStringLiteral(" %")));
        QVERIFY(hijo<QPushButton>(w, "visco_csv")->isEnabled());

        w.idIng();
        auto* tabs = hijo<QTabWidget>(w, "tabWidget");
        QCOMPARE(tabs->tabText(tabs->indexOf(panel)), QStringLiteral("Viscoelastic"));
        QVERIFY(panel->notaFase()->text().startsWith(QStringLiteral("RMS difference")));
        QCOMPARE(panel->figuraRelajacion()->xLabel(), QStringLiteral("Time (s)"));
        QCOMPARE(panel->tabla()->rowCount(), int(p.terms.size()));
    }

    void siUnitsShowMegapascals() {
        VentanaPrueba w;
        resolverEjemplo(w, true);
        QVERIFY(w.solucion.has_value());
        QCOMPARE(w.panelVisco->tabla()->horizontalHeaderItem(1)->text(), QStringLiteral("Eᵢ (MPa)"));
        QCOMPARE(w.panelVisco->figuraRelajacion()->yLabel(), QStringLiteral("Módulo de relajación (MPa)"));
    }

    void exportsWriteCopyAndRespectACancelledDialog() {
        VentanaPrueba w;
        resolverEjemplo(w);
        QVERIFY(w.solucion.has_value());
        const kv::PronySeries p = kv::fitProny(*w.solucion);
        QTemporaryDir dir;

        w.rutaGuardar = dir.filePath(QStringLiteral("serie.csv"));
        hijo<QPushButton>(w, "visco_csv")->click();
        QCOMPARE(leer(w.rutaGuardar), QString::fromStdString(kv::pronyCsv(p, kv::Units::US)));
        QVERIFY(w.sugerencias.last().endsWith(QStringLiteral("Prony.csv")));
        QVERIFY(w.filtros.last().startsWith(QStringLiteral("CSV (Comma delimited) (*.csv);;")));
        w.tipoGuardar = textos::kFiltroPuntoYComa.en(w.idioma);
        hijo<QPushButton>(w, "visco_csv")->click();
        QCOMPARE(leer(w.rutaGuardar), QString::fromStdString(kv::pronyCsv(p, kv::Units::US, kv::CsvDialect::Semicolon)));
        w.tipoGuardar.clear();

        // The cards carry the solve's shift function.
        const kv::CardOptions tarjeta{kv::shiftForCard(*w.solucion), std::nullopt};
        w.rutaGuardar = dir.filePath(QStringLiteral("ansys.inp"));
        hijo<QPushButton>(w, "visco_guardarAnsys")->click();
        QCOMPARE(leer(w.rutaGuardar), QString::fromStdString(kv::ansysBlock(p, kv::Units::US, tarjeta)));
        QVERIFY(leer(w.rutaGuardar).contains(QStringLiteral("TB,SHIFT,1,,2,TN")));

        hijo<QPushButton>(w, "visco_copiarAbaqus")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromStdString(kv::abaqusBlock(p, kv::Units::US, tarjeta)));
        QVERIFY(hijo<QLabel>(w, "visco_aviso")->text().contains(QStringLiteral("Abaqus")));

        w.rutaGuardar.clear();  // cancelled: nothing written, nothing said
        hijo<QPushButton>(w, "visco_guardarAbaqus")->click();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
        QVERIFY(w.avisos.isEmpty());

        // A folder that has gone is reported, not taken for a saved file.
        w.rutaGuardar = dir.filePath(QStringLiteral("gone/abaqus.inp"));
        hijo<QPushButton>(w, "visco_guardarAbaqus")->click();
        QCOMPARE(w.avisos.size(), 1);
    }

    void theFieldsChooseTheSeriesAndPoissonsRatioOpensTheLsDynaCard() {
        VentanaPrueba w;
        resolverEjemplo(w);
        QVERIFY(w.solucion.has_value());
        PanelVisco* panel = w.panelVisco;
        auto* dynaGuardar = hijo<QPushButton>(w, "visco_guardarLsdyna");
        QVERIFY(!dynaGuardar->isEnabled());  // no ν yet

        // Fewest terms under 5 %: the table and the note follow.
        hijo<QLineEdit>(w, "visco_errorMax")->setText(QStringLiteral("5"));
        emit hijo<QLineEdit>(w, "visco_errorMax")->editingFinished();
        const kv::PronySeries lean = kv::fitProny(*w.solucion, {0, 0.05});
        QCOMPARE(panel->tabla()->rowCount(), int(lean.terms.size()));
        QVERIFY(panel->resumen()->text().contains(QStringLiteral("5 %")));

        // Five terms and ν: the LS-DYNA card is written with both.
        hijo<QSpinBox>(w, "visco_terminos")->setValue(5);
        QVERIFY(!hijo<QLineEdit>(w, "visco_errorMax")->isEnabled());
        hijo<QLineEdit>(w, "visco_poisson")->setText(QStringLiteral("0,35"));  // decimal comma too
        emit hijo<QLineEdit>(w, "visco_poisson")->editingFinished();
        QVERIFY(dynaGuardar->isEnabled());
        const kv::PronySeries five = kv::fitProny(*w.solucion, {5});
        QTemporaryDir dir;
        w.rutaGuardar = dir.filePath(QStringLiteral("dyna.k"));
        dynaGuardar->click();
        QCOMPARE(leer(w.rutaGuardar),
                 QString::fromStdString(kv::lsdynaBlock(five, kv::Units::US, {kv::shiftForCard(*w.solucion), 0.35})));
        QVERIFY(w.sugerencias.last().endsWith(QStringLiteral("Prony_LSDYNA.k")));

        // A ν out of range is named where it was typed; the card is not offered.
        hijo<QLineEdit>(w, "visco_poisson")->setText(QStringLiteral("0.5"));
        emit hijo<QLineEdit>(w, "visco_poisson")->editingFinished();
        QVERIFY(hijo<QLabel>(w, "visco_aviso")->text().contains(QStringLiteral("«0.5»")));
        QVERIFY(!dynaGuardar->isEnabled());
        QVERIFY(w.avisos.isEmpty());
    }
};

// A settings store of the test's own: other window tests running at the same time write
// theirs (language, remembered choices).
int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    ViscoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "visco_test.moc"
