// SPDX-License-Identifier: GPL-3.0-or-later
// The last solve against later changes: rows kept beyond the row count, results never
// relabelled (notice, captions, export), the unit question, messages that name the faulty cell
// or field, the fit status line and the fit options.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "Figure.h"
#include "datafiles.h"
#include "harness.h"
#include "numbers.h"

namespace {

QLabel* aviso(QWidget& w) { return hijo<QLabel>(w, "lb_aviso"); }
QLabel* estado(QWidget& w) { return hijo<QLabel>(w, "lb_estado"); }

// The example data typed in ksi-°F, Tref 70 °F.
void llenarEjemplo(VentanaPruebaBase& w) {
    llenarTabla(w, kEjemplo);
    hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
}

QString celda(QWidget& w, int r, int c) {
    const QTableWidgetItem* i = hijo<QTableWidget>(w, "tableWidget")->item(r, c);
    return i ? i->text() : QStringLiteral("<none>");
}

QString corto(double v, int cifras) { return QString::number(v, 'g', cifras); }

}  // namespace

class SolutionTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

private slots:
    void init() { vaciarAlmacen(); }

    // Typed digits apply only when editing finishes; lowering the count hides rows, raising it
    // brings them back.
    void rowCountNeverDestroysCells_data() {
        QTest::addColumn<QString>("teclas");  // typed after selecting the spin box's text
        QTest::addColumn<int>("filas");       // row count once editing finished
        QTest::newRow("typing 32 passes through 3") << "32" << 32;
        QTest::newRow("backspace from 30 to 3") << "\b" << 3;
        QTest::newRow("arrow down and up") << "v^" << 30;
    }
    void rowCountNeverDestroysCells() {
        QFETCH(QString, teclas);
        QFETCH(int, filas);
        VentanaPruebaBase w;
        llenarEjemplo(w);
        auto* spin = hijo<QSpinBox>(w, "spinBox");
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        spin->setFocus();
        if (teclas == QLatin1String("v^")) {
            QTest::keyClick(spin, Qt::Key_Down);
            QCOMPARE(tabla->rowCount(), 29);  // arrows apply at once
            QTest::keyClick(spin, Qt::Key_Up);
        } else if (teclas == QLatin1String("\b")) {
            QTest::keyClick(spin, Qt::Key_End);
            QTest::keyClick(spin, Qt::Key_Backspace);
            QCOMPARE(tabla->rowCount(), 30);  // nothing applied while typing
            QTest::keyClick(spin, Qt::Key_Return);
        } else {
            spin->selectAll();
            QTest::keyClicks(spin, teclas);
            QCOMPARE(tabla->rowCount(), 30);
            QTest::keyClick(spin, Qt::Key_Return);
        }
        QCOMPARE(tabla->rowCount(), filas);
        spin->setValue(30);
        for (int r = 0; r < 30; ++r) QCOMPARE(celda(w, r, 2), kEjemplo[r][2]);
    }

    // A load replaces the table: rows hidden before it do not come back afterwards.
    void loadForgetsHiddenRows() {
        VentanaPruebaBase w;
        llenarEjemplo(w);
        auto* spin = hijo<QSpinBox>(w, "spinBox");
        spin->setValue(5);
        w.rutaAbrir = QStringLiteral(KV_APP_FIXTURES "/us_by_name.csv");  // three rows
        w.cargar();
        QCOMPARE(spin->value(), 3);
        spin->setValue(30);
        QCOMPARE(celda(w, 10, 0), QStringLiteral("<none>"));
    }

    // Solve in ksi-°F with Arrhenius, then switch units and method: the export, the captions
    // of the results and the plot still describe the solve; the notice names it.
    void switchAfterSolveNeverRelabels() {
        VentanaPruebaBase w;
        llenarEjemplo(w);
        hijo<QLineEdit>(w, "le_f")->setText(QStringLiteral("10"));
        w.solve();
        QVERIFY(!aviso(w)->isVisibleTo(&w));
        const kv::Solution antes = *w.solucion;
        const QString moduloAntes = hijo<QLineEdit>(w, "le_m")->text();

        hijo<QComboBox>(w, "comboBox_2")->setCurrentIndex(1);  // relabel only (the default answer)
        hijo<QComboBox>(w, "comboBox")->setCurrentIndex(1);
        QCOMPARE(w.conversiones, QStringList{QStringLiteral("ksi - °F MPa - °C")});
        QVERIFY(aviso(w)->isVisibleTo(&w));
        QCOMPARE(aviso(w)->text(), QStringLiteral("Resultados para ksi-°F, Arrhenius, Tref 70 °F — los datos "
                                                  "cambiaron: presione Resolver"));
        QCOMPARE(hijo<QLabel>(w, "label_13")->text(), QStringLiteral("Módulo (PSI)"));
        QCOMPARE(w.figure->yLabel(), QStringLiteral("Módulo dinámico (PSI)"));
        QCOMPARE(hijo<QLineEdit>(w, "le_m")->text(), moduloAntes);
        w.idIng();
        QCOMPARE(aviso(w)->text(),
                 QStringLiteral("Results for ksi-°F, Arrhenius, Tref 70 °F — the data changed: press Solve"));

        w.rutaGuardar = tmp_.filePath(QStringLiteral("Resultados.csv"));
        w.save();
        kv::ResultsInput in;
        in.method = "Arrhenius";
        in.rowCount = 30;
        const char* campos[] = {"lineEdit",   "lineEdit_2", "lineEdit_3", "lineEdit_4",
                                "lineEdit_5", "le_r2",      "le_sesy"};
        for (int i = 0; i < 7; ++i) in.shown[i] = hijo<QLineEdit>(w, campos[i])->text().toStdString();
        in.frequencyText = "10";
        in.modulusText = kv::formatFixed(*kv::modulusAt(antes, 10.0), 2);
        in.units = kv::Units::US;
        in.curveFrequencies = antes.curve.xC;
        in.curveModuli = antes.curve.EC;
        in.labFrequencies = antes.pointsWr;
        in.labModuli = antes.pointsE;
        QFile escrito(w.rutaGuardar);
        QVERIFY(escrito.open(QIODevice::ReadOnly));
        QCOMPARE(escrito.readAll(), QByteArray::fromStdString(kv::resultsFile(in)));

        // Solving again in the new settings clears the notice and relabels with the new results.
        hijo<QLineEdit>(w, "lineC1")->setText(QStringLiteral("19"));
        hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("92"));
        w.metodoAjuste = kv::FitMethod::Reference;
        w.solve();
        QCOMPARE(w.errores, 0);
        QVERIFY(!aviso(w)->isVisibleTo(&w));
        QCOMPARE(hijo<QLabel>(w, "label_13")->text(), QStringLiteral("Modulus value (MPa)"));
        QCOMPARE(w.solucion->input.units, kv::Units::SI);
    }

    // Every input the solve used shows the notice when changed after it.
    void everyInputChangeShowsTheNotice_data() {
        QTest::addColumn<QString>("cambio");
        for (const char* c :
             {"units", "method", "Tref", "C1", "C2", "fit C1 C2", "row count", "cell", "reference fit"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void everyInputChangeShowsTheNotice() {
        QFETCH(QString, cambio);
        VentanaPruebaBase w;
        llenarEjemplo(w);
        hijo<QComboBox>(w, "comboBox")->setCurrentIndex(1);
        hijo<QLineEdit>(w, "lineC1")->setText(QStringLiteral("19"));
        hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("92"));
        w.metodoAjuste = kv::FitMethod::Reference;
        w.solve();
        QVERIFY(!aviso(w)->isVisibleTo(&w));
        if (cambio == "units") hijo<QComboBox>(w, "comboBox_2")->setCurrentIndex(1);
        if (cambio == "method") hijo<QComboBox>(w, "comboBox")->setCurrentIndex(0);
        if (cambio == "Tref") hijo<QLineEdit>(w, "le_temp_copy")->setText(QStringLiteral("60"));
        if (cambio == "C1") hijo<QLineEdit>(w, "lineC1")->setText(QStringLiteral("17"));
        if (cambio == "C2") hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("51.6"));
        if (cambio == "fit C1 C2") hijo<QCheckBox>(w, "chkAjustarC")->setChecked(true);
        if (cambio == "row count") hijo<QSpinBox>(w, "spinBox")->setValue(29);
        if (cambio == "cell")
            hijo<QTableWidget>(w, "tableWidget")->item(3, 2)->setText(QStringLiteral("1990"));
        if (cambio == "reference fit") w.findChild<QAction*>(QStringLiteral("aAjusteReferencia"))->trigger();
        QVERIFY(aviso(w)->isVisibleTo(&w));
        QCOMPARE(aviso(w)->text(),
                 QStringLiteral("Resultados para ksi-°F, WLF C1 19, C2 92 K, Tref 70 °F — los "
                                "datos cambiaron: presione Resolver"));
    }

    // With data in the table a unit switch asks; converting moves temperatures, moduli and
    // Tref, relabelling leaves the texts; neither touches the last solve.
    void unitSwitchConvertsOrRelabels_data() {
        QTest::addColumn<bool>("convertir");
        QTest::newRow("convert") << true;
        QTest::newRow("relabel") << false;
    }
    void unitSwitchConvertsOrRelabels() {
        QFETCH(bool, convertir);
        VentanaPruebaBase w;
        llenarEjemplo(w);
        w.solve();
        const std::vector<double> curva = w.solucion->curve.EC;
        w.respuestaConversion = convertir;
        auto* unidades = hijo<QComboBox>(w, "comboBox_2");
        unidades->setCurrentIndex(1);
        QCOMPARE(w.conversiones.size(), 1);
        const auto valor = [&](int r, int c) { return *kv::parseNumber(celda(w, r, c).toStdString()); };
        if (convertir) {
            QCOMPARE(celda(w, 0, 0), QStringLiteral("-10.0"));  // 14 °F
            QVERIFY(std::abs(valor(0, 2) - 2322.6 / kv::kKsiPerMPa) < 1e-5);
            QCOMPARE(celda(w, 0, 1), QStringLiteral("25.0"));  // frequencies keep their text
            QCOMPARE(celda(w, 0, 3), QStringLiteral("3.4"));
            QCOMPARE(hijo<QLineEdit>(w, "le_temp")->text(), QStringLiteral("21.11111111"));
            // And back: the typed texts again, exactly.
            unidades->setCurrentIndex(0);
            for (int r = 0; r < 30; ++r)
                for (int c : {0, 2}) QCOMPARE(celda(w, r, c), kEjemplo[r][c]);
            QCOMPARE(hijo<QLineEdit>(w, "le_temp")->text(), QStringLiteral("70"));
        } else {
            QCOMPARE(celda(w, 0, 0), QStringLiteral("14"));
            QCOMPARE(hijo<QLineEdit>(w, "le_temp")->text(), QStringLiteral("70"));
        }
        QCOMPARE(w.solucion->curve.EC, curva);
        QCOMPARE(w.solucion->input.units, kv::Units::US);

        VentanaPruebaBase vacia;  // an empty table: no question
        hijo<QComboBox>(vacia, "comboBox_2")->setCurrentIndex(1);
        QVERIFY(vacia.conversiones.isEmpty());
    }

    // Cells pasted from a Spanish spreadsheet ("2322,6") and a decimal-comma Tref solve as
    // their decimal-point twins.
    void decimalCommaCellsSolveAsTheirPointTwins() {
        VentanaPruebaBase puntos, comas;
        resolverEjemplo(puntos);
        std::vector<FilaTabla> datos = kEjemplo;
        for (auto& f : datos)
            for (auto& t : f) t.replace(QLatin1Char('.'), QLatin1Char(','));
        llenarTabla(comas, datos);
        hijo<QLineEdit>(comas, "le_temp")->setText(QStringLiteral("70,0"));
        hijo<QPushButton>(comas, "resButton")->click();
        QCOMPARE(comas.errores, 0);
        QVERIFY(puntos.solucion && comas.solucion);
        QCOMPARE(comas.solucion->theta, puntos.solucion->theta);
    }

    // The warning keeps its text and gains the row and column, or the field, and the text
    // found; the cell or field is selected.
    void messagesNameTheFault_data() {
        QTest::addColumn<bool>("ingles");
        QTest::addColumn<QString>("donde");  // "r,c" of a cell, or a field's object name
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("detalle");
        QTest::newRow("nan temperature") << false << "11,0"
                                         << "nan"
                                         << "Fila 12, Temperatura: «nan»\nFila 12: la temperatura no es un "
                                            "número finito";
        QTest::newRow("nan temperature, English")
            << true << "11,0"
            << "nan"
            << "Row 12, Temperature: «nan»\nRow 12: the temperature is not a finite number";
        QTest::newRow("text modulus") << false << "2,2"
                                      << "12x5"
                                      << "Fila 3, Módulo E*: «12x5»";
        QTest::newRow("comma that may group thousands")
            << false << "2,2"
            << "1,234"
            << "Fila 3, Módulo E*: «1,234»\n1,234: ¿separador de miles?";
        QTest::newRow("comma that may group thousands, English")
            << true << "2,2"
            << "1,234"
            << "Row 3, Modulus E*: «1,234»\n1,234: thousands separator?";
        QTest::newRow("C1 with a comma that may group thousands")
            << true << "lineC1"
            << "17,440"
            << "C1: «17,440»\n17,440: thousands separator?";
        QTest::newRow("empty frequency") << true << "29,1"
                                         << ""
                                         << "Row 30, Frequency: «»";
        QTest::newRow("zero frequency")
            << false << "0,1"
            << "0"
            << "Fila 1, Frecuencia: «0»\nFila 1: la frecuencia es cero o negativa";
        QTest::newRow("reference temperature") << true << "le_temp"
                                               << "seventy"
                                               << "Reference temperature: «seventy»";
        QTest::newRow("Tref below absolute zero") << false << "le_temp"
                                                  << "-500"
                                                  << "Temperatura de referencia: «-500»\nla temperatura de "
                                                     "referencia está en o bajo el cero absoluto";
        // Absolute zero itself (-459.67 °F), though the model's kelvin would still be positive there.
        QTest::newRow("Tref at absolute zero") << true << "le_temp"
                                               << "-459.67"
                                               << "Reference temperature: «-459.67»\nthe reference "
                                                  "temperature is at or below absolute zero";
        QTest::newRow("temperature at absolute zero")
            << false << "11,0"
            << "-459.67"
            << "Fila 12, Temperatura: «-459.67»\nFila 12: la temperatura está en o bajo el cero absoluto";
        QTest::newRow("C2") << true << "lineC2"
                            << "x"
                            << "C2: «x»";
    }
    void messagesNameTheFault() {
        QFETCH(bool, ingles);
        QFETCH(QString, donde);
        QFETCH(QString, texto);
        QFETCH(QString, detalle);
        VentanaPruebaBase w;
        if (ingles) w.idIng();
        llenarEjemplo(w);
        hijo<QComboBox>(w, "comboBox")->setCurrentIndex(1);
        hijo<QLineEdit>(w, "lineC1")->setText(QStringLiteral("19"));
        hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("92"));
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        const QStringList rc = donde.split(QLatin1Char(','));
        if (rc.size() == 2)
            tabla->item(rc[0].toInt(), rc[1].toInt())->setText(texto);
        else
            hijo<QLineEdit>(w, qPrintable(donde))->setText(texto);
        hijo<QTabWidget>(w, "tabWidget")->setCurrentIndex(2);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        w.solve();
        QCOMPARE(w.detalles, QStringList{detalle});
        QCOMPARE(hijo<QTabWidget>(w, "tabWidget")->currentIndex(), 0);
        if (rc.size() == 2) {
            QCOMPARE(tabla->currentRow(), rc[0].toInt());
            QCOMPARE(tabla->currentColumn(), rc[1].toInt());
        } else {
            QCOMPARE(QApplication::focusWidget(), hijo<QLineEdit>(w, qPrintable(donde)));
        }
    }

    // The status line: method, S, iterations of the reference fit, fitted constants.
    void statusLineNamesTheFit() {
        VentanaPruebaBase w;
        llenarEjemplo(w);
        w.solve();
        QVERIFY(estado(w)->isVisibleTo(&w));
        QCOMPARE(estado(w)->text(),
                 QStringLiteral("Ajuste: óptimo de mínimos cuadrados, S = ") + corto(w.solucion->fit.S, 4));
        w.metodoAjuste = kv::FitMethod::Reference;
        w.idIng();
        w.solve();
        // The reference fit's Arrhenius shift departs from the free shifts by 0.23 decades at
        // 130 °F, under the 0.3 that warns: the fit's line alone (models_test words the warning).
        QVERIFY(w.solucion->freeShifts && !w.solucion->freeShifts->warn);
        QCOMPARE(estado(w)->text(), QStringLiteral("Fit: reference (BFGS), S = %1, %2 iterations")
                                        .arg(corto(w.solucion->fit.S, 4))
                                        .arg(w.solucion->fit.iterations));

        // C1 and C2 fitted from the typed first guess: the solve's constants are named.
        w.metodoAjuste = kv::FitMethod::Optimum;
        hijo<QComboBox>(w, "comboBox")->setCurrentIndex(1);
        hijo<QLineEdit>(w, "lineC1")->setText(QStringLiteral("19"));
        hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("92"));
        hijo<QCheckBox>(w, "chkAjustarC")->setChecked(true);
        w.solve();
        QCOMPARE(w.errores, 0);
        QCOMPARE(w.solucion->input.shift.method, kv::ShiftMethod::WLFFitted);
        QCOMPARE(w.solucion->input.shift.C1, 19.0);
        const bool ajustadas = w.solucion->shift.method == kv::ShiftMethod::WLFFitted;
        // Fitted constants with the decimals that reproduce the shift (C1 four, C2 three).
        const auto fijo = [](double v, int d) { return QString::fromStdString(kv::formatFixed(v, d)); };
        // The fit's line comes before any warning (here the free-shift check's, 0.81 decades).
        QVERIFY2(estado(w)->text().section(QStringLiteral("<br>"), 0, 0).endsWith(
                     ajustadas ? QStringLiteral(", fitted C1 = %1, C2 = %2 K")
                                     .arg(fijo(w.solucion->shift.C1, 4), fijo(w.solucion->shift.C2, 3))
                               : QStringLiteral(", C1 = %1, C2 = %2 K kept as typed (not fitted)")
                                     .arg(corto(w.solucion->shift.C1, 5), corto(w.solucion->shift.C2, 5))),
                 qPrintable(estado(w)->text()));
        QCOMPARE(hijo<QLineEdit>(w, "lineC1")->text(), QStringLiteral("19"));  // the guess stays typed
    }

    // Fits that stopped short or sit on a bound are flagged in red, in the current language.
    void statusLineWarnsInRed_data() {
        QTest::addColumn<int>("parada");
        QTest::addColumn<QStringList>("cotas");
        QTest::addColumn<bool>("wlf");
        QTest::addColumn<QString>("advertencia");
        QTest::newRow("iteration cap")
            << int(kv::FitStop::IterationCap) << QStringList() << false
            << "The reference fit stopped at its iteration cap: it may not be a minimum";
        QTest::newRow("line search")
            << int(kv::FitStop::LineSearchFailed) << QStringList() << false
            << "The reference fit stopped in its line search: it may not be a minimum";
        QTest::newRow("lower asymptote under WLF")
            << int(kv::FitStop::Converged) << QStringList{"delta"} << true
            << "No finite optimum: the lower asymptote (δ) reaches its bound; the WLF constants may not "
               "suit these data";
        QTest::newRow("two bounds under Arrhenius")
            << int(kv::FitStop::Converged) << QStringList{"max", "dEa"} << false
            << "No finite optimum: the upper asymptote (max), ΔEa reaches "
               "its bound";
    }
    void statusLineWarnsInRed() {
        QFETCH(int, parada);
        QFETCH(QStringList, cotas);
        QFETCH(bool, wlf);
        QFETCH(QString, advertencia);
        VentanaPruebaBase w;
        llenarEjemplo(w);
        w.solve();
        kv::Solution s = *w.solucion;
        s.fit.method = cotas.isEmpty() ? kv::FitMethod::Reference : kv::FitMethod::Optimum;
        s.fit.stop = kv::FitStop(parada);
        for (const QString& c : cotas) s.fit.atBound.push_back(c.toStdString());
        if (wlf) s.input.shift = s.shift = kv::Shift::wlf(19.0, 92.0);
        w.solucion = s;
        w.idIng();  // rewrites the status line in English
        QVERIFY2(estado(w)->text().contains(QStringLiteral("<span style=\"color:#c00000\">") + advertencia +
                                            QStringLiteral("</span>")),
                 qPrintable(estado(w)->text()));
    }

    // The reference fit is a checkable menu item, remembered across sessions.
    void referenceFitOptionIsRemembered() {
        {
            VentanaPruebaBase w;
            QCOMPARE(w.metodoAjuste, kv::FitMethod::Optimum);
            auto* a = w.findChild<QAction*>(QStringLiteral("aAjusteReferencia"));
            QVERIFY(a->isCheckable() && !a->isChecked());
            a->trigger();
            QCOMPARE(w.metodoAjuste, kv::FitMethod::Reference);
            llenarEjemplo(w);
            w.solve();
            QCOMPARE(w.solucion->fit.method, kv::FitMethod::Reference);
        }
        VentanaPruebaBase otra;
        QVERIFY(otra.findChild<QAction*>(QStringLiteral("aAjusteReferencia"))->isChecked());
        QCOMPARE(otra.metodoAjuste, kv::FitMethod::Reference);
    }
};

int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    SolutionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "solution_test.moc"
