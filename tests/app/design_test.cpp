// SPDX-License-Identifier: GPL-3.0-or-later
// The Design tab and the confidence band: the tab between the form's tabs and the Viscoelastic
// one, filled from the kept solve in either unit system, the uncertainty or the reason it is
// missing, the band on the Solution plot, the workbook export, and the load warning that names
// where a data file stops being readable.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QAction>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <string>

#include "Figure.h"
#include "PanelDiseno.h"
#include "design.h"
#include "harness.h"
#include "numbers.h"
#include "workbook.h"

namespace {

using VentanaPrueba = VentanaPruebaBase;

QStringList pestanas(VentanaPrueba& w) {
    QStringList t;
    for (int i = 0; i < w.tabWidget->count(); ++i) t << w.tabWidget->tabText(i);
    return t;
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class DesignTest : public QObject {
    Q_OBJECT

private slots:
    void init() { vaciarAlmacen(); }

    void theTabSitsBeforeTheViscoelasticOneInBothLanguages() {
        VentanaPrueba w;
        QCOMPARE(pestanas(w),
                 (QStringList{"Entrada", "Comprobación", "Solución", "Diseño", "Viscoelástico", "Modelos", "Comparación"}));
        QCOMPARE(w.tabWidget->widget(3), static_cast<QWidget*>(w.panelDiseno));
        // Before a solve: the hint alone, and the band off but ready.
        QVERIFY(!w.panelDiseno->tablaDiseno());
        QVERIFY(w.panelDiseno->hint()->text().startsWith(QStringLiteral("Resuelva")));
        QVERIFY(!w.chkBanda->isChecked());
        w.idIng();
        QCOMPARE(pestanas(w), (QStringList{"Input", "Checkup", "Solution", "Design", "Viscoelastic", "Models", "Comparison"}));
        QVERIFY(w.panelDiseno->hint()->text().startsWith(QStringLiteral("Solve")));
        QCOMPARE(mostrado(w.chkBanda->text()), QStringLiteral("95 % confidence band"));
    }

    // The cells are the engine's design table and shift factors of the kept solve, in its
    // units; the uncertainty table holds its standard errors.
    void theTablesShowTheSolveInItsUnits_data() {
        QTest::addColumn<bool>("si");
        QTest::newRow("US: °F, psi") << false;
        QTest::newRow("SI: °C, MPa") << true;
    }
    void theTablesShowTheSolveInItsUnits() {
        QFETCH(bool, si);
        VentanaPrueba w;
        resolverEjemplo(w, si);
        QVERIFY(w.solucion.has_value());
        const kv::DesignTable t = kv::designTable(*w.solucion);
        QTableWidget* tabla = w.panelDiseno->tablaDiseno();
        QVERIFY(tabla);
        QCOMPARE(tabla->rowCount(), 5);
        QCOMPARE(tabla->columnCount(), 7);
        const QString unidad = si ? QStringLiteral("MPa") : QStringLiteral("psi");
        QCOMPARE(tabla->horizontalHeaderItem(0)->text(),
                 si ? QStringLiteral("T (°C)") : QStringLiteral("T (°F)"));
        QCOMPARE(tabla->horizontalHeaderItem(1)->text(), QStringLiteral("25 Hz\n(%1)").arg(unidad));
        QCOMPARE(tabla->horizontalHeaderItem(6)->text(), QStringLiteral("0.1 Hz\n(%1)").arg(unidad));
        for (int r = 0; r < 5; ++r) {
            QCOMPARE(tabla->item(r, 0)->text().toDouble(), t.temperatures[std::size_t(r)]);
            for (int c = 0; c < 6; ++c) {
                const double esperado = t.modulus[std::size_t(r)][std::size_t(c)];
                // Shown to the psi or to a tenth of a MPa.
                QVERIFY2(std::abs(tabla->item(r, c + 1)->text().toDouble() - esperado) <= (si ? 0.05 : 0.5),
                         qPrintable(tabla->item(r, c + 1)->text()));
            }
        }

        const std::vector<kv::ShiftFactor> factores = kv::shiftFactors(*w.solucion);
        QTableWidget* f = w.panelDiseno->tablaFactores();
        QCOMPARE(f->rowCount(), int(factores.size()));
        QCOMPARE(f->item(0, 1)->text(), QString::number(factores[0].logAT, 'f', 3));
        QCOMPARE(f->item(f->rowCount() - 1, 2)->text(), QStringLiteral("de diseño"));
        QCOMPARE(w.panelDiseno->figuraFactores()->seriesCount(), 3);  // line, tested, design
        QCOMPARE(w.panelDiseno->figuraFactores()->xLabel(),
                 si ? QStringLiteral("Temperatura (°C)") : QStringLiteral("Temperatura (°F)"));

        const kv::Uncertainty u = kv::uncertainty(*w.solucion);
        QVERIFY(u.available);
        QTableWidget* inc = w.panelDiseno->tablaIncertidumbre();
        QCOMPARE(inc->rowCount(), int(u.names.size()));
        QCOMPARE(inc->item(0, 0)->text(), QStringLiteral("δ (log %1)").arg(unidad));
        QCOMPARE(inc->item(2, 2)->text(), QString::number(u.standardErrors[2], 'g', 6));
        // δ is shown in log10 of the solve's unit, as the Solution tab shows it.
        QVERIFY(std::abs(inc->item(0, 1)->text().toDouble() - w.solucion->displayed[0]) < 1e-4);
    }

    void theDesignTableCopiesWholeOrBySelection() {
        VentanaPrueba w;
        resolverEjemplo(w);
        QTableWidget* tabla = w.panelDiseno->tablaDiseno();
        hijo<QPushButton>(w, "diseno_copiar")->click();
        const QStringList lineas = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lineas.size(), 7);  // header, five temperatures, the empty rest after the last CR LF
        QVERIFY(lineas[0].startsWith(QStringLiteral("T (°F)\t25 Hz (psi)\t10 Hz (psi)")));
        QCOMPARE(lineas[1].split(QLatin1Char('\t')).value(1), tabla->item(0, 1)->text());
        QVERIFY(!hijo<QLabel>(w, "diseno_aviso")->text().isEmpty());

        tabla->setCurrentCell(2, 3);
        QTest::keySequence(tabla, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), tabla->item(2, 3)->text() + QStringLiteral("\r\n"));
    }

