// SPDX-License-Identifier: GPL-3.0-or-later
// Test machines' summary files in the window: two loaded at once from the load dialog become
// the rows of the mixture (specimen in the Probeta column, target temperature in the Serie
// column, measured temperatures in the table), the point over a quality limit is listed with
// its reason and, when the offer is taken, excluded with that reason; the project keeps the
// indicators and the specimens' test information.
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "TablaEntrada.h"
#include "harness.h"

namespace {

class VentanaPrueba : public VentanaPruebaBase {
public:
    using Ventana::filaExcluida;
    using Ventana::motivoExclusion;
    using Ventana::tablaEntrada;
};

// tests/engine/fixtures/make_summaries.py
const QString kResumenes = QStringLiteral(KV_APP_FIXTURES "/../../engine/fixtures/summaries/");

QString celda(QTableWidget* t, int r, int c) {
    const QTableWidgetItem* i = t->item(r, c);
    return i ? i->text() : QString();
}

}  // namespace

class SummariesTest : public QObject {
    Q_OBJECT
    AlmacenTemporal almacen_;
    QTemporaryDir dir_;

private slots:
    void init() { vaciarAlmacen(); }

    void twoSummaryFilesLoadAtOnceAndTheFailingPointIsOffered_data() {
        QTest::addColumn<bool>("excluir");
        QTest::newRow("offer taken") << true;
        QTest::newRow("offer declined") << false;
    }
    void twoSummaryFilesLoadAtOnceAndTheFailingPointIsOffered() {
        QFETCH(bool, excluir);
        VentanaPrueba w;
        w.rutasAbrir = QStringList{kResumenes + "s1_21c_utf8.csv", kResumenes + "s1_4c_latin1_crlf.csv"};
        w.respuestaCalidad = excluir;
        w.cargar();
        QCOMPARE(w.erroresCarga, 0);
        QCOMPARE(w.comboBox_2->currentIndex(), 1);  // SI: °C and MPa
        QCOMPARE(w.tablaEntrada->filasProyecto().size(), std::size_t{12});
        // Measured temperature of the row, the file's frequency, modulus and phase angle.
        QCOMPARE(celda(w.tableWidget, 0, 0), QStringLiteral("21.1"));
        QCOMPARE(celda(w.tableWidget, 6, 2), QStringLiteral("20444.0"));
        QCOMPARE(celda(w.tableWidget, 6, 0), QStringLiteral("4.1"));
        QCOMPARE(w.tablaEntrada->probeta(6), QStringLiteral("S1"));
        QCOMPARE(w.tablaEntrada->serie(0), QStringLiteral("21.0"));
        QCOMPARE(w.tablaEntrada->serie(6), QStringLiteral("4.0"));
        // One point over a limit (load standard error 12.5 % at 25 Hz, 4 °C): listed once.
        QCOMPARE(w.ofertasCalidad.size(), 1);
        QVERIFY2(w.ofertasCalidad[0].contains(QStringLiteral("Fila 7 (S1, 25.0 Hz)")), qPrintable(w.ofertasCalidad[0]));
        QVERIFY(w.ofertasCalidad[0].contains(QStringLiteral("error estándar de la carga 12.5 % > 10 %")));
        QCOMPARE(w.ofertasCalidad[0].count(QLatin1Char('\n')), 0);
        for (int r = 0; r < 12; ++r) QCOMPARE(w.filaExcluida(r), excluir && r == 6);
        if (excluir) QCOMPARE(w.motivoExclusion(6), QStringLiteral("error estándar de la carga 12.5 % > 10 %"));
        // Marked in the table whether excluded or not.
        const auto marcada = [&](int r) {
            const QTableWidgetItem* h = w.tableWidget->verticalHeaderItem(r);
            return h && h->text().contains(QStringLiteral("\u26A0"));
        };
        QVERIFY(marcada(6) && !marcada(5));
        QVERIFY(w.tableWidget->item(6, 2)->toolTip().contains(QStringLiteral("12.5 % > 10 %")));
        QVERIFY(w.solucion.has_value());
        QCOMPARE(w.solucion->excluded.size(), std::size_t{excluir ? 1u : 0u});
        // The project keeps the indicators and the specimens, and reads back the same.
        const QString ruta = dir_.filePath(QStringLiteral("resumenes.kvproj"));
        w.rutaGuardar = ruta;
        QVERIFY(w.guardarProyecto());
        const kv::Project leido = kv::loadProject(ruta.toStdString());
        QCOMPARE(leido.mixtures.size(), std::size_t{1});
        const kv::Mixture& m = leido.mixtures[0];
        QCOMPARE(m.specimens.size(), std::size_t{2});
        QCOMPARE(m.specimens[1].diameterMm.value_or(0.0), 100.1);
        QCOMPARE(QString::fromStdString(m.specimens[0].testDate), QStringLiteral("2024-03-05"));
        QVERIFY(m.rows[6].quality.values[0].has_value());
        QCOMPARE(*m.rows[6].quality.values[0], 12.5);
        // Saved again unchanged, the mixture reads back the same (indicators and specimens kept).
        QVERIFY(w.guardarProyecto());
        QVERIFY(kv::loadProject(ruta.toStdString()).mixtures == leido.mixtures);
    }

    // A file that cannot be read is refused naming the file and the line; the table is untouched.
    void anUnreadableSummaryIsRefusedWithFileAndLine() {
        VentanaPrueba w;
        w.rutasAbrir = QStringList{kResumenes + "s1_21c_utf8.csv", kResumenes + "bad_modulus.csv"};
        w.cargar();
        QCOMPARE(w.erroresCarga, 1);
        QCOMPARE(w.detallesCarga[0], QStringLiteral("bad_modulus.csv, línea 5: no es un número: \"9O08\" (columna \"5\")"));
        QVERIFY(w.ofertasCalidad.isEmpty());
    }
};

QTEST_MAIN(SummariesTest)
#include "summaries_test.moc"
