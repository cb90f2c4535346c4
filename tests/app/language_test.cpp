// SPDX-License-Identifier: GPL-3.0-or-later
// Language, units and method on screen: every fixed text for each (language, units), the
// WLF constants' widgets, and switches that leave plots and fields alone.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "Figure.h"
#include "NavToolbar.h"
#include "harness.h"

namespace {

// The text an element shows, whatever its kind ("tabWidget:2", "tableWidget:0" by index).
QString textoDe(QWidget& w, const QString& elemento) {
    // Tab captions and column headers have no object name of their own to search for, so they are
    // addressed by index. The prefix is ten characters long: "tabWidget:2" leaves "2", the third
    // tab.
    if (elemento.startsWith(QLatin1String("tabWidget:")))
        return hijo<QTabWidget>(w, "tabWidget")->tabText(elemento.mid(10).toInt());
    // Here the prefix is twelve characters, so "tableWidget:0" leaves column 0. The column must
    // already have a header item, since horizontalHeaderItem gives null for one that was never
    // set.
    if (elemento.startsWith(QLatin1String("tableWidget:")))
        return hijo<QTableWidget>(w, "tableWidget")->horizontalHeaderItem(elemento.mid(12).toInt())->text();
    // The search goes through all descendants by object name. When nothing is found, the null
    // pointer falls through every qobject_cast below, so a renamed element ends in the placeholder
    // text and not in a crash.
    QObject* o = w.findChild<QObject*>(elemento);
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    // QAbstractButton covers push buttons and check boxes alike. Buttons, menus and actions are
    // compared as displayed, without the "&" of a mnemonic, whereas a label's text is taken as it
    // is.
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return mostrado(b->text());
    if (auto* m = qobject_cast<QMenu*>(o)) return mostrado(m->title());
    if (auto* a = qobject_cast<QAction*>(o)) return mostrado(a->text());
    // The placeholder equals no expected text, so the comparison fails and its message names the
    // element.
    return QStringLiteral("<no element %1>").arg(elemento);
}

// Every fixed text: element, Spanish US, Spanish SI, English US, English SI.
struct Fila {
    // A name in the form textoDe takes: an object name, or widget and index. The rows of kTextos
    // are filled by position, so the order of these fields must stay that of the table's columns.
    const char* elemento;
    const char* esUS;
    const char* esSI;
    const char* inUS;
    const char* inSI;
};
// The comparison is exact, so a caption changed in the window needs the same change here.
// help_idioma runs against the rest: its caption is in the language that is not selected.
const Fila kTextos[] = {
    {"label", "Método de cálculo", "Método de cálculo", "Calculation method", "Calculation method"},
    {"label_2", "Ingresar datos", "Ingresar datos", "Enter data", "Enter data"},
    {"label_3", "Número de datos", "Número de datos", "Number of data", "Number of data"},
    {"label_4", "Cargar datos", "Cargar datos", "Load data", "Load data"},
    {"label_10", "Solución", "Solución", "Solution", "Solution"},
    {"label_12", "Frecuencia", "Frecuencia", "Frecuency", "Frecuency"},
    {"label_14", "Datos de la ecuación", "Datos de la ecuación", "Equation data", "Equation data"},
    // English SI names the MPa that le_m shows there.
    {"label_15", "Valor de Módulo", "Valor de Módulo", "Modulus value (PSI)", "Modulus value (MPa)"},
    {"label_16", "Gráfico del módulo dinámico", "Gráfico del módulo dinámico", "Dynamic modulus graph",
     "Dynamic modulus graph"},
    {"label_17", "Ecuación", "Ecuación", "Equation", "Equation"},
    {"label_18", "Gráfico Cole Cole", "Gráfico Cole Cole", "Cole Cole graph", "Cole Cole graph"},
    {"label_20", "Gráfico Black Space", "Gráfico Black Space", "Black Space graph", "Black Space graph"},
    {"label_23", "Datos de comprobación", "Datos de comprobación", "Test data", "Test data"},
    {"label_24", "Unidades de cálculo", "Unidades de cálculo", "Calculation units", "Calculation units"},
    {"lb_r2", "De acuerdo con AASHTO R 62-13", "De acuerdo con AASHTO R 62-13", "According to AASHTO R 62-13",
     "According to AASHTO R 62-13"},
    {"resButton", "Resolver", "Resolver", "Solve", "Solve"},
    {"resButton2", "Resolver", "Resolver", "Solve", "Solve"},
    {"datButton", "Cargar datos", "Cargar datos", "Load data", "Load data"},
    {"compData", "Comprobación de datos", "Comprobación de datos", "Test data", "Test data"},
    {"saveButt", "Pasar datos a CSV", "Pasar datos a CSV", "Export data to CSV", "Export data to CSV"},
    {"tabWidget:0", "Entrada", "Entrada", "Input", "Input"},
    {"tabWidget:1", "Comprobación", "Comprobación", "Checkup", "Checkup"},
    {"tabWidget:2", "Solución", "Solución", "Solution", "Solution"},
    {"file_menu", "Archivo", "Archivo", "File", "File"},
    {"arch", "Archivos para carga de datos", "Archivos para carga de datos", "Files for loading data",
     "Files for loading data"},
    {"help_idioma", "Language", "Language", "Idioma", "Idioma"},
    {"help_menu", "Ayuda", "Ayuda", "Help", "Help"},
    {"salir", "Salir", "Salir", "Exit", "Exit"},
    {"aBaseKsi", "Archivo base (ksi-F)", "Archivo base (ksi-F)", "Base file (ksi-F)", "Base file (ksi-F)"},
    {"aBaseMPa", "Arcchivo base (MPa-C)", "Arcchivo base (MPa-C)", "Base file (MPa-C)", "Base file (MPa-C)"},
    {"aEjem", "Archivo ejemplo (ksi-F)", "Archivo ejemplo (ksi-F)", "Example file (ksi-F)",
     "Example file (ksi-F)"},
    {"aGuia", "Guía rápida", "Guía rápida", "Quick guide", "Quick guide"},
    {"aMan", "Manual de usuario", "Manual de usuario", "User manual", "User manual"},
    {"aboutButton", "Acerca de", "Acerca de", "About", "About"},
    // As shown; their texts keep "&Español" and "&English" (window_test).
    {"aEsp", "Español", "Español", "Español", "Español"},
    {"aIng", "English", "English", "English", "English"},
    {"label_21", "Temperatura de referencia (°F)", "Temperatura de referencia (°C)",
     "Reference temperature (°F)", "Reference temperature (°C)"},
    {"label_22", "Temperatura de referencia (°F)", "Temperatura de referencia (°C)",
     "Reference temperature (°F)", "Reference temperature (°C)"},
    {"label_13", "Módulo (PSI)", "Módulo (MPa)", "Modulus value", "Modulus value (MPa)"},
    {"tableWidget:0", "Temperatura (°F)", "Temperatura (°C)", "Temperature (°F)", "Temperature (°C)"},
    {"tableWidget:1", "Frecuencia (Hz)", "Frecuencia (Hz)", "Frecuency (Hz)", "Frecuency (Hz)"},
    {"tableWidget:2", "E* (ksi)", "E* (MPa)", "E* (ksi)", "E* (MPa)"},
    {"tableWidget:3", "Ángulo de fase (°)", "Ángulo de fase (°)", "Phase angle (°)", "Phase angle (°)"},
    // C2 is a kelvin difference in the WLF equation whatever the units.
    {"labC2", "C2 (K)", "C2 (K)", "C2 (K)", "C2 (K)"},
    {"chkAjustarC", "Ajustar C1 y C2", "Ajustar C1 y C2", "Fit C1 and C2", "Fit C1 and C2"},
    {"aAjusteReferencia", "Ajuste de referencia (BFGS)", "Ajuste de referencia (BFGS)",
     "Reference fit (BFGS)", "Reference fit (BFGS)"},
    {"aComaDecimal", "Copiar tablas con coma decimal", "Copiar tablas con coma decimal",
     "Copy tables with decimal comma", "Copy tables with decimal comma"},
};

// Three temperatures, each at 25 and 1 Hz, with the modulus as third column; the phase column is
// left unfilled. The count is set before the cells because setItem only fills rows that exist.
void llenarSeisFilas(VentanaPruebaBase& w) {
    auto* tabla = hijo<QTableWidget>(w, "tableWidget");
    hijo<QSpinBox>(w, "spinBox")->setValue(6);
    const char* filas[6][3] = {{"14", "25", "2322.6"}, {"14", "1", "1992.3"},  {"70", "25", "1013.0"},
                               {"70", "1", "527.5"},   {"130", "25", "110.8"}, {"130", "1", "44.4"}};
    // The table takes ownership of each new item.
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c)
            tabla->setItem(i, c, new QTableWidgetItem(QString::fromLatin1(filas[i][c])));
    // The reference temperature is one of the three tested temperatures.
    hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
}

}  // namespace