    // The example's rows at 40, 70 and 100 °F: the 14 and 130 °F rows lie beyond the test
    // temperatures, and some cells beyond the data's reduced frequencies. Exactly the engine's
    // extrapolated cells are shaded, with |E*| or the phase angle shown, each with its reason as
    // the tooltip, and the legend under the table gives the spans, in either language. With
    // KV_DISENO_PNG set, the tab is also saved there as a picture, for a person to look at.
    void extrapolatedCellsAreShadedWithTheirReason() {
        VentanaPrueba w;
        llenarTabla(w, std::vector<FilaTabla>(kEjemplo.begin() + 6, kEjemplo.begin() + 24));
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        hijo<QPushButton>(w, "resButton")->click();
        QVERIFY(w.solucion.has_value());
        const kv::DesignTable t = kv::designTable(*w.solucion);
        QVERIFY(t.anyExtrapolated());
        QLabel* leyenda = w.panelDiseno->leyendaExtrapolado();
        QVERIFY(!leyenda->isHidden());
        QVERIFY2(leyenda->text().contains(QStringLiteral("Sombreado: extrapolado, fuera de las temperaturas ensayadas (40 a 100 °F)")),
                 qPrintable(leyenda->text()));
        QTableWidget* tabla = w.panelDiseno->tablaDiseno();
        QComboBox* magnitud = w.panelDiseno->magnitud();
        for (int fase : {0, 1}) {
            magnitud->setCurrentIndex(fase);
            QCOMPARE(tabla->rowCount(), 5);
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 6; ++c) {
                    const kv::Extrapolation& e = t.extrapolated[std::size_t(r)][std::size_t(c)];
                    const QTableWidgetItem* i = tabla->item(r, c + 1);
                    QCOMPARE(i->background().style() != Qt::NoBrush, e.any());
                    QCOMPARE(i->toolTip().contains(QStringLiteral("fuera de las temperaturas ensayadas")), e.temperature);
                    QCOMPARE(i->toolTip().contains(QStringLiteral("Su frecuencia reducida")), e.frequency);
                }
        }
        // Shown now: the phase angle, to a tenth of a degree, under its own headers.
        QCOMPARE(tabla->item(2, 1)->text(), QString::number(t.phase[2][0], 'f', 1));
        QCOMPARE(tabla->horizontalHeaderItem(1)->text(), QStringLiteral("25 Hz\n(°)"));
        // 14 °F lies beyond the coldest test temperature; 70 °F at 25 Hz is inside both spans.
        QVERIFY(tabla->item(0, 1)->toolTip().startsWith(
            QStringLiteral("Extrapolado: 14 °F está fuera de las temperaturas ensayadas (40 a 100 °F).")));
        QVERIFY(tabla->item(2, 1)->toolTip().isEmpty());
        w.idIng();
        QVERIFY2(leyenda->text().contains(QStringLiteral("Shaded: extrapolated, outside the tested temperatures (40 to 100 °F)")),
                 qPrintable(leyenda->text()));
        QVERIFY(tabla->item(0, 1)->toolTip().startsWith(
            QStringLiteral("Extrapolated: 14 °F is outside the tested temperatures (40 to 100 °F).")));
        QCOMPARE(hijo<QLabel>(w, "diseno_tituloTabla")->text(), QStringLiteral("Design phase angle (°), from the slope of |E*|"));
        QCOMPARE(magnitud->currentIndex(), 1);  // the language switch keeps the choice
        const QString png = qEnvironmentVariable("KV_DISENO_PNG");
        if (!png.isEmpty()) {
            w.resize(1366, 768);
            w.tabWidget->setCurrentWidget(w.panelDiseno);
            QVERIFY(w.grab().save(png));
        }

