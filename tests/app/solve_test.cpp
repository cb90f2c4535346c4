// SPDX-License-Identifier: GPL-3.0-or-later
// The solve: shown parameters and statistics, AASHTO flags, kept results, the plot, the
// modulus at a frequency, and failures that change nothing.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <cmath>

#include "Figure.h"
#include "harness.h"
#include "numbers.h"
#include "solve.h"

namespace {

class VentanaPrueba : public VentanaPruebaBase {
public:
    bool errorReal = false;  // let the real warning show (closed by a timer)

protected:
    void errorD(const QString& detalle) override {
        VentanaPruebaBase::errorD(detalle);
        if (errorReal) Ventana::errorD(detalle);
    }
};

QString txt(double v) { return QString::number(v, 'g', 17); }

// Fills the table with the example data: as typed (US) or converted to °C and MPa (SI).
void llenar(VentanaPrueba& w, int filas, bool si) {
    hijo<QComboBox>(w, "comboBox_2")->setCurrentIndex(si ? 1 : 0);
    std::vector<FilaTabla> celdas;
    for (int i = 0; i < filas; ++i) {
        const FilaTabla& m = kEjemplo[i];
        const double T = si ? (m[0].toDouble() - 32.0) / 1.8 : m[0].toDouble();
        const double E = si ? m[2].toDouble() / 0.1450377 : m[2].toDouble();
        celdas.push_back({txt(T), txt(m[1].toDouble()), txt(E), txt(m[3].toDouble())});
    }
    llenarTabla(w, celdas);
}

QStringList resultados(VentanaPrueba& w) {
    QStringList r;
    for (const char* n :
         {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5", "le_r2", "le_sesy", "le_m"})
        r << hijo<QLineEdit>(w, n)->text();
    r << hijo<QLineEdit>(w, "le_r2")->styleSheet() << hijo<QLineEdit>(w, "le_sesy")->styleSheet()
      << hijo<QLabel>(w, "lb_r2")->text();
    return r;
}

const QString kRojo = QStringLiteral("background-color: red");
const QString kBlanco = QStringLiteral("background-color: white");

}  // namespace

class SolveTest : public QObject {
    Q_OBJECT

private slots:
    void init() { vaciarAlmacen(); }

    // Reference fit of the example data at 70 °F (SciPy BFGS, shared/reference/solve_reference.py):
    // theta = (4.330343305942263, 6.3403018624285945, -0.8035008235415562, -0.7313197618649593,
    // 200000.01172123774), R² = 0.9915064173958656, Se/Sy = 0.09926004141040747.
    void exampleDataArrheniusUS() {
        VentanaPrueba w;
        llenar(w, 30, false);
        w.metodoAjuste = kv::FitMethod::Reference;
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        auto* boton = hijo<QPushButton>(w, "resButton2");
        QVERIFY(boton->isEnabled());  // typing into the table enabled it
        QTest::mouseClick(boton, Qt::LeftButton);

        QCOMPARE(w.errores, 0);
        QCOMPARE(resultados(w).mid(0, 7),
                 (QStringList{"4.33034", "6.34030", "-0.80350", "-0.73132", "200000.01", "0.992", "0.099"}));
        // R² meets its limit, Se/Sy does not: only Se/Sy is red, and the note shows.
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->styleSheet(), kBlanco);
        QCOMPARE(hijo<QLineEdit>(w, "le_sesy")->styleSheet(), kRojo);
        QCOMPARE(hijo<QLabel>(w, "lb_r2")->text(), QStringLiteral("De acuerdo con AASHTO R 62-13"));

        // Statistics equal the engine's on the data as read.
        const kv::DataMatrix d = w.tomardat();
        const kv::Theta th = kv::ajuste_curva2(d, 70.0);
        const kv::Statistics st = kv::calculoR2(d, 70.0, th, kv::Shift::arrhenius());
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->text(), QString::fromStdString(kv::formatFixed(st.R2, 3)));
        QVERIFY(std::abs(st.R2 - 0.9915064173958656) < 1e-6);

        QVERIFY(w.solucion);
        QCOMPARE(w.solucion->curve.xC.size(), std::size_t{21});
        QCOMPARE(w.solucion->table.rows.size(), std::size_t{30});
        // Plotted moduli are psi: 1000 × the table's ksi.
        QCOMPARE(w.solucion->pointsE[0], 2322600.0);
        QVERIFY(std::abs(w.solucion->curve.EC[10] - 523199.8296294167) < 1.0);  // reference curve at 1 Hz

        QCOMPARE(hijo<QTabWidget>(w, "tabWidget")->currentIndex(), 2);
        QCOMPARE(w.figure->seriesCount(), 3);
        QCOMPARE(w.figure->legendTexts(), (QStringList{"T = 70.0", "T = 70"}));
        QCOMPARE(w.figure->xLabel(), QStringLiteral("Frecuencia reducida (Hz)"));
        QCOMPARE(w.figure->yLabel(), QStringLiteral("Módulo dinámico (PSI)"));
    }

