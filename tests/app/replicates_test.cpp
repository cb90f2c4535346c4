// SPDX-License-Identifier: GPL-3.0-or-later
// Replicate specimens in the window: a data file's Probeta column kept by row, shown and
// saved in the project; the Replicates window's statistics per temperature and frequency with
// excluded rows left out and the flag following the limit; fitting the means giving the
// command line's `solve --replicates means` to the bit; and measured temperatures grouped into
// test temperatures by the Serie column or the tolerance field, as the command line groups them.
#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogoReplicas.h"
#include "PanelDiseno.h"
#include "TablaEntrada.h"
#include "harness.h"

namespace {

class VentanaPrueba : public VentanaPruebaBase {
public:
    using Ventana::abrirProyectoRuta;
    using Ventana::abrirReplicas;
    using Ventana::ajustarMedias;
    using Ventana::cambiarMezcla;
    using Ventana::dialogoReplicas;
    using Ventana::excluirSeleccion;
    using Ventana::filaExcluida;
    using Ventana::panelDiseno;
    using Ventana::solucionDesactualizada;
    using Ventana::tablaEntrada;
};

// Three specimens at two frequencies (40 °F) and a fourth row excluded by its Excluir mark.
const QString kPequeno = QStringLiteral(KV_APP_FIXTURES "/replicates_small.csv");
// Three specimens over the 30 conditions of the example (tests/engine/fixtures/make_replicates.py).
const QString kTresProbetas = QStringLiteral(KV_APP_FIXTURES "/../../engine/fixtures/replicates_us.csv");
// Measured temperatures (tests/engine/fixtures/make_groups.py).
const QString kSeries = QStringLiteral(KV_APP_FIXTURES "/../../engine/fixtures/groups_series.csv");
const QString kDosCercanas = QStringLiteral(KV_APP_FIXTURES "/../../engine/fixtures/groups_two_close.csv");

QJsonObject lineaCli(const QStringList& argumentos) {
    QProcess cli;
    cli.start(QStringLiteral(KV_CLI), argumentos);
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) return {};
    return QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
}

QString celda(QTableWidget* t, int r, int c) {
    const QTableWidgetItem* i = t->item(r, c);
    return i ? i->text() : QString();
}

QStringList probetas(VentanaPrueba& w, int filas) {
    QStringList p;
    for (int r = 0; r < filas; ++r) p << w.tablaEntrada->probeta(r);
    return p;
}

}  // namespace

class ReplicatesTest : public QObject {
    Q_OBJECT
    AlmacenTemporal almacen_;
    QTemporaryDir dir_;

private slots:
    void init() { vaciarAlmacen(); }

