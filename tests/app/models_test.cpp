// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue in the window: the model selector and the method selector's added shift
// functions, a catalogue solve's own parameters, the free-shift warning, and the Models tab
// (ranking as the engine's, "Use this model").
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "catalogue.h"
#include "Figure.h"
#include "PanelDiseno.h"
#include "PanelModelos.h"
#include "pestana.h"
#include "texts.h"
#include "harness.h"
#include "numbers.h"
#include "solve.h"

namespace {

QComboBox* modelo(QWidget& w) { return hijo<QComboBox>(w, "comboModelo"); }
QComboBox* metodo(QWidget& w) { return hijo<QComboBox>(w, "comboBox"); }
QString estado(QWidget& w) { return hijo<QLabel>(w, "lb_estado")->text(); }

// The example as the engine reads it: °F, Hz, ksi and the phase angles, Tref 70 °F.
kv::SolveInput ejemplo() {
    kv::SolveInput in;
    for (const FilaTabla& f : kEjemplo) {
        in.data.push_back({f[0].toDouble(), f[1].toDouble(), f[2].toDouble()});
        in.phase.push_back(f[3].toDouble());
    }
    in.tref = 70.0;
    return in;
}

// Fills the example, chooses the model and the method selector's entry, and solves.
void resolver(VentanaPruebaBase& w, const QString& clave, int indiceMetodo) {
    llenarTabla(w, kEjemplo);
    hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
    modelo(w)->setCurrentIndex(modelo(w)->findData(clave));
    metodo(w)->setCurrentIndex(indiceMetodo);
    hijo<QPushButton>(w, "resButton")->click();
}

}  // namespace

class ModelsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { vaciarAlmacen(); }

    // Indices 0 and 1 keep their specified texts in both languages; the catalogue's other shift
    // functions and its models follow in the window's language.
    void selectorsInBothLanguages() {
        VentanaPruebaBase w;
        for (const bool ingles : {false, true}) {
            ingles ? w.idIng() : w.idEsp();
            QCOMPARE(metodo(w)->count(), 6);
            QCOMPARE(metodo(w)->itemText(0), QStringLiteral("Arrhenius"));
            QCOMPARE(metodo(w)->itemText(1), QStringLiteral("Williams-Landel-Ferry"));
            const QStringList desplazamientos = ingles ? QStringList{"Log-linear", "Second-order polynomial",
                                                                     "Kaelble", "Free shifts"}
                                                       : QStringList{"Log-lineal", "Polinomio de segundo orden",
                                                                     "Kaelble", "Desplazamientos libres"};
            for (int i = 0; i < 4; ++i) QCOMPARE(metodo(w)->itemText(i + 2), desplazamientos[i]);
            QCOMPARE(modelo(w)->count(), int(kv::models().size()));
            QCOMPARE(modelo(w)->itemText(0), ingles ? QStringLiteral("Sigmoid") : QStringLiteral("Sigmoide"));
            QCOMPARE(modelo(w)->itemText(2),
                     ingles ? QStringLiteral("Modified CAM") : QStringLiteral("CAM modificado"));
            QCOMPARE(hijo<QLabel>(w, "labModelo")->text(), ingles ? QStringLiteral("Model") : QStringLiteral("Modelo"));
            QCOMPARE(hijo<QTabWidget>(w, "tabWidget")->tabText(hijo<QTabWidget>(w, "tabWidget")->indexOf(w.findChild<PanelModelos*>())),
                     ingles ? QStringLiteral("Models") : QStringLiteral("Modelos"));
        }
    }

    // CAM with poly2 shifts: its five parameters, then a1 and a2, as the engine fits them, with
    // their own captions (no ΔEa); back to the sigmoid, the specified captions and five fields.
    void catalogueSolveShowsItsParameters() {
        VentanaPruebaBase w;
        resolver(w, QStringLiteral("cam"), 3);
        QCOMPARE(w.errores, 0);
        QVERIFY(w.solucion && w.solucion->catalogue);
        kv::SolveInput in = ejemplo();
        in.model = "cam";
        in.shiftKey = "poly2";
        const kv::CatalogueFit f = *kv::solve(in).catalogue;
        QCOMPARE(f.values.size(), std::size_t(7));
        const char* campos[] = {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4",
                                "lineEdit_5", "leParametro_6", "leParametro_7"};
        for (std::size_t j = 0; j < 7; ++j)
            QCOMPARE(hijo<QLineEdit>(w, campos[j])->text(), QString::fromStdString(kv::formatFixed(f.values[j], 5)));
        QCOMPARE(hijo<QLabel>(w, "labDelta")->text(), QStringLiteral("log Ee"));
        QCOMPARE(hijo<QLabel>(w, "labEa")->text(), QStringLiteral("me"));
        QCOMPARE(hijo<QLabel>(w, "labParametro_7")->text(), QStringLiteral("a2 (1/K^2)"));
        QVERIFY(!hijo<QLineEdit>(w, "leParametro_8")->isVisibleTo(&w));
        QVERIFY(estado(w).contains(QStringLiteral("CAM modificado, Polinomio de segundo orden")));
        QVERIFY(!hijo<QLabel>(w, "img3")->isVisibleTo(&w));  // the sigmoid's equation is not CAM's
        // The results CSV and the PDF report of the CAM fit: written, with its own parameters
        // at full precision under its name (no refusal).
        QTemporaryDir carpeta;
        w.rutaGuardar = carpeta.filePath(QStringLiteral("Resultados.csv"));
        hijo<QPushButton>(w, "saveButt")->click();
        QFile csv(w.rutaGuardar);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(csv.readAll());
        QVERIFY(texto.contains(QStringLiteral("\r\nModelo,cam,CAM modificado,")));
        QVERIFY(texto.contains(QStringLiteral("\r\na2,%1,1/K^2,").arg(QString::fromStdString(kv::formatReal(f.values[6])))));
        w.rutaGuardar = carpeta.filePath(QStringLiteral("informe.pdf"));
        w.findChild<QAction*>(QStringLiteral("aInforme"))->trigger();
        QVERIFY(QFileInfo(w.rutaGuardar).size() > 0);
        QVERIFY(w.avisos.isEmpty());
        // Copy parameters: the fit's own names, full-precision values and units, then Tref.
        hijo<QPushButton>(w, "btnCopiarParametros")->click();
        const QStringList lineas = QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 8);
        QCOMPARE(lineas[0], QStringLiteral("logEe\t%1\tlog10 psi").arg(QString::fromStdString(kv::formatReal(f.values[0]))));
        QCOMPARE(lineas[6], QStringLiteral("a2\t%1\t1/K^2").arg(QString::fromStdString(kv::formatReal(f.values[6]))));
        QCOMPARE(lineas[7], QStringLiteral("Tref\t70.0\t°F"));  // as the sigmoid's copy writes it
        // The modulus at a frequency comes from the CAM curve.
        hijo<QLineEdit>(w, "le_f")->setText(QStringLiteral("10"));
        QCOMPARE(hijo<QLineEdit>(w, "le_m")->text(),
                 QString::fromStdString(kv::formatFixed(*kv::modulusAt(kv::solve(in), 10.0), 2)));

        resolver(w, QStringLiteral("sigmoid"), 0);
        QVERIFY(w.solucion && !w.solucion->catalogue);
        QCOMPARE(hijo<QLabel>(w, "labDelta")->text(), QStringLiteral("δ"));
        QCOMPARE(hijo<QLabel>(w, "labEa")->text(), QStringLiteral("ΔEa"));
        QVERIFY(!hijo<QLineEdit>(w, "leParametro_6")->isVisibleTo(&w));
        QVERIFY(hijo<QLabel>(w, "img3")->isVisibleTo(&w));
        QCOMPARE(hijo<QLineEdit>(w, "lineEdit_5")->text(),
                 QString::fromStdString(kv::shownParameters(kv::solve(ejemplo()))[4]));
    }

    // A solve and a language switch reach every listed result tab: each is a page of the tab
    // widget captioned in the language; after a 2S2P1D solve the Solution tab shows its fields,
    // statistics and curve, and the Checkup tab its model curves. A language switch rewords them
    // and keeps what was shown: an edited field, the plot's zoom.
    void everyResultTabFollowsSolveAndLanguage() {
        VentanaPruebaBase w;
        resolver(w, QStringLiteral("2s2p1d"), 0);
        QCOMPARE(w.errores, 0);
        QVERIFY(w.solucion && w.solucion->catalogue);
        QCOMPARE(int(w.pestanas.size()), 6);
        const auto captions = [&](const QString& idioma) {
            for (kvapp::PestanaResultado* t : w.pestanas) {
                const int i = w.tabWidget->indexOf(t->pagina());
                QVERIFY(i >= 0);
                QCOMPARE(w.tabWidget->tabText(i), t->rotuloPestana(idioma));
            }
        };
        captions(QStringLiteral("Es"));
        QCOMPARE(w.tabWidget->tabText(1), QStringLiteral("Comprobación"));
        QCOMPARE(w.tabWidget->tabText(2), QStringLiteral("Solución"));
        QCOMPARE(w.tabWidget->currentIndex(), 2);
        const kv::CatalogueFit& f = *w.solucion->catalogue;
        QCOMPARE(hijo<QLineEdit>(w, "lineEdit")->text(), QString::fromStdString(kv::formatFixed(f.values[0], 5)));
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->text(),
                 QString::fromStdString(kv::formatFixed(w.solucion->stats.R2, kv::kStatisticDecimals)));
        QVERIFY(estado(w).contains(QStringLiteral("2S2P1D")));
        QCOMPARE(w.figure->seriesCount(), 3);  // the curve at Tref, the points, the curve at 70 °F
        QVERIFY(w.figure2->legendTexts().contains(QStringLiteral("Modelo: 2S2P1D")));
        QVERIFY(w.figure3->legendTexts().contains(QStringLiteral("Modelo: 2S2P1D")));
        QCOMPARE(hijo<QLabel>(w, "tituloFase")->text(), QStringLiteral("Curva maestra del ángulo de fase"));
        QCOMPARE(w.findChild<Figure*>(QStringLiteral("figuraFase"))->seriesCount(), 2);
        // The Design tab's uncertainty table names the parameters as the Solution tab captions
        // them, not by their catalogue keys.
        QTableWidget* intervalos = w.panelDiseno->tablaIncertidumbre();
        QCOMPARE(intervalos->item(0, 0)->text(), QStringLiteral("log E00 (psi)"));
        QCOMPARE(intervalos->item(2, 0)->text(), QStringLiteral("δ"));

        hijo<QLineEdit>(w, "lineEdit_2")->setText(QStringLiteral("1.5"));
        w.figure->xAxis->setRange(1.0, 100.0);
        w.idIng();
        captions(QStringLiteral("In"));
        QCOMPARE(w.tabWidget->tabText(2), QStringLiteral("Solution"));
        QCOMPARE(hijo<QLineEdit>(w, "lineEdit_2")->text(), QStringLiteral("1.5"));
        QCOMPARE(w.figure->xAxis->range().lower, 1.0);
        QCOMPARE(w.figure->xAxis->range().upper, 100.0);
        QCOMPARE(w.figure->xLabel(), textos::kEjeFrecuencia.en(QStringLiteral("In")));
        QVERIFY(estado(w).contains(QStringLiteral("2S2P1D")));
        QVERIFY(w.figure2->legendTexts().contains(QStringLiteral("Model: 2S2P1D")));
        QCOMPARE(hijo<QLabel>(w, "tituloFase")->text(), QStringLiteral("Phase-angle master curve"));
        QVERIFY(hijo<QLineEdit>(w, "lineEdit")->toolTip().startsWith(QStringLiteral("Standard error")));
        w.idEsp();
        captions(QStringLiteral("Es"));
        QCOMPARE(hijo<QLabel>(w, "tituloFase")->text(), QStringLiteral("Curva maestra del ángulo de fase"));
        QVERIFY(hijo<QLineEdit>(w, "lineEdit")->toolTip().startsWith(QStringLiteral("Error típico")));
    }

    // WLF with C1 = 19, C2 = 92 K given departs from the free shifts by 0.95 decades at 40 °F:
    // the status line says so with the engine's figures; fitted Arrhenius (0.14 decades) gives
    // no warning.
    void freeShiftWarning_data() {
        QTest::addColumn<bool>("ingles");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("texto");
        QTest::newRow("es WLF") << false << 1 << QStringLiteral("se aparta %1 décadas de los desplazamientos libres a 40 °F");
        QTest::newRow("en WLF") << true << 1 << QStringLiteral("departs %1 decades from the free shifts at 40 °F");
        QTest::newRow("es Arrhenius") << false << 0 << QString();
    }
    void freeShiftWarning() {
        QFETCH(bool, ingles);
        QFETCH(int, indice);
        QFETCH(QString, texto);
        VentanaPruebaBase w;
        if (ingles) w.idIng();
        hijo<QLineEdit>(w, "lineC1")->setText(QStringLiteral("19"));
        hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("92"));
        resolver(w, QStringLiteral("sigmoid"), indice);
        QCOMPARE(w.errores, 0);
        QVERIFY(w.solucion && w.solucion->freeShifts);
        const kv::FreeShiftCheck& c = *w.solucion->freeShifts;
        QCOMPARE(c.warn, !texto.isEmpty());
        if (texto.isEmpty()) {
            QVERIFY(!estado(w).contains(QStringLiteral("libres")));
            return;
        }
        QVERIFY2(estado(w).contains(texto.arg(QString::fromStdString(kv::formatFixed(c.maxDiff, 2)))),
                 qPrintable(estado(w)));
    }

    // The tab ranks as the engine's compareFits; "Use this model" takes the chosen row's model
    // and shift function to the selectors and solves it.
    void modelsTabRanksAndUses() {
        VentanaPruebaBase w;
        llenarTabla(w, kEjemplo);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        auto* comparar = hijo<QPushButton>(w, "btnCompararModelos");
        comparar->click();
        QTRY_VERIFY_WITH_TIMEOUT(comparar->isEnabled(), kEsperaMs);
        QCOMPARE(w.errores, 0);
        const kv::SolveInput in = ejemplo();
        const auto esperado = kv::compareFits(kv::prepareFitData(in.data, in.phase, 70.0));
        auto* tabla = hijo<QTableWidget>(w, "tablaModelos");
        QCOMPARE(tabla->rowCount(), int(esperado.size()));
        for (int i = 0; i < tabla->rowCount(); ++i) {
            const kv::CompareRow& r = esperado[std::size_t(i)];
            QCOMPARE(tabla->item(i, 1)->text().toStdString(), std::string(kv::findModel(r.model)->nameEs));
            QCOMPARE(tabla->item(i, 2)->text().toStdString(), std::string(kv::findShift(r.shift)->nameEs));
            if (r.fit) QCOMPARE(tabla->item(i, 3)->text(), QString::fromStdString(kv::formatFixed(r.fit->aicc, 2)));
        }
        // The second row (another model or shift than the first) goes to the solve.
        tabla->selectRow(1);
        hijo<QPushButton>(w, "btnUsarModelo")->click();
        QCOMPARE(w.errores, 0);
        QVERIFY(w.solucion);
        QCOMPARE(kv::modelKey(*w.solucion), esperado[1].model);
        QCOMPARE(kv::shiftKey(*w.solucion), esperado[1].shift);
        QCOMPARE(modelo(w)->currentData().toString().toStdString(), esperado[1].model);
        QCOMPARE(w.solucion->fit.S, esperado[1].fit->S);
        // New data make the ranking old, and the note says so.
        auto* nota = hijo<QLabel>(w, "lb_notaModelos");
        QVERIFY(!nota->text().contains(QStringLiteral("vuelva a comparar")));
        hijo<QTableWidget>(w, "tableWidget")->item(0, 2)->setText(QStringLiteral("2400"));
        QVERIFY(nota->text().contains(QStringLiteral("vuelva a comparar")));
    }

    // A cell that is no number stops the comparison as it stops a solve: one warning, nothing
    // ranked.
    void compareRefusesBadCell() {
        VentanaPruebaBase w;
        std::vector<FilaTabla> filas = kEjemplo;
        filas[3][2] = QStringLiteral("abc");
        llenarTabla(w, filas);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        hijo<QPushButton>(w, "btnCompararModelos")->click();
        QCOMPARE(w.errores, 1);
        QVERIFY(w.detalles.last().contains(QStringLiteral("abc")));
        QCOMPARE(hijo<QTableWidget>(w, "tablaModelos")->rowCount(), 0);
    }
};

QTEST_MAIN(ModelsTest)
#include "models_test.moc"