    // The same data in °C and MPa, Tref typed as 20 °C (68 °F): the reference gives
    // displayed (2.168860738336479, 4.178821176941241, -0.9015242407373965, -0.731318585065628,
    // 200000.00856782479), R² = 0.9915064176876184, Se/Sy = 0.09926003970562722.
    void exampleDataArrheniusSI() {
        VentanaPrueba w;
        w.idIng();
        llenar(w, 30, true);
        w.metodoAjuste = kv::FitMethod::Reference;
        hijo<QLineEdit>(w, "le_temp_copy")->setText(QStringLiteral("20"));
        w.solve();
        QCOMPARE(w.errores, 0);
        QCOMPARE(resultados(w).mid(0, 7),
                 (QStringList{"2.16886", "4.17882", "-0.90152", "-0.73132", "200000.01", "0.992", "0.099"}));
        QCOMPARE(w.figure->legendTexts(), (QStringList{"T = 20.0", "T = 21.11"}));
        QCOMPARE(w.figure->yLabel(), QStringLiteral("Dynamic modulus (MPa)"));
        QCOMPARE(w.figure->xLabel(), QStringLiteral("Reduced frequency (Hz)"));
        // Laboratory points kept and plotted in MPa: the first one is the typed modulus.
        QVERIFY(std::abs(w.solucion->pointsE[0] / (2322.6 / 0.1450377) - 1.0) < 1e-9);
        QVERIFY(w.solucion->curve.EC[20] < 20000.0);  // MPa, not psi
    }