    // By hand: at 10 Hz 1000, 1100, 1200 ksi give a mean of 1100 and a standard deviation of 100
    // (CV 9.09 %), phase angles 10, 11, 12° a mean of 11 (CV 9.09 %); at 1 Hz 800, 800, 1400 give
    // 1000 and √120000 = 346.4 (CV 34.64 %, above 15 %), 20, 20, 26° give 22 and √12 (CV 15.75 %).
    // The 5000 ksi row is excluded and takes no part.
    void statisticsPerConditionLeaveExcludedRowsOut() {
        VentanaPrueba w;
        w.cargarRuta(kPequeno);
        QCOMPARE(w.erroresCarga, 0);
        w.abrirReplicas();
        auto* tabla = hijo<QTableWidget>(*w.dialogoReplicas, "tablaReplicas");
        QCOMPARE(tabla->rowCount(), 2);
        const QStringList esperadas[] = {
            {"40.0", "10.0", "3", "A, B, C", "1100.0", "9.1", "11.00", "9.1"},
            {"40.0", "1.0", "3", "A, B, C", "1000.0", "34.6", "22.00", "15.7"},
        };
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 8; ++c) QCOMPARE(celda(tabla, r, c), esperadas[r][c]);
        const auto grupos = kv::replicateGroups(
            w.tablaEntrada->filasReplicas({false, false, false, false, false, false, true}));
        QVERIFY(std::abs(grupos[1].cvPercent - std::sqrt(120000.0) / 10.0) < 1e-12);
        QVERIFY(std::abs(grupos[1].cvPhasePercent - std::sqrt(12.0) / 22.0 * 100.0) < 1e-12);
        // The flag follows the limit typed in the window, and the limit is remembered.
        const auto marcada = [&](int r) { return tabla->item(r, 0)->background().style() != Qt::NoBrush; };
        QVERIFY(!marcada(0) && marcada(1));
        QCOMPARE(hijo<QLabel>(*w.dialogoReplicas, "lbResumenReplicas")->text(),
                 QStringLiteral("2 condiciones, 2 con más de una probeta, 1 por encima del límite"));
        hijo<QDoubleSpinBox>(*w.dialogoReplicas, "spinLimiteCv")->setValue(40.0);
        QVERIFY(!marcada(0) && !marcada(1));
        hijo<QDoubleSpinBox>(*w.dialogoReplicas, "spinLimiteCv")->setValue(5.0);
        QVERIFY(marcada(0) && marcada(1));
        QCOMPARE(almacen().value(QStringLiteral("Replicates_CV_Limit")).toDouble(), 5.0);
        // Including the excluded row again brings it into its condition at once.
        w.tableWidget->setRangeSelected(QTableWidgetSelectionRange(6, 0, 6, 3), true);
        w.excluirSeleccion(false);
        QTRY_COMPARE_WITH_TIMEOUT(celda(tabla, 1, 2), QStringLiteral("4"), kEsperaMs);
        QCOMPARE(celda(tabla, 1, 3), QStringLiteral("A, B, C, D"));
    }

    // Fitting the means is the command line's `solve --replicates means` of the same file, bit
    // for bit, in either unit system (SI: the same numbers read as °C and MPa); fitting every
    // row is not.
    void fittingTheMeansEqualsTheCommandLine_data() {
        QTest::addColumn<bool>("si");
        QTest::newRow("ksi, °F") << false;
        QTest::newRow("MPa, °C") << true;
    }
    void fittingTheMeansEqualsTheCommandLine() {
        QFETCH(bool, si);
        QString archivo = kTresProbetas;
        if (si) {
            // The same numbers as °C and MPa. An SI file's header is exactly its five columns, so
            // the labels go; the means need only the temperature and frequency of each row.
            QFile us(kTresProbetas);
            QVERIFY(us.open(QIODevice::ReadOnly));
            QByteArray texto;
            while (!us.atEnd()) {
                const QByteArray linea = us.readLine();
                texto += linea.left(linea.lastIndexOf(',')) + "\r\n";
            }
            texto.replace("Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F)",
                          "Temp(C),Frecuencia(Hz),E*(MPa),Fase (),Tref(C)");
            archivo = dir_.filePath(QStringLiteral("replicates_si.csv"));
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size());
        }
        QProcess cli;
        cli.start(QStringLiteral(KV_CLI), {QStringLiteral("solve"), archivo, QStringLiteral("--replicates"),
                                           QStringLiteral("means")});
        QVERIFY(cli.waitForFinished(kEsperaMs));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonObject salida = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
        QCOMPARE(salida["units"].toString(), si ? QStringLiteral("si") : QStringLiteral("us"));
        const QJsonArray theta = salida["theta"].toArray();
        QCOMPARE(theta.size(), 5);

        VentanaPrueba w;
        w.cargarRuta(archivo);
        QCOMPARE(w.erroresCarga, 0);
        QCOMPARE(w.comboBox_2->currentIndex(), si ? 1 : 0);
        QCOMPARE(w.tablaEntrada->probeta(65), si ? QString() : QStringLiteral("C"));
        w.abrirReplicas();
        hijo<QRadioButton>(*w.dialogoReplicas, "rbMedias")->click();
        QVERIFY(w.ajustarMedias);
        QVERIFY(w.isWindowModified());
        hijo<QPushButton>(w, "resButton")->click();
        QVERIFY(w.solucion);
        QCOMPARE(w.solucion->input.data.size(), std::size_t(30));
        for (int i = 0; i < 5; ++i) QCOMPARE(w.solucion->theta[std::size_t(i)], theta[i].toDouble());
        hijo<QRadioButton>(*w.dialogoReplicas, "rbTodosPuntos")->click();
        hijo<QPushButton>(w, "resButton")->click();
        QCOMPARE(w.solucion->input.data.size(), std::size_t(66));
        QVERIFY(w.solucion->theta[0] != theta[0].toDouble());
        // A value the engine refuses in a fit of the means is shown in the table row it was
        // typed in (row 41: -1 Hz makes a condition of its own, the means' 31st row).
        hijo<QRadioButton>(*w.dialogoReplicas, "rbMedias")->click();
        w.tableWidget->setItem(40, 1, new QTableWidgetItem(QStringLiteral("-1")));
        hijo<QPushButton>(w, "resButton")->click();
        QCOMPARE(w.errores, 1);
        QCOMPARE(w.tableWidget->currentRow(), 40);
        QCOMPARE(w.tableWidget->currentColumn(), 1);
    }

    // The labels, as loaded and as edited, and the fit choice come back from the project; a
    // mixture without labels hides the column.
    void specimensAndFitChoiceSurviveAProjectRoundTrip() {
        const QString archivo = dir_.filePath(QStringLiteral("réplicas.kvproj"));
        {
            VentanaPrueba w;
            w.cargarRuta(kPequeno);
            QVERIFY(w.findChild<QAction*>("aColumnaProbetas")->isChecked());
            QVERIFY(w.tablaEntrada->columnaVisible() || !w.isVisible());
            QCOMPARE(probetas(w, 7), QStringList({"A", "B", "C", "A", "B", "C", "D"}));
            w.tablaEntrada->ponerProbeta(2, QStringLiteral("C-2 ñ"));  // as typed in the column
            QVERIFY(w.isWindowModified());
            w.abrirReplicas();
            hijo<QRadioButton>(*w.dialogoReplicas, "rbMedias")->click();
            w.rutaGuardar = archivo;
            QVERIFY(w.guardarProyecto());
        }
        VentanaPrueba w;
        QVERIFY(!w.findChild<QAction*>("aColumnaProbetas")->isChecked());
        QVERIFY(w.abrirProyectoRuta(archivo));
        QCOMPARE(probetas(w, 7), QStringList({"A", "B", "C-2 ñ", "A", "B", "C", "D"}));
        QVERIFY(w.findChild<QAction*>("aColumnaProbetas")->isChecked());
        QVERIFY(w.ajustarMedias);
        QVERIFY(!w.isWindowModified());
        hijo<QPushButton>(w, "btnMezclaNueva")->click();
        QVERIFY(!w.tablaEntrada->hayProbetas());
        QVERIFY(!w.findChild<QAction*>("aColumnaProbetas")->isChecked());
        QVERIFY(!w.ajustarMedias);
        w.cambiarMezcla(0);
        QCOMPARE(probetas(w, 3), QStringList({"A", "B", "C-2 ñ"}));
        QVERIFY(w.ajustarMedias);
    }

    // A file's Serie column is loaded, shown and saved with the rows; the solve groups by it and
    // checks the same free shifts as the command line, and the Design tab lists each test
    // temperature once with its rows.
    void seriesColumnGroupsAsOnTheCommandLine() {
        VentanaPrueba w;
        w.cargarRuta(kSeries);
        QCOMPARE(w.erroresCarga, 0);
        QVERIFY(w.findChild<QAction*>("aColumnaSerie")->isChecked());
        QCOMPARE(w.tablaEntrada->serie(0), QStringLiteral("A"));
        QCOMPARE(w.tablaEntrada->serie(18), QString());
        QCOMPARE(w.tablaEntrada->filasProyecto()[12].series, std::string("37.8"));
        hijo<QPushButton>(w, "resButton")->click();
        QVERIFY(w.solucion && w.solucion->freeShifts);
        const QJsonObject cli = lineaCli({QStringLiteral("solve"), kSeries});
        const QJsonArray grupos = cli["test_temperatures"].toArray();
        const QJsonArray libres = cli["free_shift_check"].toObject()["tests"].toArray();
        QCOMPARE(w.solucion->fitData->tests.size(), std::size_t(grupos.size()));
        QCOMPARE(grupos.size(), 4);
        for (int t = 0; t < grupos.size(); ++t) {
            QCOMPARE(kv::temperatureInUnits(w.solucion->fitData->tests[std::size_t(t)].nominal, kv::Units::SI),
                     grupos[t].toObject()["nominal"].toDouble());
            QCOMPARE(w.solucion->freeShifts->tests[std::size_t(t)].freeShift, libres[t].toObject()["free_shift"].toDouble());
        }
        QTableWidget* factores = w.panelDiseno->tablaFactores();
        QCOMPARE(celda(factores, 0, 4), QStringLiteral("6"));  // rows of the -10 °C series
        QCOMPARE(celda(factores, 3, 0), QStringLiteral("37.8"));  // the series' target
    }

    // The tolerance field, in the table's unit: 2 °C joins two series 2 °C apart (1.6 °C between
    // their nearest rows) that the default 1.5 °C keeps apart, marks the results stale, is kept
    // in the settings in kelvin and shows as 3.6 °F under US units.
    void toleranceFieldRegroupsAndIsRemembered() {
        VentanaPrueba w;
        w.cargarRuta(kDosCercanas);
        hijo<QPushButton>(w, "resButton")->click();
        QCOMPARE(w.solucion->fitData->tests.size(), std::size_t(2));
        auto* tolerancia = hijo<QDoubleSpinBox>(w, "spinTolerancia");
        QCOMPARE(tolerancia->value(), 1.5);
        tolerancia->setValue(2.0);
        QVERIFY(w.solucionDesactualizada);
        hijo<QPushButton>(w, "resButton")->click();
        QCOMPARE(w.solucion->fitData->tests.size(), std::size_t(1));
        QCOMPARE(almacen().value(QStringLiteral("Temperature_Tolerance_K")).toDouble(), 2.0);
        VentanaPrueba otra;
        QCOMPARE(hijo<QDoubleSpinBox>(otra, "spinTolerancia")->value(), 3.6);  // a new window in °F
    }

    // Inserting and deleting rows moves the labels and the exclusion (row 7, 5000 ksi) with
    // their rows.
    void labelsMoveWithInsertedAndDeletedRows() {
        VentanaPrueba w;
        w.cargarRuta(kPequeno);
        const auto excluidas = [&] {
            QList<int> filas;
            for (int r = 0; r < w.tableWidget->rowCount(); ++r)
                if (w.filaExcluida(r)) filas << r;
            return filas;
        };
        QCOMPARE(excluidas(), QList<int>({6}));
        w.tableWidget->setCurrentCell(1, 0);
        w.findChild<QAction*>("aInsertarArriba")->trigger();
        QCOMPARE(probetas(w, 8), QStringList({"A", "", "B", "C", "A", "B", "C", "D"}));
        QCOMPARE(excluidas(), QList<int>({7}));
        QCOMPARE(w.tableWidget->item(7, 2)->text(), QStringLiteral("5000"));
        w.tableWidget->clearSelection();
        w.tableWidget->setCurrentCell(0, 0);
        w.findChild<QAction*>("aBorrarFilas")->trigger();
        QCOMPARE(probetas(w, 7), QStringList({"", "B", "C", "A", "B", "C", "D"}));
        QCOMPARE(excluidas(), QList<int>({6}));
        QCOMPARE(w.tableWidget->item(6, 2)->text(), QStringLiteral("5000"));
        QCOMPARE(w.tablaEntrada->columnaProbetas()->rowCount() >= w.tableWidget->rowCount(), true);
        // Undo takes them back with their rows; redo moves them again.
        auto* deshacer = w.findChild<QAction*>("aDeshacer");
        deshacer->trigger();
        QCOMPARE(excluidas(), QList<int>({7}));
        QCOMPARE(probetas(w, 8), QStringList({"A", "", "B", "C", "A", "B", "C", "D"}));
        deshacer->trigger();
        QCOMPARE(excluidas(), QList<int>({6}));
        QCOMPARE(w.tableWidget->item(6, 2)->text(), QStringLiteral("5000"));
        QCOMPARE(probetas(w, 7), QStringList({"A", "B", "C", "A", "B", "C", "D"}));
        w.findChild<QAction*>("aRehacer")->trigger();
        QCOMPARE(excluidas(), QList<int>({7}));
        QCOMPARE(probetas(w, 8), QStringList({"A", "", "B", "C", "A", "B", "C", "D"}));
    }

    // A typed specimen label and an inclusion are steps of the Edit menu's undo and redo, like
    // a typed cell: each undone alone, in order, and done again.
    void labelsAndExclusionsAreUndoneAndRedone() {
        VentanaPrueba w;
        w.cargarRuta(kPequeno);
        QTableWidget* etiquetas = w.tablaEntrada->columnaProbetas();
        w.tablaEntrada->mostrarColumna(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        etiquetas->setFocus();
        etiquetas->editItem(etiquetas->item(0, 0));
        auto* editor = etiquetas->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("A-2"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(w.tablaEntrada->probeta(0), QStringLiteral("A-2"), kEsperaMs);
        w.tableWidget->setRangeSelected(QTableWidgetSelectionRange(6, 0, 6, 3), true);
        w.excluirSeleccion(false);
        QVERIFY(!w.filaExcluida(6));

        auto* deshacer = w.findChild<QAction*>("aDeshacer");
        deshacer->trigger();
        QVERIFY(w.filaExcluida(6));
        etiquetas->setFocus();  // Ctrl+Z in the labels' column as in the table
        QCOMPARE(w.tablaEntrada->probeta(0), QStringLiteral("A-2"));
        QVERIFY(w.tableWidget->verticalHeaderItem(6)->text().contains(QStringLiteral("✕")));
        QTest::keyClick(etiquetas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(probetas(w, 3), QStringList({"A", "B", "C"}));
        QVERIFY(w.isWindowModified());
        auto* rehacer = w.findChild<QAction*>("aRehacer");
        rehacer->trigger();
        rehacer->trigger();
        QCOMPARE(w.tablaEntrada->probeta(0), QStringLiteral("A-2"));
        QVERIFY(!w.filaExcluida(6));
    }
};

QTEST_MAIN(ReplicatesTest)
#include "replicates_test.moc"