// Each test builds its own window, so no widget state passes from one to the next; only the
// settings store could carry something over.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row, so the language
    // stored by one row is not what the next row's window finds.
    void init() { vaciarAlmacen(); }

    // Four combinations of language and units, plus English SI reached in the other order. The
    // values of a row follow the order of addColumn.
    void everyTextForEachLanguageAndUnits_data() {
        QTest::addColumn<bool>("ingles");
        QTest::addColumn<bool>("si");
        QTest::addColumn<bool>("idiomaPrimero");  // switch the language before the units
        QTest::newRow("Spanish, US") << false << false << true;
        QTest::newRow("Spanish, SI") << false << true << false;
        QTest::newRow("English, US") << true << false << false;
        // Here the language switch itself has to pick the SI captions; in the next row the unit
        // switch has to pick the English ones. Both must end with label_13 as "Modulus value
        // (MPa)".
        QTest::newRow("English, SI") << true << true << false;  // English chosen while SI selected
        QTest::newRow("English first, then SI") << true << true << true;
    }
    void everyTextForEachLanguageAndUnits() {
        QFETCH(bool, ingles);
        QFETCH(bool, si);
        QFETCH(bool, idiomaPrimero);
        VentanaPruebaBase w;
        auto* unidades = hijo<QComboBox>(w, "comboBox_2");
        auto cambiarIdioma = [&] { ingles ? w.idIng() : w.idEsp(); };
        // labC2 shows its text from the first unit switch on: pass through both systems.
        auto cambiarUnidades = [&] {
            // A combo box signals only a real change of index. Going to the other system first
            // makes the second call a change wherever the box started: for SI it is 0, then 1.
            unidades->setCurrentIndex(si ? 0 : 1);
            unidades->setCurrentIndex(si ? 1 : 0);
        };
        if (idiomaPrimero) {
            cambiarIdioma();
            cambiarUnidades();
        } else {
            cambiarUnidades();
            cambiarIdioma();
        }
        // Switching the language must also store it, under the codes "In" and "Es".
        QCOMPARE(almacen().value(QStringLiteral("Language_Settings")).toString(),
                 ingles ? QStringLiteral("In") : QStringLiteral("Es"));
        for (const Fila& f : kTextos) {
            // For label_15 with English and SI this picks "Modulus value (MPa)"; with Spanish,
            // both units give the same text.
            const char* esperado = ingles ? (si ? f.inSI : f.inUS) : (si ? f.esSI : f.esUS);
            QCOMPARE(textoDe(w, QString::fromLatin1(f.elemento)), QString::fromUtf8(esperado));
        }
    }

    // Every figure toolbar, those of the tabs built after a solve included, in both languages,
    // its copies confirmed in the status bar.
    void everyFigureToolbarFollowsTheLanguage() {
        VentanaPruebaBase w;
        resolverEjemplo(w);
        // English comes first, so the Spanish pass has to change the captions back and cannot
        // succeed on texts left from the start.
        for (bool ingles : {true, false}) {
            ingles ? w.idIng() : w.idEsp();
            // Collected again on each pass: the count of ten also fails if a language switch adds
            // or drops a toolbar.
            const QList<NavToolbar*> barras = w.findChildren<NavToolbar*>();
            // Checkup ×2, Solution, Design, Viscoelastic ×3 (phase, E(t), D(t)), Models (residuals),
            // Comparison ×2 (curves, shift factors)
            QCOMPARE(barras.size(), 10);
            for (NavToolbar* barra : barras) {
                // Copy is found by its position, the third action, so reordering the toolbar
                // breaks this test. value(2) gives null for a shorter list, which the next line
                // reports.
                QAction* copiar = barra->actions().value(2);
                QVERIFY(copiar);
                QCOMPARE(copiar->text(), ingles ? QStringLiteral("Copy") : QStringLiteral("Copiar"));
            }
        }
        NavToolbar* ultima = w.findChildren<NavToolbar*>().last();
        // trigger() runs the action as a click would; any non-empty message counts as the
        // confirmation.
        ultima->actions().value(2)->trigger();
        QVERIFY(!w.statusBar()->currentMessage().isEmpty());
    }

    void wlfConstantsShowHideAndKeepTheirContents() {
        VentanaPruebaBase w;
        auto* metodo = hijo<QComboBox>(w, "comboBox");
        auto* unidades = hijo<QComboBox>(w, "comboBox_2");
        // Kept from the start to show at the end that neither units, method nor language reword
        // the C1 label.
        const QString textoC1 = hijo<QLabel>(w, "labC1")->text();
        unidades->setCurrentIndex(1);
        metodo->setCurrentIndex(1);
        // isHidden tells the widget's own state, whereas isVisible would also need every ancestor
        // on screen. The name passed to QVERIFY2 tells which widget failed.
        for (const char* c : {"labC1", "lineC1", "labC2", "lineC2", "chkAjustarC"})
            QVERIFY2(!hijo<QWidget>(w, c)->isHidden(), c);
        QCOMPARE(hijo<QLabel>(w, "labC2")->text(), QStringLiteral("C2 (K)"));
        unidades->setCurrentIndex(0);
        QCOMPARE(hijo<QLabel>(w, "labC2")->text(), QStringLiteral("C2 (K)"));

        hijo<QLineEdit>(w, "lineC1")->setText(QStringLiteral("19"));
        hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("92"));
        metodo->setCurrentIndex(0);
        for (const char* c : {"labC1", "lineC1", "labC2", "lineC2", "chkAjustarC"})
            QVERIFY2(hijo<QWidget>(w, c)->isHidden(), c);
        // The language changes while the constants are hidden; showing them again must bring back
        // 19 and 92, not defaults.
        w.idIng();
        metodo->setCurrentIndex(1);
        QCOMPARE(hijo<QLineEdit>(w, "lineC1")->text(), QStringLiteral("19"));
        QCOMPARE(hijo<QLineEdit>(w, "lineC2")->text(), QStringLiteral("92"));
        QCOMPARE(hijo<QLabel>(w, "labC1")->text(), textoC1);
        QCOMPARE(hijo<QLabel>(w, "labC2")->text(), QStringLiteral("C2 (K)"));
    }

    // After a solve, switching language and units rewrites captions only: the plot keeps its
    // labels and legend, the fields, the table and the constants keep their contents, and the
    // AASHTO note comes back.
    void switchesLeavePlotsAndFieldsAlone() {
        VentanaPruebaBase w;
        llenarSeisFilas(w);
        // The constants are entered under index 1, Williams-Landel-Ferry, then the method returns
        // to 0, Arrhenius, for the solve. They stay in their hidden fields and are part of the
        // state compared below.
        hijo<QComboBox>(w, "comboBox")->setCurrentIndex(1);
        hijo<QLineEdit>(w, "lineC1")->setText(QStringLiteral("19"));
        hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("92"));
        hijo<QComboBox>(w, "comboBox")->setCurrentIndex(0);
        w.solve();
        QCOMPARE(w.figure->seriesCount(), 3);
        // Blanked so that the text found after idIng() can only come from the language switch.
        hijo<QLabel>(w, "lb_r2")->setText(QStringLiteral(" "));  // as after a solve within the limits

        // Reads the window anew at each call. The order matters: antes[1] below is the y label.
        // The two style sheets are included so that a change in how R2 and Se/Sy are marked is
        // noticed too.
        auto estado = [&] {
            QStringList s{w.figure->xLabel(), w.figure->yLabel(), w.figure->legendTexts().join('|'),
                          QString::number(w.figure->seriesCount())};
            for (const char* n : {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5", "le_r2",
                                  "le_sesy", "le_temp", "le_temp_copy", "lineC1", "lineC2", "le_f", "le_m"})
                s << hijo<QLineEdit>(w, n)->text();
            s << hijo<QLineEdit>(w, "le_r2")->styleSheet() << hijo<QLineEdit>(w, "le_sesy")->styleSheet();
            s << hijo<QTableWidget>(w, "tableWidget")->item(0, 2)->text();
            return s;
        };
        const QStringList antes = estado();
        QCOMPARE(antes[1], QStringLiteral("Módulo dinámico (PSI)"));
        // A round trip from Spanish US through English US, English SI and Spanish SI back to
        // Spanish US. The full state is compared only at its end.
        w.idIng();
        QCOMPARE(hijo<QLabel>(w, "lb_r2")->text(), QStringLiteral("According to AASHTO R 62-13"));
        hijo<QComboBox>(w, "comboBox_2")->setCurrentIndex(1);
        w.idEsp();
        hijo<QComboBox>(w, "comboBox_2")->setCurrentIndex(0);
        QCOMPARE(estado(), antes);
    }
};

int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    LanguageTest test;
    // qExec returns the number of failed tests, so any failure gives a nonzero exit code. The
    // locals are destroyed in reverse order, which keeps the temporary store alive until the
    // application is gone.
    return QTest::qExec(&test, argc, argv);
}

#include "language_test.moc"
