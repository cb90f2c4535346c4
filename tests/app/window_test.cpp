// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and the main window: settings at start, the form, menus, centring, the row-count
// link, the mirrored reference temperature, the table readers and the exit question.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QProcessEnvironment>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <memory>

#include "harness.h"

namespace {

QString fixture(const char* nombre) { return QStringLiteral(KV_APP_FIXTURES "/") + QLatin1String(nombre); }

// The real program, started in `carpeta` with the data-folder variable as given (unset when null)
// and the offscreen platform, with `argumentos` on its line and its settings in `config` when
// given; the caller waits for it.
void arrancarPrograma(QProcess& p, const QString& programa, const QString& carpeta, const QString& variable,
                      const QStringList& argumentos = {}, const QString& config = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KORVEL_VISTREL_DATA_DIR"));
    if (!variable.isNull()) env.insert(QStringLiteral("KORVEL_VISTREL_DATA_DIR"), variable);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!config.isEmpty()) env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(carpeta);
    p.start(programa, argumentos);
}

// Our own lines on standard error (Qt may add its own warnings, such as no XDG_RUNTIME_DIR).
QStringList lineasPropias(QProcess& p) {
    QStringList nuestras;
    for (const QString& linea : QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n')))
        if (linea.startsWith(QLatin1String("korvel-vistrel:"))) nuestras << linea;
    return nuestras;
}

class VentanaPrueba : public VentanaPruebaBase {
public:
    bool preguntaReal = false;  // let the real exit question show (answered by a timer)

protected:
    bool confirmarSalida() override {
        const bool respuesta = VentanaPruebaBase::confirmarSalida();  // counts the question
        return preguntaReal ? Ventana::confirmarSalida() : respuesta;
    }
};

void ponerCelda(QTableWidget* t, int fila, int col, const QString& texto) {
    t->setItem(fila, col, new QTableWidgetItem(texto));
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { vaciarAlmacen(); }

    void firstStartIsSpanishAndStoresEs() {
        VentanaPrueba w;
        QCOMPARE(w.idioma, QStringLiteral("Es"));
        QCOMPARE(almacen().value(QStringLiteral("Language_Settings")).toString(), QStringLiteral("Es"));
        QVERIFY(!w.dirCargarDatos && !w.dirArchivoBase && !w.dirArchivoEjemplo && !w.dirResultadosCSV);
        // "[*]" is where Qt shows the modified mark: nothing while the work is saved.
        QCOMPARE(w.windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Korvel-Vistrel 2.1"));
        QVERIFY(!w.isWindowModified());
        QCOMPARE(mostrado(hijo<QPushButton>(w, "resButton")->text()), QStringLiteral("Resolver"));
        for (const char* b : {"compData", "resButton", "resButton2", "saveButt"})
            QVERIFY2(!hijo<QPushButton>(w, b)->isEnabled(), b);
        for (const char* c : {"labC1", "lineC1", "labC2", "lineC2"})
            QVERIFY2(hijo<QWidget>(w, c)->isHidden(), c);
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        QCOMPARE(tabla->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(tabla->horizontalHeaderItem(3)->text(), QStringLiteral("Ángulo de fase (°)"));
        QCOMPARE(hijo<QLabel>(w, "img3")->pixmap(Qt::ReturnByValue).height(), 80);
        // The three plot panels: canvas then toolbar in each layout.
        for (const char* l : {"verticalLayout", "verticalLayout_12", "verticalLayout_13"}) {
            auto* lay = w.findChild<QVBoxLayout*>(QString::fromLatin1(l));
            QVERIFY2(lay && lay->count() >= 2, l);
            QCOMPARE(lay->itemAt(lay->count() - 2)->widget()->metaObject()->className(), "Figure");
            QCOMPARE(lay->itemAt(lay->count() - 1)->widget()->metaObject()->className(), "NavToolbar");
        }
    }

    void menuBarHoldsFourMenusBetweenSeparators() {
        VentanaPrueba w;
        QStringList vistos;
        for (QAction* a : w.menuBar()->actions())
            vistos << (a->isSeparator() ? QStringLiteral("|") : a->menu()->objectName());
        // The Edit menu follows the File menu.
        QCOMPARE(vistos, (QStringList{"file_menu", "menuEdicion", "|", "arch", "|", "help_idioma", "|",
                                      "help_menu"}));
        QCOMPARE(hijo<QMenu>(w, "arch")->actions().size(), 4);  // two base files, separator, example
        QVERIFY(hijo<QMenu>(w, "arch")->actions().at(2)->isSeparator());
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("aEsp"))->text(), QStringLiteral("&Español"));
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("aIng"))->text(), QStringLiteral("&English"));
        w.findChild<QAction*>(QStringLiteral("aIng"))->trigger();
        QCOMPARE(w.idioma, QStringLiteral("In"));
        QCOMPARE(mostrado(hijo<QMenu>(w, "file_menu")->title()), QStringLiteral("File"));
    }

    void storedLanguageIsApplied_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("boton");
        QTest::newRow("In gives English") << "In"
                                          << "In"
                                          << "Solve";
        QTest::newRow("lower-case in gives Spanish") << "in"
                                                     << "Es"
                                                     << "Resolver";
        QTest::newRow("any other text gives Spanish") << "Fr"
                                                      << "Es"
                                                      << "Resolver";
        QTest::newRow("Es stays Spanish") << "Es"
                                          << "Es"
                                          << "Resolver";
    }
    void storedLanguageIsApplied() {
        QFETCH(QString, guardado);
        QFETCH(QString, idioma);
        QFETCH(QString, boton);
        almacen().setValue(QStringLiteral("Language_Settings"), guardado);
        VentanaPrueba w;
        QCOMPARE(w.idioma, idioma);
        QCOMPARE(almacen().value(QStringLiteral("Language_Settings")).toString(), idioma);
        QCOMPARE(mostrado(hijo<QPushButton>(w, "resButton")->text()), boton);
        // "[*]" is where Qt shows the modified mark: nothing while the work is saved.
        QCOMPARE(w.windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Korvel-Vistrel 2.1"));
        QVERIFY(!w.isWindowModified());
    }

    void storedDirectoriesAreReadEachOnItsOwn() {
        almacen().setValue(QStringLiteral("CD_Directory"), QStringLiteral("/data/lab"));
        almacen().setValue(QStringLiteral("R_Directory"), QString());
        VentanaPrueba w;
        QCOMPARE(w.dirCargarDatos.value_or(QStringLiteral("<none>")), QStringLiteral("/data/lab"));
        QCOMPARE(w.dirResultadosCSV.value_or(QStringLiteral("<none>")), QString());
        QVERIFY(!w.dirArchivoBase && !w.dirArchivoEjemplo);
    }

    void centringTruncatesTowardZero_data() {
        QTest::addColumn<QSize>("pantalla");
        QTest::addColumn<QSize>("marco");
        QTest::addColumn<QPoint>("esquina");
        QTest::newRow("odd frame") << QSize(800, 600) << QSize(501, 401) << QPoint(149, 99);
        QTest::newRow("exact fit") << QSize(1366, 768) << QSize(1366, 768) << QPoint(0, 0);
        // -100.5 truncates to -100, not floors to -101.
        QTest::newRow("frame wider than screen") << QSize(800, 600) << QSize(1001, 401) << QPoint(-100, 99);
    }
    void centringTruncatesTowardZero() {
        QFETCH(QSize, pantalla);
        QFETCH(QSize, marco);
        QFETCH(QPoint, esquina);
        QCOMPARE(Ventana::posicionCentrada(pantalla, marco), esquina);
    }

    // The real program, started where its form is missing or lacks a widget (in its working
    // folder and beside it), must stop before showing anything, with one line naming what is wrong.
    void unusableFormEndsTheProgramCleanly_data() {
        QTest::addColumn<QString>("quitar");  // object name removed from the form; empty: no form
        QTest::addColumn<QString>("nombrado");
        QTest::newRow("no form") << QString() << "GUI.ui";
        QTest::newRow("form without le_m") << "le_m"
                                           << "le_m";
        QTest::newRow("form without verticalLayout_13") << "verticalLayout_13"
                                                        << "verticalLayout_13";
    }
    void unusableFormEndsTheProgramCleanly() {
        QFETCH(QString, quitar);
        QFETCH(QString, nombrado);
        const QString programa = QDir::current().absoluteFilePath(QStringLiteral("korvel-vistrel"));
        QVERIFY2(QFile::exists(programa), "run from the folder of the executable");
        QTemporaryDir vacio;
        if (!quitar.isEmpty()) {
            QFile forma(QStringLiteral("GUI.ui"));
            QVERIFY(forma.open(QFile::ReadOnly));
            QByteArray texto = forma.readAll();
            texto.replace("name=\"" + quitar.toUtf8() + "\"", "name=\"" + quitar.toUtf8() + "_gone\"");
            QFile copia(vacio.filePath(QStringLiteral("GUI.ui")));
            QVERIFY(copia.open(QFile::WriteOnly));
            copia.write(texto);
        }
        // A copy of the program in the empty folder: the form beside the built program (and in
        // an installed share folder) is found too, so the original would still start.
        const QString copiaPrograma = vacio.filePath(QStringLiteral("korvel-vistrel"));
        QVERIFY(QFile::copy(programa, copiaPrograma));
        QProcess p;
        arrancarPrograma(p, copiaPrograma, vacio.path(), QString());
        QVERIFY(p.waitForFinished(kEsperaMs));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);
        const QStringList nuestras = lineasPropias(p);
        QCOMPARE(nuestras.size(), 1);
        QVERIFY2(nuestras[0].contains(nombrado), qPrintable(nuestras[0]));
    }

    // A launcher starts the program in $HOME: a form left there (here a broken one) is not
    // read unless the data-folder variable asks for it; then it is, and refused by name.
    void formInTheWorkingFolderIsReadOnlyOnRequest_data() {
        QTest::addColumn<QString>("variable");  // null: unset
        QTest::addColumn<bool>("arranca");
        QTest::newRow("variable unset: the form beside the program") << QString() << true;
        QTest::newRow("variable '.': the working folder's form") << QStringLiteral(".") << false;
    }
    void formInTheWorkingFolderIsReadOnlyOnRequest() {
        QFETCH(QString, variable);
        QFETCH(bool, arranca);
        const QString programa = QDir::current().absoluteFilePath(QStringLiteral("korvel-vistrel"));
        QVERIFY2(QFile::exists(programa), "run from the folder of the executable");
        QTemporaryDir casa;
        QFile forma(casa.filePath(QStringLiteral("GUI.ui")));
        QVERIFY(forma.open(QFile::WriteOnly));
        forma.write("<?xml version=\"1.0\"?>\n<ui version=\"4.0\"><widget class=\"QMainWindow\" "
                    "name=\"MainWindow\"/></ui>\n");
        forma.close();
        QProcess p;
        if (arranca) {
            // Up with its form once it has loaded the data file named on its line: the load puts
            // the file among the recent ones in its settings (a folder of its own here). Waiting
            // for that, not for a while, keeps a slow start from passing for a good one.
            QTemporaryDir config;
            const QString datos = fixture("us_by_name.csv");
            arrancarPrograma(p, programa, casa.path(), variable, {datos}, config.path());
            const QString ajustes = config.filePath(QStringLiteral("Korvel-Vistrel/AppData.conf"));
            const auto cargado = [&] {
                QFile f(ajustes);
                return f.open(QIODevice::ReadOnly) && f.readAll().contains(datos.toUtf8());
            };
            QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning || cargado(), kEsperaMs);
            QVERIFY2(p.state() == QProcess::Running, p.readAllStandardError().constData());
            QCOMPARE(lineasPropias(p), QStringList());
            p.kill();
            p.waitForFinished(kEsperaMs);
        } else {
            arrancarPrograma(p, programa, casa.path(), variable);
            QVERIFY(p.waitForFinished(kEsperaMs));
            QVERIFY(p.exitCode() != 0);
            const QStringList nuestras = lineasPropias(p);
            QCOMPARE(nuestras.size(), 1);
            QVERIFY2(nuestras[0].contains(QLatin1String("GUI.ui: has no central widget")), qPrintable(nuestras[0]));
        }
    }

    // Files named at start: the first loads as the load button does (unit question and
    // refusals included); a missing one is said, never silently skipped; of several, the
    // status bar says the rest were not opened.
    void filesNamedAtStart_data() {
        QTest::addColumn<QStringList>("rutas");
        QTest::addColumn<QString>("primeraCelda");  // tableWidget(0,0) afterwards; null: empty
        QTest::addColumn<int>("preguntas");         // unit questions asked
        QTest::addColumn<int>("errores");           // load errors shown
        QTest::addColumn<QString>("error");         // part of the first one's detail
        QTest::addColumn<QString>("estado");        // part of the status bar's message
        QTest::addColumn<QStringList>("mezclas");   // the mixture list afterwards
        const QString nada;
        const QStringList una{QStringLiteral("Mezcla 1")};
        QTest::newRow("one US file") << QStringList{fixture("us_by_name.csv")} << "14" << 0 << 0 << QString()
                                     << "Cargado: " + fixture("us_by_name.csv") << una;
        QTest::newRow("SI file asks the unit question")
            << QStringList{fixture("si_by_name.csv")} << "-10.0" << 1 << 0 << QString() << "Cargado: " << una;
        QTest::newRow("several: one mixture each, the first shown")
            << QStringList{fixture("us_by_name.csv"), fixture("si_by_name.csv"), fixture("gap.csv")} << "14"
            << 1 << 0 << QString() << "3 archivos abiertos, uno por mezcla."
            << QStringList{"us_by_name", "si_by_name", "gap"};
        QTest::newRow("several: the one that does not load leaves no mixture")
            << QStringList{fixture("us_by_name.csv"), fixture("mixed_units.csv"), fixture("no_such.csv")} << "14"
            << 0 << 2 << "Encabezado encontrado" << "1 de 3 archivos abiertos, uno por mezcla; los demás no se abrieron."
            << QStringList{"us_by_name"};
        QTest::newRow("missing file warned") << QStringList{fixture("no_such.csv")} << nada << 0 << 1
                                             << fixture("no_such.csv") + " no existe." << QString() << una;
        QTest::newRow("refused file warned as by the button")
            << QStringList{fixture("mixed_units.csv")} << nada << 0 << 1 << "Encabezado encontrado" << QString() << una;
    }
    void filesNamedAtStart() {
        QFETCH(QStringList, rutas);
        QFETCH(QString, primeraCelda);
        QFETCH(int, preguntas);
        QFETCH(int, errores);
        QFETCH(QString, error);
        QFETCH(QString, estado);
        QFETCH(QStringList, mezclas);
        VentanaPrueba w;
        w.show();
        w.abrirArchivos(rutas);
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        QTableWidgetItem* celda = tabla->item(0, 0);
        QCOMPARE(celda ? celda->text() : QString(), primeraCelda);
        QCOMPARE(w.preguntas.size(), preguntas);
        if (!error.isEmpty()) QVERIFY2(w.detallesCarga.value(0).contains(error), qPrintable(w.detallesCarga.value(0)));
        QCOMPARE(w.erroresCarga, errores);
        QVERIFY2(w.statusBar()->currentMessage().contains(estado), qPrintable(w.statusBar()->currentMessage()));
        QCOMPARE(hijo<QPushButton>(w, "resButton")->isEnabled(), !primeraCelda.isEmpty());
        auto* lista = hijo<QListWidget>(w, "listaMezclas");
        QStringList nombres;
        for (int i = 0; i < lista->count(); ++i) nombres << lista->item(i)->text();
        QCOMPARE(nombres, mezclas);
        QCOMPARE(lista->currentRow(), 0);
    }

    void spinBoxDrivesTheRowCount() {
        VentanaPrueba w;
        auto* spin = hijo<QSpinBox>(w, "spinBox");
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        spin->setValue(0);
        QCOMPARE(spin->value(), 1);
        spin->setValue(1000);
        QCOMPARE(spin->value(), 999);
        QCOMPARE(tabla->rowCount(), 999);
        spin->setValue(3);
        ponerCelda(tabla, 2, 0, QStringLiteral("40"));
        spin->setValue(2);
        QCOMPARE(tabla->rowCount(), 2);
        spin->setValue(3);
        QCOMPARE(tabla->columnCount(), 4);
        QCOMPARE(tabla->item(2, 0)->text(), QStringLiteral("40"));  // the row cut off comes back
    }

    void referenceTemperatureIsMirroredBothWays() {
        VentanaPrueba w;
        auto* t = hijo<QLineEdit>(w, "le_temp");
        auto* copia = hijo<QLineEdit>(w, "le_temp_copy");
        QTest::keyClicks(copia, "21.1");
        QCOMPARE(t->text(), QStringLiteral("21.1"));
        t->setText(QStringLiteral("70.0"));  // as the loader writes it
        QCOMPARE(copia->text(), QStringLiteral("70.0"));
    }

    void tableReaders_data() {
        QTest::addColumn<int>("unidades");
        QTest::addColumn<QStringList>("celdas");    // one row; a null string leaves the cell without item
        QTest::addColumn<bool>("leeDatos");         // tomardat succeeds
        QTest::addColumn<bool>("leeCrudos");        // tomardatA succeeds
        QTest::addColumn<QVector<double>>("fila");  // tomardat's row when it succeeds
        const QString nada;
        QTest::newRow("US unchanged")
            << 0 << QStringList{"20", "10", "1000", "30"} << true << true << QVector<double>{20, 10, 1000};
        QTest::newRow("SI converted to F and ksi") << 1 << QStringList{"20", "10", "1000", "30"} << true
                                                   << true << QVector<double>{68, 10, 145.0377};
        QTest::newRow("blanks around a number") << 0 << QStringList{" 12.5 ", "\t1\n", "2e3", "5"} << true
                                                << true << QVector<double>{12.5, 1, 2000};
        QTest::newRow("one decimal comma") << 0 << QStringList{"12,5", "1", "2322,6", "3,4"} << true << true
                                           << QVector<double>{12.5, 1, 2322.6};
        QTest::newRow("a comma that may group thousands")
            << 0 << QStringList{"1,234", "1", "1", "1"} << false << false << QVector<double>{};
        QTest::newRow("empty phase angle")
            << 0 << QStringList{"1", "1", "1", ""} << true << false << QVector<double>{1, 1, 1};
        QTest::newRow("phase angle never typed")
            << 0 << QStringList{"1", "1", "1", nada} << true << false << QVector<double>{1, 1, 1};
        QTest::newRow("modulus never typed")
            << 0 << QStringList{"1", "1", nada, "1"} << false << false << QVector<double>{};
        QTest::newRow("nan is a number") << 0 << QStringList{"1", "1", "nan", "NaN"} << true << true
                                         << QVector<double>{1, 1, std::nan("")};
    }
    void tableReaders() {
        QFETCH(int, unidades);
        QFETCH(QStringList, celdas);
        QFETCH(bool, leeDatos);
        QFETCH(bool, leeCrudos);
        QFETCH(QVector<double>, fila);
        VentanaPrueba w;
        hijo<QComboBox>(w, "comboBox_2")->setCurrentIndex(unidades);
        auto* spin = hijo<QSpinBox>(w, "spinBox");
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        spin->setValue(3);
        spin->setValue(1);  // rows below n are never read, whatever they hold
        tabla->setRowCount(2);
        ponerCelda(tabla, 1, 0, QStringLiteral("not read"));
        for (int c = 0; c < 4; ++c)
            if (!celdas[c].isNull()) ponerCelda(tabla, 0, c, celdas[c]);

        if (leeDatos) {
            const kv::DataMatrix d = w.tomardat();
            QCOMPARE(d.size(), std::size_t{1});
            for (int c = 0; c < 3; ++c) {
                if (std::isnan(fila[c]))
                    QVERIFY(std::isnan(d[0][c]));
                else
                    QCOMPARE(d[0][c], fila[c]);
            }
        } else {
            QVERIFY_EXCEPTION_THROWN(w.tomardat(), kv::ComputationError);
        }
        if (leeCrudos) {
            const kv::RawMatrix r = w.tomardatA();
            // Never converted, whatever the units.
            QCOMPARE(
                QString::number(r[0][0]),
                QString::number(
                    QString(celdas[0]).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble()));
        } else {
            QVERIFY_EXCEPTION_THROWN(w.tomardatA(), kv::ComputationError);
        }
    }

    void tooFewRowsFailToRead() {
        VentanaPrueba w;
        hijo<QSpinBox>(w, "spinBox")->setValue(2);
        hijo<QTableWidget>(w, "tableWidget")->setRowCount(1);
        QVERIFY_EXCEPTION_THROWN(w.tomardat(), kv::ComputationError);
    }

    void closingAsksAndNoKeepsTheWindow() {
        VentanaPrueba w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        ponerCelda(tabla, 0, 0, QStringLiteral("14"));
        w.respuestaSalir = false;
        w.findChild<QAction*>(QStringLiteral("salir"))->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(w.preguntasSalir, 1);
        QVERIFY(!w.close());  // the title bar's close asks as well
        QCOMPARE(w.preguntasSalir, 2);
        QCOMPARE(tabla->item(0, 0)->text(), QStringLiteral("14"));
        w.respuestaSalir = true;
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
    }

    // The real question box, in both languages, owned by the window; answered No by a timer.
    void exitQuestionTexts_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Spanish") << "Es"
                                 << "Salir "
                                 << "¿Seguro que quieres salir de la aplicación?";
        QTest::newRow("English") << "In"
                                 << "Exit"
                                 << "Are you sure you want to exit the application?";
    }
    void exitQuestionTexts() {
        QFETCH(QString, guardado);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        almacen().setValue(QStringLiteral("Language_Settings"), guardado);
        VentanaPrueba w;
        w.preguntaReal = true;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        QString visto, vistoTexto;
        QWidget* dueno = nullptr;
        contestarCaja([&](QMessageBox* box) {
            visto = box->windowTitle();
            vistoTexto = box->text();
            dueno = box->parentWidget();
            QVERIFY(box->button(QMessageBox::Yes));
            box->button(QMessageBox::No)->click();
        });
        QVERIFY(!w.close());
        QCOMPARE(visto, titulo);
        QCOMPARE(vistoTexto, texto);
        QCOMPARE(dueno, static_cast<QWidget*>(&w));
        QVERIFY(w.isVisible());
    }
};

int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