        // The example itself has rows at every design temperature and frequency: nothing shaded.
        magnitud->setCurrentIndex(0);
        resolverEjemplo(w);
        QVERIFY(w.panelDiseno->leyendaExtrapolado()->isHidden());
        QCOMPARE(tabla->item(0, 1)->background().style(), Qt::NoBrush);
        QVERIFY(tabla->horizontalHeaderItem(1)->text().endsWith(QStringLiteral("(psi)")));
    }

    // The File menu's decimal-comma setting reaches Ctrl+C in the tab's tables and "Copiar tabla".
    void decimalCommaSettingReachesTheDesignTables() {
        VentanaPrueba w;
        resolverEjemplo(w);
        w.findChild<QAction*>(QStringLiteral("aComaDecimal"))->setChecked(true);
        QTableWidget* factores = w.panelDiseno->tablaFactores();
        factores->setCurrentCell(0, 1);
        QTest::keySequence(factores, QKeySequence::Copy);
        const QString celda = factores->item(0, 1)->text();
        QVERIFY2(celda.contains(QLatin1Char('.')), qPrintable(celda));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString(celda).replace(QLatin1Char('.'), QLatin1Char(',')) + "\r\n");

        QTableWidget* tabla = w.panelDiseno->tablaDiseno();
        hijo<QPushButton>(w, "diseno_copiar")->click();
        const QStringList lineas = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lineas.value(1).split(QLatin1Char('\t')).value(0),
                 tabla->item(0, 0)->text().replace(QLatin1Char('.'), QLatin1Char(',')));
        for (int i = 1; i <= 5; ++i) QVERIFY2(!lineas.value(i).contains(QLatin1Char('.')), qPrintable(lineas.value(i)));
        w.findChild<QAction*>(QStringLiteral("aComaDecimal"))->setChecked(false);
    }

    // Five points for five parameters leave no degree of freedom: no numbers, the reason in the
    // language, and the band cannot be asked for.
    void withoutUncertaintyTheReasonShowsAndTheBandIsOff() {
        VentanaPrueba w;
        w.chkBanda->setChecked(true);
        resolverEjemplo(w, false, 5);
        QVERIFY(w.solucion.has_value());
        QVERIFY(!kv::uncertainty(*w.solucion).available);
        QVERIFY(w.panelDiseno->tablaIncertidumbre()->isHidden());
        QCOMPARE(w.panelDiseno->notaIncertidumbre()->text(),
                 QStringLiteral("Sin errores estándar: muy pocos datos (5 para 5 parámetros)."));
        QVERIFY(!w.chkBanda->isEnabled());
        QCOMPARE(w.chkBanda->toolTip(), QStringLiteral("muy pocos datos (5 para 5 parámetros)"));
        QCOMPARE(w.figure->seriesCount(), 3);  // no band drawn though the box is ticked
        w.idIng();
        QCOMPARE(w.panelDiseno->notaIncertidumbre()->text(),
                 QStringLiteral("No standard errors: too few data (5 for 5 parameters)."));
        QCOMPARE(w.chkBanda->toolTip(), QStringLiteral("too few data (5 for 5 parameters)"));
    }

    void theBandTogglesFollowsTheLanguageAndIsRemembered() {
        VentanaPrueba w;
        resolverEjemplo(w);
        QCOMPARE(w.figure->seriesCount(), 3);  // curve at Tref, points, curve at 70 °F
        w.chkBanda->setChecked(true);
        QCOMPARE(w.figure->seriesCount(), 5);
        QVERIFY(w.figure->legendTexts().contains(QStringLiteral("Banda de confianza 95 %")));
        // The band holds the curve: lower < |E*| at 1 Hz < upper.
        const double e = kv::modulusAt(*w.solucion, 1.0).value_or(0.0);
        QVERIFY(w.figure->graphCount() == 2);
        const auto abajo = w.figure->graph(0)->data()->findBegin(1.0 - 1e-9, false);
        const auto arriba = w.figure->graph(1)->data()->findBegin(1.0 - 1e-9, false);
        QVERIFY(abajo->value < e && e < arriba->value);
        // Where the data end the band widens: the modulus axis takes all of it in.
        for (int g = 0; g < 2; ++g)
            for (const QCPGraphData& p : *w.figure->graph(g)->data())
                QVERIFY(w.figure->yAxis->range().contains(p.value));

        w.idIng();  // replaced, not added
        QCOMPARE(w.figure->seriesCount(), 5);
        QVERIFY(w.figure->legendTexts().contains(QStringLiteral("95 % confidence band")));
        resolverEjemplo(w);  // drawn again over the new curve
        QCOMPARE(w.figure->seriesCount(), 5);
        QCOMPARE(almacen().value(QStringLiteral("Confidence_Band")).toBool(), true);
        {
            VentanaPrueba otra;
            QVERIFY(otra.chkBanda->isChecked());
        }
        w.chkBanda->setChecked(false);
        QCOMPARE(w.figure->seriesCount(), 3);
    }

    void theWorkbookIsWrittenOrTheFailureSaid() {
        VentanaPrueba w;
        resolverEjemplo(w);
        auto* boton = hijo<QPushButton>(w, "diseno_libro");
        if (!kv::workbookAvailable()) {
            QVERIFY(!boton->isEnabled());
            QVERIFY(boton->toolTip().contains(QStringLiteral(".xlsx")));
            return;
        }
        QVERIFY(boton->isEnabled());
        QTemporaryDir dir;
        w.rutaGuardar = dir.filePath(QStringLiteral("libro.xlsx"));
        // Under a decimal-comma desktop locale the workbook's numbers still have a point.
        const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
        boton->click();
        std::setlocale(LC_NUMERIC, antes.c_str());
        QVERIFY(leer(w.rutaGuardar).startsWith("PK"));
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), w.rutaGuardar, QStringLiteral("xl/worksheets/sheet2.xml")});
        if (unzip.waitForFinished(kEsperaMs) && unzip.exitCode() == 0) {
            const QString hoja = QString::fromUtf8(unzip.readAllStandardOutput());
            QVERIFY(hoja.contains(QRegularExpression(QStringLiteral("<v>-?[0-9]+\\.[0-9]+</v>"))));
            QVERIFY2(!hoja.contains(QRegularExpression(QStringLiteral("<v>-?[0-9]+,[0-9]"))),
                     qPrintable(hoja.left(400)));
        }
        QVERIFY(w.sugerencias.last().endsWith(QStringLiteral("Resultados.xlsx")));
        QVERIFY(w.avisos.isEmpty());

        // A folder that has gone is reported with the file's name, and nothing is there.
        w.rutaGuardar = dir.filePath(QStringLiteral("gone/libro.xlsx"));
        boton->click();
        QCOMPARE(w.avisos.size(), 1);
        QVERIFY2(w.avisos[0].contains(QDir::toNativeSeparators(w.rutaGuardar)), qPrintable(w.avisos[0]));
        QVERIFY(!QFile::exists(w.rutaGuardar));
    }

    // A data file the reader refuses as text: the warning's detail names the line and the
    // column (or byte) in the window's language.
    void aRefusedDialectNamesLineAndColumn_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("es");
        QTest::addColumn<QString>("in");
        QTest::newRow("more fields than the header")
            << QByteArray("T;f;E\r\n14;25;2322,6\r\n14;10;2252,4;4,6\r\n")
            << "Línea 3, columna 4: la fila tiene más campos que el encabezado."
            << "Line 3, column 4: the row has more fields than the header.";
        QTest::newRow("quote never closed") << QByteArray("T,f,E\r\n14,\"25,2322.6\r\n")
                                            << "Línea 2, columna 2: un campo entre comillas no se cierra."
                                            << "Line 2, column 2: a quoted field is not closed.";
        QTest::newRow("byte of no code page")
            << QByteArray("T,f,E\r\n14,25,\x81\r\n")
            << "Línea 2, byte 7: el texto no es UTF-8 ni Windows-1252."
            << "Line 2, byte 7: the text is neither UTF-8 nor Windows-1252.";
    }
    void aRefusedDialectNamesLineAndColumn() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, es);
        QFETCH(QString, in);
        VentanaPrueba w;
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("datos.csv"));
        QVERIFY(escribir(ruta, bytes));
        w.cargarRuta(ruta);
        w.idIng();
        w.cargarRuta(ruta);
        QCOMPARE(w.detallesCarga, (QStringList{es, in}));
    }
};

// A settings store of the test's own: other window tests running at the same time write
// theirs (language, remembered choices).
int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    DesignTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "design_test.moc"