    void siLegendAbsorbsTheRoundTrip() {
        VentanaPrueba w;
        llenar(w, 30, true);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("21.11"));
        w.solve();
        QCOMPARE(w.figure->legendTexts(), (QStringList{"T = 21.11", "T = 21.11"}));
    }

    // Reference WLF fit, C1 = 19, C2 = 92 K, Tref 70 °F, statistics with the WLF shift:
    // R² = 0.9778818940688587, Se/Sy = 0.1570674857411368.
    void exampleDataWlfUsesTheWlfShift() {
        VentanaPrueba w;
        llenar(w, 30, false);
        hijo<QComboBox>(w, "comboBox")->setCurrentIndex(1);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        hijo<QLineEdit>(w, "lineC1")->setText(QStringLiteral("19"));
        hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("92"));
        w.metodoAjuste = kv::FitMethod::Reference;  // the reference BFGS ends mirrored here
        w.solve();
        QCOMPARE(w.errores, 0);
        QCOMPARE(resultados(w).mid(0, 7),
                 (QStringList{"6.30206", "4.14258", "1.05619", "0.45703", "200000.00", "0.978", "0.157"}));
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->styleSheet(), kRojo);
        QCOMPARE(hijo<QLineEdit>(w, "le_sesy")->styleSheet(), kRojo);
        // The second curve is still the Arrhenius fit at 70 °F.
        QCOMPARE(w.figure->legendTexts(), (QStringList{"T = 70.0", "T = 70"}));
    }

    // Five points leave no degree of freedom under Arrhenius (five parameters): the statistics
    // are NaN, a fit that cannot be judged, so both fields are red.
    void unjudgeableStatisticsArePaintedRed() {
        VentanaPrueba w;
        llenar(w, 30, false);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        w.solve();
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->styleSheet(), kBlanco);
        hijo<QSpinBox>(w, "spinBox")->setValue(5);
        w.solve();
        QCOMPARE(w.errores, 0);
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->text(), QStringLiteral("nan"));
        QCOMPARE(hijo<QLineEdit>(w, "le_sesy")->text(), QStringLiteral("nan"));
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->styleSheet(), kRojo);
        QCOMPARE(hijo<QLineEdit>(w, "le_sesy")->styleSheet(), kRojo);
    }

    // Moduli that do not vary have no R² or Se/Sy: both fields say so in the window's language
    // (again after a switch) and are red, the status line says why, and the export writes
    // "sin variación" in their rows.
    void moduliWithoutVariationHaveNoStatistic() {
        VentanaPrueba w;
        std::vector<FilaTabla> filas = kEjemplo;
        for (FilaTabla& f : filas) f[2] = QStringLiteral("2322.6");
        llenarTabla(w, filas);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        w.solve();
        QCOMPARE(w.errores, 0);
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->text(), QStringLiteral("sin variación"));
        QCOMPARE(hijo<QLineEdit>(w, "le_sesy")->text(), QStringLiteral("sin variación"));
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->styleSheet(), kRojo);
        QCOMPARE(hijo<QLineEdit>(w, "le_sesy")->styleSheet(), kRojo);
        QCOMPARE(hijo<QLabel>(w, "lb_r2")->text(), QStringLiteral("De acuerdo con AASHTO R 62-13"));
        QVERIFY(hijo<QLabel>(w, "lb_estado")->text().contains(QStringLiteral("Los módulos no varían")));
        w.idIng();
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->text(), QStringLiteral("no variation"));
        QCOMPARE(hijo<QLineEdit>(w, "le_sesy")->text(), QStringLiteral("no variation"));
        QVERIFY(hijo<QLabel>(w, "lb_estado")->text().contains(QStringLiteral("The moduli do not vary")));

        QTemporaryDir dir;
        w.rutaGuardar = dir.filePath(QStringLiteral("r.csv"));
        w.save();
        QFile f(w.rutaGuardar);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString file = QString::fromUtf8(f.readAll());
        QVERIFY2(file.contains(QStringLiteral("\r\nR2,sin variación, ,")), qPrintable(file));
        QVERIFY(file.contains(QStringLiteral("\r\nSe/Sy,sin variación, ,")));

        // Data that vary again give numbers, white where they meet the limits.
        llenar(w, 30, false);
        w.solve();
        QCOMPARE(hijo<QLineEdit>(w, "le_r2")->text(), QStringLiteral("0.993"));
        QVERIFY(!hijo<QLabel>(w, "lb_estado")->text().contains(QStringLiteral("do not vary")));
    }

    // Copy parameters: enabled by a solve, full precision with names and units.
    void copyParametersPutsEveryDigitOnTheClipboard() {
        VentanaPrueba w;
        auto* boton = hijo<QPushButton>(w, "btnCopiarParametros");
        QVERIFY(!boton->isEnabled());
        llenar(w, 30, false);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        w.solve();
        QVERIFY(boton->isEnabled());
        QApplication::clipboard()->clear();
        QTest::mouseClick(boton, Qt::LeftButton);
        const QString copia = QApplication::clipboard()->text();
        QCOMPARE(copia, QString::fromStdString(kv::parametersClipboardText(*w.solucion)));
        const QString primera = copia.section(QStringLiteral("\r\n"), 0, 0);
        QCOMPARE(primera, QStringLiteral("delta\t%1\tlog10 psi")
                              .arg(QString::fromStdString(kv::formatReal(w.solucion->displayed[0]))));
        QVERIFY(copia.endsWith(QStringLiteral("Tref\t70.0\t°F\r\n")));
    }

    void failedSolveChangesNothing_data() {
        QTest::addColumn<QString>("campo");  // the widget spoilt after a good solve
        QTest::addColumn<QString>("texto");
        QTest::newRow("empty reference temperature") << "le_temp"
                                                     << "";
        QTest::newRow("comma that may group thousands in a cell") << "cell 3,1"
                                                                  << "12,500";
        QTest::newRow("empty modulus cell") << "cell 7,2"
                                            << "";
        QTest::newRow("zero frequency") << "cell 0,1"
                                        << "0";
        QTest::newRow("negative modulus") << "cell 0,2"
                                          << "-5";
        QTest::newRow("nan temperature") << "cell 2,0"
                                         << "nan";
        QTest::newRow("WLF without C1") << "lineC1"
                                        << "";
    }
    void failedSolveChangesNothing() {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        VentanaPrueba w;
        llenar(w, 30, false);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        hijo<QLineEdit>(w, "le_f")->setText(QStringLiteral("10"));
        w.solve();
        QCOMPARE(w.errores, 0);
        const QStringList antes = resultados(w);
        const std::vector<double> curvaAntes = w.solucion->curve.EC;
        const QStringList leyendaAntes = w.figure->legendTexts();
        hijo<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);

        if (campo.startsWith(QLatin1String("cell "))) {
            const QStringList rc = campo.mid(5).split(QLatin1Char(','));
            hijo<QTableWidget>(w, "tableWidget")->item(rc[0].toInt(), rc[1].toInt())->setText(texto);
        } else if (campo == QLatin1String("lineC1")) {
            hijo<QComboBox>(w, "comboBox")->setCurrentIndex(1);
            hijo<QLineEdit>(w, "lineC2")->setText(QStringLiteral("92"));
        } else {
            hijo<QLineEdit>(w, qPrintable(campo))->setText(texto);
        }
        w.solve();
        QCOMPARE(w.errores, 1);
        QCOMPARE(resultados(w), antes);
        QCOMPARE(w.solucion->curve.EC, curvaAntes);
        QCOMPARE(w.figure->legendTexts(), leyendaAntes);
        QCOMPARE(w.figure->seriesCount(), 3);
        QCOMPARE(hijo<QTabWidget>(w, "tabWidget")->currentIndex(), 0);
    }

    // The real warning, in the current language, with the blank before the line break.
    void warningTexts_data() {
        QTest::addColumn<bool>("ingles");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Spanish") << false << "Algo salió mal. \nPor favor revise los datos.";
        QTest::newRow("English") << true << "Something went wrong. \nPlease check the input data.";
    }
    void warningTexts() {
        QFETCH(bool, ingles);
        QFETCH(QString, texto);
        VentanaPrueba w;
        if (ingles) w.idIng();
        w.errorReal = true;
        QString titulo, visto;
        QWidget* dueno = nullptr;
        contestarCaja([&](QMessageBox* box) {
            titulo = box->windowTitle();
            visto = box->text();
            dueno = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        w.solve();  // the table is empty
        QCOMPARE(w.errores, 1);
        QCOMPARE(titulo, QStringLiteral("Error"));
        QCOMPARE(visto, texto);
        QCOMPARE(dueno, static_cast<QWidget*>(&w));
    }

    // le_m comes from the full-precision parameters of the solve: the reference fit gives
    // 963733.43 psi at 10 Hz, where the parameters rounded to two decimals would give
    // 959914.81. A frequency that gives no modulus clears it; a new one fills it again.
    void modulusAtAFrequencyFollowsTyping() {
        VentanaPrueba w;
        llenar(w, 30, false);
        w.metodoAjuste = kv::FitMethod::Reference;
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        auto* f = hijo<QLineEdit>(w, "le_f");
        auto* m = hijo<QLineEdit>(w, "le_m");
        w.solve();
        QCOMPARE(m->text(), QString());  // le_f empty
        QTest::keyClicks(f, "10");
        QCOMPARE(m->text(), QStringLiteral("963733.43"));
        QCOMPARE(m->text(), QString::fromStdString(kv::formatFixed(*kv::modulusAt(*w.solucion, 10.0), 2)));
        for (const char* malo : {"0", "-1", "abc", "", "inf", "nan", "1e999"}) {
            f->setText(QStringLiteral("10"));
            f->setText(QString::fromLatin1(malo));
            QVERIFY2(m->text().isEmpty(), malo);
        }
        // An edited parameter field counts as typed: the modulus then follows the fields.
        f->setText(QStringLiteral("10"));
        hijo<QLineEdit>(w, "lineEdit_5")->setText(QStringLiteral("1"));
        f->setText(QStringLiteral("10.0"));
        // From the five-decimal fields: within 0.0005 % of the full-precision 963733.43.
        QCOMPARE(m->text(), QStringLiteral("963729.34"));
        hijo<QLineEdit>(w, "lineEdit_5")->setText(QStringLiteral("x"));  // every field must read
        f->setText(QStringLiteral("10"));
        QCOMPARE(m->text(), QString());
    }

    void solveRecomputesTheModulusForTheFrequencyShown() {
        VentanaPrueba w;
        llenar(w, 30, false);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        hijo<QLineEdit>(w, "le_f")->setText(QStringLiteral("10"));
        hijo<QLineEdit>(w, "le_m")->setText(QStringLiteral("stale"));
        w.solve();
        QCOMPARE(hijo<QLineEdit>(w, "le_m")->text(),
                 QString::fromStdString(kv::formatFixed(*kv::modulusAt(*w.solucion, 10.0), 2)));
        hijo<QLineEdit>(w, "le_f")->setText(QStringLiteral("abc"));
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("60"));
        w.solve();
        QCOMPARE(hijo<QLineEdit>(w, "le_m")->text(), QString());  // never a number beside "abc"
    }
};

int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    SolveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "solve_test.moc"
