// SPDX-License-Identifier: GPL-3.0-or-later
// Files in the window: loading data files under both unit systems, the unit question, the
// three templates from the menu, the results export, remembered folders and failed writes.
// File dialogs and warnings are answered and recorded by the test's window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/stat.h>  // mkfifo: Windows has no named pipes in the file system
#endif

#include "harness.h"
#include "datafiles.h"

namespace {

class VentanaPrueba : public VentanaPruebaBase {
public:
    int preguntaVerdadera(const QString& sel, const QString& arch) {
        return Ventana::errorUnidadesArchivo(sel, arch);
    }
};

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString fixture(const char* nombre) {
    return QStringLiteral(KV_APP_FIXTURES "/") + QString::fromLatin1(nombre);
}

QString store(const char* clave) {
    return almacen().value(QString::fromLatin1(clave), QStringLiteral("<none>")).toString();
}

using Fila = QStringList;  // the four cells of one table row
using Filas = QMap<int, Fila>;

}  // namespace

Q_DECLARE_METATYPE(Filas)

class FilesTest : public QObject {
    Q_OBJECT

    AlmacenTemporal config_;
    QTemporaryDir tmp_;
    std::unique_ptr<VentanaPrueba> w_;

    // A known state that a refused load must leave alone.
    void estadoPrevio(VentanaPrueba& w) {
        hijo<QSpinBox>(w, "spinBox")->setValue(20);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("previous"));
        hijo<QTableWidget>(w, "tableWidget")->setItem(0, 0, new QTableWidgetItem(QStringLiteral("keep")));
    }
    Fila fila(VentanaPrueba& w, int r) {
        auto* t = hijo<QTableWidget>(w, "tableWidget");
        Fila f;
        for (int c = 0; c < 4; ++c) f << (t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>"));
        return f;
    }
    QAction* accion(const char* nombre) { return w_->findChild<QAction*>(QString::fromLatin1(nombre)); }

    // A real solve from the engine put in place, with fields as shown after it (the texts of
    // its numbers are set apart, so the export is seen to take the shown texts).
    void resultados(VentanaPrueba& w, int n, int unidades, int metodo) {
        kv::SolveInput in;
        for (int i = 0; i < n; ++i)
            in.data.push_back(
                {14.0 + 29.0 * (i / 6 % 5), std::pow(10.0, 1.4 - 0.5 * (i % 6)), 2300.0 / (1 + i)});
        in.units = unidades == 1 ? kv::Units::SI : kv::Units::US;
        in.tref = unidades == 1 ? 21.0 : 70.0;
        in.shift = metodo == 0 ? kv::Shift::arrhenius() : kv::Shift::wlf(19.0, 92.0);
        in.fit = kv::FitMethod::Reference;
        hijo<QComboBox>(w, "comboBox_2")->setCurrentIndex(unidades);
        hijo<QComboBox>(w, "comboBox")->setCurrentIndex(metodo);
        hijo<QSpinBox>(w, "spinBox")->setValue(n);
        w.solucion = kv::solve(in);
        const char* campos[] = {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5",
                                "le_r2",    "le_sesy",    "le_f",       "le_m"};
        const char* textos[] = {"2.10",  "6.50",  "-1.20", "-0.45",   "200000.00",
                                "0.995", "0.050", "10",    "1,234.56"};
        for (int i = 0; i < 9; ++i) hijo<QLineEdit>(w, campos[i])->setText(QString::fromLatin1(textos[i]));
    }

private slots:
    void init() {
        vaciarAlmacen();
        w_ = std::make_unique<VentanaPrueba>();
    }
    void cleanup() { w_.reset(); }

    void loadsEachLayoutOrRefusesIt_data() {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<int>("unidades");      // selected before the load: 0 US, 1 SI
        QTest::addColumn<QString>("pregunta");  // expected unit question ("" = none); accepted
        QTest::addColumn<int>("filas");         // spin box after; -1: refused, nothing changed
        QTest::addColumn<QString>("tref");
        QTest::addColumn<Filas>("celdas");
        QTest::addColumn<int>("unidadesDespues");
        const Filas ninguna;
        QTest::newRow("US by name (BOM, CR LF)")
            << "us_by_name.csv" << 0 << "" << 3 << "70.0"
            << Filas{{0, {"14", "25.0", "2322.6", "3.4"}}, {2, {"70", "0.5", "440.4", "27.8"}}} << 0;
        QTest::newRow("US file under SI asks, then loads unchanged")
            << "us_by_name.csv" << 1 << "(MPa-C) (ksi-F)" << 3 << "70.0"
            << Filas{{0, {"14", "25.0", "2322.6", "3.4"}}} << 0;
        QTest::newRow("US names reordered, US units: by name")
            << "us_reordered.csv" << 0 << "" << 2 << "21.1"
            << Filas{{0, {"14", "25", "2322.6", "3.4"}}, {1, {"40", "10", "2252.4", "4.6"}}} << 0;
        // The header decides the units: US names under SI ask, then load by name (read by
        // position they gave Tref(F) as the temperature in °C).
        QTest::newRow("US names reordered, SI units: asks, then by name")
            << "us_reordered.csv" << 1 << "(MPa-C) (ksi-F)" << 2 << "21.1"
            << Filas{{0, {"14", "25", "2322.6", "3.4"}}, {1, {"40", "10", "2252.4", "4.6"}}} << 0;
        QTest::newRow("Temp(°F) header under SI asks, then loads as US")
            << "us_degree_header.csv" << 1 << "(MPa-C) (ksi-F)" << 2 << "70.0"
            << Filas{{0, {"14", "10.0", "2252.4", "4.6"}}} << 0;
        QTest::newRow("header naming both systems refused")
            << "mixed_units.csv" << 1 << "" << -1 << "" << ninguna << 1;
        QTest::newRow("extra column ignored under US") << "us_six_columns.csv" << 0 << "" << 2 << "70.0"
                                                       << Filas{{1, {"40", "10", "1753.8", "9.1"}}} << 0;
        QTest::newRow("US names and a sixth column under SI ask")
            << "us_six_columns.csv" << 1 << "(MPa-C) (ksi-F)" << 2 << "70.0"
            << Filas{{1, {"40", "10", "1753.8", "9.1"}}} << 0;
        QTest::newRow("four columns refused under US")
            << "us_four_columns.csv" << 0 << "" << -1 << "" << ninguna << 0;
        QTest::newRow("four columns refused under SI")
            << "us_four_columns.csv" << 1 << "" << -1 << "" << ninguna << 1;
        QTest::newRow("SI by name") << "si_by_name.csv" << 1 << "" << 2 << "21.1"
                                    << Filas{{0, {"-10.0", "25", "16000", "3.4"}}} << 1;
        QTest::newRow("SI file under US asks, then switches")
            << "si_by_name.csv" << 0 << "(ksi-F) (MPa-C)" << 2 << "21.1"
            << Filas{{1, {"4.4", "10", "15500", "4.6"}}} << 1;
        QTest::newRow("SI names reordered refused under US")
            << "si_reordered.csv" << 0 << "" << -1 << "" << ninguna << 0;
        // A modulus unit over the frequency: refused, no longer read by position.
        QTest::newRow("SI names reordered refused under SI")
            << "si_reordered.csv" << 1 << "" << -1 << "" << ninguna << 1;
        QTest::newRow("other names refused under US")
            << "other_names.csv" << 0 << "" << -1 << "" << ninguna << 0;
        QTest::newRow("other names by position under SI")
            << "other_names.csv" << 1 << "" << 1 << "21" << Filas{{0, {"20", "10", "1000", "12.5"}}} << 1;
        QTest::newRow("header only") << "header_only.csv" << 0 << "" << -1 << "" << ninguna << 0;
        QTest::newRow("empty file") << "empty.csv" << 0 << "" << -1 << "" << ninguna << 0;
        QTest::newRow("neither UTF-8 nor Windows-1252")
            << "not_utf8.csv" << 0 << "" << -1 << "" << ninguna << 0;
        QTest::newRow("row longer than header") << "row_longer.csv" << 0 << "" << -1 << "" << ninguna << 0;
        // A gap inside the data is loaded as "nan" and the rows after it still come; a last
        // line without temperature is a spreadsheet leftover.
        QTest::newRow("gap in the temperatures") << "gap.csv" << 0 << "" << 3 << "70.0"
                                                 << Filas{{0, {"14.0", "25.0", "2322.6", "3.4"}},
                                                          {1, {"nan", "10.0", "2252.4", "4.6"}},
                                                          {2, {"70.0", "5.0", "809.0", "23.8"}}}
                                                 << 0;
        QTest::newRow("missing first reference") << "nan_ref.csv" << 0 << "" << 2 << "nan" << Filas{} << 0;
        QTest::newRow("integer reference") << "int_ref.csv" << 0 << "" << 2 << "70" << Filas{} << 0;
        QTest::newRow("text column shown as written") << "text_column.csv" << 0 << "" << 3 << "70.0"
                                                      << Filas{{0, {"14", "25", "2322.60", "3.4"}},
                                                               {1, {"40", "10", "n/a", "9.1"}},
                                                               {2, {"70", "5", "1,5", "23.8"}}}
                                                      << 0;
    }
    void loadsEachLayoutOrRefusesIt() {
        QFETCH(QString, archivo);
        QFETCH(int, unidades);
        QFETCH(QString, pregunta);
        QFETCH(int, filas);
        QFETCH(QString, tref);
        QFETCH(Filas, celdas);
        QFETCH(int, unidadesDespues);
        VentanaPrueba& w = *w_;
        hijo<QComboBox>(w, "comboBox_2")->setCurrentIndex(unidades);
        const int filasAntes = hijo<QSpinBox>(w, "spinBox")->value();
        w.rutaAbrir = fixture(qPrintable(archivo));
        hijo<QPushButton>(w, "datButton")->click();

        QCOMPARE(w.preguntas, pregunta.isEmpty() ? QStringList() : QStringList{pregunta});
        QCOMPARE(w.filtros, QStringList{"Comma Separated Values Spreadsheet (*.csv);;All Files (*)"});
        QCOMPARE(hijo<QComboBox>(w, "comboBox_2")->currentIndex(), unidadesDespues);
        QCOMPARE(store("CD_Directory"), QStringLiteral(KV_APP_FIXTURES));  // even when refused
        if (filas < 0) {
            QCOMPARE(w.erroresCarga, 1);
            QCOMPARE(hijo<QSpinBox>(w, "spinBox")->value(), filasAntes);
            QVERIFY(!botonesActivos(w));
            return;
        }
        QCOMPARE(w.erroresCarga, 0);
        QCOMPARE(hijo<QSpinBox>(w, "spinBox")->value(), filas);
        QCOMPARE(hijo<QTableWidget>(w, "tableWidget")->rowCount(), filas);
        QCOMPARE(hijo<QLineEdit>(w, "le_temp")->text(), tref);
        QCOMPARE(hijo<QLineEdit>(w, "le_temp_copy")->text(), tref);
        for (auto it = celdas.cbegin(); it != celdas.cend(); ++it) QCOMPARE(fila(w, it.key()), it.value());
        QVERIFY(botonesActivos(w));
        QVERIFY(w.avisos.isEmpty());
    }

    // What spreadsheets export (16,384 columns, blank rows) and 50 MiB of blank lines load the
    // example: the window streams the file and never holds it (it froze for seconds). The time
    // is printed, not judged (a loaded machine is no fault); bench/reading.sh measures the same
    // shapes through the same reader.
    void largeSpreadsheetFilesLoadTheirData_data() {
        QTest::addColumn<QString>("forma");
        QTest::newRow("16,384 columns and blank rows, 16 MB") << "ancho";
        QTest::newRow("blank lines up to 50 MiB") << "lineas";
    }
    void largeSpreadsheetFilesLoadTheirData() {
        QFETCH(QString, forma);
        const QString ruta = tmp_.filePath(forma + QStringLiteral(".csv"));
        {
            QFile archivo(ruta);
            QVERIFY(archivo.open(QIODevice::WriteOnly));
            const QList<QByteArray> lineas = QByteArray::fromStdString(kv::templateExample()).split('\n');
            const bool ancho = forma == QLatin1String("ancho");
            const QByteArray relleno = ancho ? QByteArray(16379, ',') : QByteArray();
            for (const QByteArray& l : lineas)
                if (!l.isEmpty()) archivo.write(l.chopped(1) + relleno + "\r\n");
            const QByteArray vacia = ancho ? QByteArray(16383, ',') + "\r\n" : QByteArray(1 << 20, '\n');
            while (archivo.size() + vacia.size() <= (ancho ? 16'000'000 : qint64(kv::kMaxInputBytes)))
                archivo.write(vacia);
        }
        VentanaPrueba& w = *w_;
        w.rutaAbrir = ruta;
        QElapsedTimer reloj;
        reloj.start();
        w.cargar();
        const qint64 ms = reloj.elapsed();
        qInfo("%s loaded in %lld ms", qPrintable(forma), ms);
        QCOMPARE(w.erroresCarga, 0);
        QCOMPARE(hijo<QSpinBox>(w, "spinBox")->value(), 30);
        // Rows of empty fields are rows with missing cells: the temperatures become a real column.
        const QString t = forma == QLatin1String("ancho") ? QStringLiteral("130.0") : QStringLiteral("130");
        QCOMPARE(fila(w, 29), (Fila{t, "0.1", "32.2", "12.3"}));
    }

    // A refused load and a cancelled question leave the table, the count, the reference and
    // the units as they were; only the load folder is remembered.
    void refusedOrCancelledLoadChangesNothingButTheFolder_data() {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<int>("errores");
        QTest::newRow("invalid file") << "header_only.csv" << 1;
        QTest::newRow("unit question cancelled") << "si_by_name.csv" << 0;
    }
    void refusedOrCancelledLoadChangesNothingButTheFolder() {
        QFETCH(QString, archivo);
        QFETCH(int, errores);
        VentanaPrueba& w = *w_;
        estadoPrevio(w);
        w.respuestaUnidades = 1;
        w.rutaAbrir = fixture(qPrintable(archivo));
        w.cargar();
        QCOMPARE(w.erroresCarga, errores);
        QCOMPARE(hijo<QSpinBox>(w, "spinBox")->value(), 20);
        QCOMPARE(hijo<QLineEdit>(w, "le_temp")->text(), QStringLiteral("previous"));
        QCOMPARE(fila(w, 0).at(0), QStringLiteral("keep"));
        QCOMPARE(hijo<QComboBox>(w, "comboBox_2")->currentIndex(), 0);
        QCOMPARE(w.dirCargarDatos.value_or(QString()), QStringLiteral(KV_APP_FIXTURES));
    }

    // Refused loads say why in the warning's detail: the header found for a layout refused,
    // what the path is for a FIFO (refused before opening, so the window never blocks), the
    // size for a file above the limit. Nothing is loaded.
    void refusedLoadsSayWhy_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("detalle");
        QTest::newRow("layout refused") << "header"
                                        << "\"Temp\",\"E\\x07\"";
#ifndef Q_OS_WIN
        QTest::newRow("FIFO") << "fifo"
                              << "FIFO";
#endif
        QTest::newRow("above 50 MiB") << "big"
                                      << "51 MiB";
    }
    void refusedLoadsSayWhy() {
        QFETCH(QString, caso);
        QFETCH(QString, detalle);
        VentanaPrueba& w = *w_;
        estadoPrevio(w);
        const QString ruta = tmp_.filePath(caso + QStringLiteral(".csv"));
        if (caso == "header") QVERIFY(escribir(ruta, "Temp,\"E\x07\"\r\n1,2\r\n"));
#ifndef Q_OS_WIN
        if (caso == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0644), 0);
#endif
        if (caso == "big") {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(51 * 1024 * 1024));
        }
        w.rutaAbrir = ruta;
        w.cargar();
        QCOMPARE(w.erroresCarga, 1);
        QVERIFY2(w.detallesCarga.value(0).contains(detalle), qPrintable(w.detallesCarga.value(0)));
        QCOMPARE(fila(w, 0).at(0), QStringLiteral("keep"));
        QFile::remove(ruta);
    }

    void cancelledOrVanishedFileIsSilent() {
        VentanaPrueba& w = *w_;
        w.cargar();  // dialog cancelled: nothing remembered
        QCOMPARE(store("CD_Directory"), QStringLiteral("<none>"));
        QVERIFY(!w.dirCargarDatos);
        w.rutaAbrir = tmp_.filePath(QStringLiteral("gone.csv"));
        w.cargar();
        QCOMPARE(w.erroresCarga, 0);
        QCOMPARE(store("CD_Directory"), tmp_.path());
        QCOMPARE(w.sugerencias, (QStringList{QString(), QString()}));
    }

    // More than 999 data rows: the first 999 are loaded and the user is told how many were
    // left out.
    void longFileLoadsFirst999RowsAndWarns() {
        QByteArray texto = "Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F)\n";
        for (int i = 1; i <= 1003; ++i)
            texto += QByteArray::number(i) + ",10,100,5," + (i == 1 ? "70" : "") + "\n";
        const QString ruta = tmp_.filePath(QStringLiteral("long.csv"));
        QVERIFY(escribir(ruta, texto));
        for (const char* idioma : {"Es", "In"}) {
            VentanaPrueba& w = *w_;
            w.avisos.clear();
            if (QByteArray(idioma) == "In") w.idIng();
            w.rutaAbrir = ruta;
            w.cargar();
            QCOMPARE(hijo<QSpinBox>(w, "spinBox")->value(), 999);
            QCOMPARE(fila(w, 998), (Fila{"999", "10", "100", "5"}));
            QCOMPARE(w.avisos.size(), 1);
            QVERIFY2(w.avisos.first().contains(QStringLiteral(" 4 ")), qPrintable(w.avisos.first()));
        }
    }

    // The real question box: warning icon, rich text of seven pieces, the buttons of each
    // language; Escape and the close button cancel.
    void unitQuestionBox_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("accion");  // "accept", "escape", "close"
        QTest::addColumn<int>("codigo");
        QTest::newRow("Spanish Sí") << "Es"
                                    << "accept" << 0;
        QTest::newRow("Spanish Escape") << "Es"
                                        << "escape" << 1;
        QTest::newRow("Spanish close") << "Es"
                                       << "close" << 1;
        QTest::newRow("English Yes") << "In"
                                     << "accept" << 0;
        QTest::newRow("English Escape") << "In"
                                        << "escape" << 1;
    }
    void unitQuestionBox() {
        QFETCH(QString, idioma);
        QFETCH(QString, accion);
        QFETCH(int, codigo);
        VentanaPrueba& w = *w_;
        if (idioma == QLatin1String("In")) w.idIng();
        QString titulo, texto;
        QStringList botones;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        contestarCaja([&](QMessageBox* box) {
            titulo = box->windowTitle();
            texto = box->text();
            icono = box->icon();
            for (QAbstractButton* b : box->buttons()) botones << b->text();
            if (accion == QLatin1String("accept")) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Sí") || b == box->button(QMessageBox::Yes)) b->click();
                if (box->isVisible()) box->done(0);  // never leave the box waiting
            } else if (accion == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        QCOMPARE(w.preguntaVerdadera(QStringLiteral("(ksi-F)"), QStringLiteral("(MPa-C)")), codigo);
        QCOMPARE(icono, QMessageBox::Warning);
        if (idioma == QLatin1String("Es")) {
            QCOMPARE(titulo, QStringLiteral("Advertencia"));
            QCOMPARE(texto, QStringLiteral(
                                "<p>Se ha cargado un archivo base con unidades <b>(MPa-C)</b>.<br>Las "
                                "unidades de cálculo seleccionadas son <b>(ksi-F)</b>.</p> <p><nobr>¿Desea "
                                "cambiar las unidades de cálculo a <b>(MPa-C)</b>?</nobr></p>"));
            QCOMPARE(botones.size(), 2);
            QVERIFY(botones.contains(QStringLiteral("Sí")) && botones.contains(QStringLiteral("Cancelar")));
        } else {
            QCOMPARE(titulo, QStringLiteral("Warning"));
            QCOMPARE(texto,
                     QStringLiteral("<p>You have loaded a base file with <b>(MPa-C)</b> units.<br>Selected "
                                    "calculation units are <b>(ksi-F)</b>.</p> <p><nobr>¿Would you like to "
                                    "change calculation units to <b>(MPa-C)</b>?</nobr></p>"));
            QCOMPARE(botones.size(), 2);
        }
    }

    // The three templates through the menu, byte for byte, with their folders: the two base
    // files share one, the example has its own.
    void templatesFromTheMenu() {
        VentanaPrueba& w = *w_;
        // With no folder remembered: the home folder, on Windows the current drive's root.
#ifdef Q_OS_WIN
        const QString home;
#else
        const QString home = QDir::homePath();
#endif
        struct Caso {
            const char* accion;
            const char* nombre;
            std::string bytes;
            QString sugerido;
        };
        const Caso casos[] = {
            {"aBaseKsi", "Base ksi-F.csv", kv::templateBaseUS(), QDir::toNativeSeparators(home + "/Base ksi-F.csv")},
            {"aBaseMPa", "Base MPa-C.csv", kv::templateBaseSI(),
             QDir::toNativeSeparators(tmp_.path() + "/Base MPa-C.csv")},
            {"aEjem", "Ejemplo ksi-F.csv", kv::templateExample(), QDir::toNativeSeparators(home + "/Ejemplo ksi-F.csv")},
        };
        for (const Caso& c : casos) {
            w.sugerencias.clear();
            w.filtros.clear();
            w.rutaGuardar = tmp_.filePath(QString::fromLatin1(c.nombre));
            accion(c.accion)->trigger();
            QCOMPARE(w.sugerencias, QStringList{c.sugerido});
            QCOMPARE(w.filtros, QStringList{"CSV (Comma delimited) (*.csv)"});
            QCOMPARE(leer(w.rutaGuardar), QByteArray::fromStdString(c.bytes));
        }
        QCOMPARE(store("AB_Directory"), tmp_.path());
        QCOMPARE(store("AE_Directory"), tmp_.path());
        QCOMPARE(leer(tmp_.filePath("Base ksi-F.csv")).size(), 72);
        QCOMPARE(leer(tmp_.filePath("Ejemplo ksi-F.csv")).size(), 671);

        // A cancelled dialog writes and remembers nothing.
        QTemporaryDir otro;
        almacen().remove(QStringLiteral("AE_Directory"));
        w.dirArchivoEjemplo.reset();
        w.rutaGuardar.clear();
        accion("aEjem")->trigger();
        QCOMPARE(store("AE_Directory"), QStringLiteral("<none>"));
        QVERIFY(!w.dirArchivoEjemplo);
    }

    // Exports compared with the engine's results file built from what the window shows.
    void exportWritesTheResultsFile_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("unidades");
        QTest::addColumn<int>("metodo");
        QTest::addColumn<int>("lineas");
        QTest::newRow("n=3 US Arrhenius") << 3 << 0 << 0 << 24;
        QTest::newRow("n=3 SI WLF") << 3 << 1 << 1 << 24;
        QTest::newRow("n=30 US Arrhenius") << 30 << 0 << 0 << 33;
        QTest::newRow("n=30 SI Arrhenius") << 30 << 1 << 0 << 33;
    }
    void exportWritesTheResultsFile() {
        QFETCH(int, n);
        QFETCH(int, unidades);
        QFETCH(int, metodo);
        QFETCH(int, lineas);
        VentanaPrueba& w = *w_;
        w.idIng();  // the file's texts stay Spanish whatever the window's language
        resultados(w, n, unidades, metodo);
        w.rutaGuardar = tmp_.filePath(QStringLiteral("Resultados.csv"));
        hijo<QPushButton>(w, "saveButt")->setEnabled(true);
        hijo<QPushButton>(w, "saveButt")->click();

        kv::ResultsInput in;
        in.method = metodo == 0 ? "Arrhenius" : "Williams-Landel-Ferry";
        in.rowCount = n;
        in.shown = {"2.10", "6.50", "-1.20", "-0.45", "200000.00", "0.995", "0.050"};
        in.frequencyText = "10";
        in.modulusText = "1,234.56";
        in.units = unidades == 1 ? kv::Units::SI : kv::Units::US;
        in.curveFrequencies = w.solucion->curve.xC;
        in.curveModuli = w.solucion->curve.EC;
        in.labFrequencies = w.solucion->pointsWr;
        in.labModuli = w.solucion->pointsE;
        const QByteArray escrito = leer(w.rutaGuardar);
        QCOMPARE(escrito, QByteArray::fromStdString(kv::resultsFile(in)));
        QCOMPARE(escrito.count("\r\n"), lineas);
        QVERIFY(escrito.contains(unidades == 1 ? "Modulo (MPa),\"1,234.56\"" : "Modulo (PSI),\"1,234.56\""));
#ifdef Q_OS_WIN
        // No folder remembered yet: the current drive's root, as Windows programs propose.
        QCOMPARE(w.sugerencias, QStringList{"\\Resultados.csv"});
#else
        QCOMPARE(w.sugerencias, QStringList{QDir::homePath() + "/Resultados.csv"});
#endif
        QCOMPARE(w.filtros, QStringList{"CSV (Comma delimited) (*.csv);;"
                                        "CSV (semicolon-separated, decimal comma) (*.csv)"});
        QCOMPARE(w.tiposPropuestos, QStringList{"CSV (Comma delimited) (*.csv)"});
        QCOMPARE(store("R_Directory"), tmp_.path());
        QVERIFY(w.avisos.isEmpty());
    }

    // The second file type writes the semicolon/decimal-comma file; the choice is remembered
    // and shown first next time, in the window's language; choosing the first type again goes
    // back to the program's own file.
    void exportTypeForDecimalCommaSpreadsheetsIsRemembered() {
        VentanaPrueba& w = *w_;
        resultados(w, 3, 0, 0);
        const QString puntoYComa = QStringLiteral("CSV (separado por punto y coma, coma decimal) (*.csv)");
        w.rutaGuardar = tmp_.filePath(QStringLiteral("Resultados.csv"));
        w.tipoGuardar = puntoYComa;
        hijo<QPushButton>(w, "saveButt")->setEnabled(true);
        hijo<QPushButton>(w, "saveButt")->click();
        QCOMPARE(w.filtros.last(), "CSV (Comma delimited) (*.csv);;" + puntoYComa);
        const QByteArray escrito = leer(w.rutaGuardar);
        QVERIFY2(escrito.startsWith("\xEF\xBB\xBF" "0;1;2;3;4;5;6;7\r\n"), escrito.left(40).constData());
        QVERIFY2(escrito.contains("\r\ndelta;2,1;"), escrito.constData());
        QVERIFY(escrito.contains("\r\nModulo (PSI);1,234.56;"));  // typed text, not a number: as typed
        QCOMPARE(store("CSV_Dialect"), QStringLiteral("semicolon"));

        w.idIng();
        w.tipoGuardar.clear();  // the dialog's preselected type is taken
        hijo<QPushButton>(w, "saveButt")->click();
        QCOMPARE(w.tiposPropuestos.last(), QStringLiteral("CSV (semicolon-separated, decimal comma) (*.csv)"));
        QVERIFY(leer(w.rutaGuardar).contains(";2,1;"));

        w.tipoGuardar = QStringLiteral("CSV (Comma delimited) (*.csv)");
        hijo<QPushButton>(w, "saveButt")->click();
        QVERIFY(leer(w.rutaGuardar).startsWith("0,1,2,3,4,5,6,7\r\n"));
        QCOMPARE(store("CSV_Dialect"), QStringLiteral("comma"));
    }

    // No results yet, or a shown field that is not a number: a warning, no dialog, no file.
    void exportWithoutUsableResultsWarnsAndWritesNothing_data() {
        QTest::addColumn<bool>("resuelto");
        QTest::addColumn<QString>("campo");  // field given a text that is not a number
        QTest::newRow("before any solve") << false << "";
        QTest::newRow("parameter field edited") << true << "lineEdit_3";
        QTest::newRow("statistic field emptied") << true << "le_sesy";
    }
    void exportWithoutUsableResultsWarnsAndWritesNothing() {
        QFETCH(bool, resuelto);
        QFETCH(QString, campo);
        VentanaPrueba& w = *w_;
        if (resuelto) {
            resultados(w, 3, 0, 0);
            hijo<QLineEdit>(w, qPrintable(campo))
                ->setText(campo == "le_sesy" ? QString() : QStringLiteral("abc"));
        }
        w.rutaGuardar = tmp_.filePath(QStringLiteral("nada.csv"));
        w.save();
        QCOMPARE(w.avisos.size(), 1);
        QVERIFY(w.sugerencias.isEmpty());
        QVERIFY(!QFile::exists(w.rutaGuardar));
        QCOMPARE(store("R_Directory"), QStringLiteral("<none>"));
    }

    // Loading a real example, solving it and exporting: the whole road through the window.
    void exportAfterARealSolve() {
        VentanaPrueba& w = *w_;
        const QString ejemplo = tmp_.filePath(QStringLiteral("Ejemplo ksi-F.csv"));
        QVERIFY(escribir(ejemplo, QByteArray::fromStdString(kv::templateExample())));
        w.rutaAbrir = ejemplo;
        w.cargar();
        hijo<QPushButton>(w, "resButton")->click();
        QCOMPARE(w.errores, 0);
        w.rutaGuardar = tmp_.filePath(QStringLiteral("Resultados real.csv"));
        w.save();
        const QList<QByteArray> lineas = leer(w.rutaGuardar).split('\n');
        QCOMPARE(lineas.size(), 34);  // 33 lines, each ended by CR LF
        QVERIFY(lineas.at(3).startsWith("Método de cálculo,Arrhenius, ,1e-10,"));
        QVERIFY(lineas.at(4).startsWith("Cantidad de datos para generar la curva,30, ,1e-09,"));
        QVERIFY(lineas.at(32).startsWith(",,,,,,"));
    }

    // Every folder chosen in a dialog is back after a restart of the window.
    void rememberedFoldersSurviveARestart() {
        QTemporaryDir a, b, c;
        {
            VentanaPrueba& w = *w_;
            w.rutaAbrir = fixture("us_by_name.csv");
            w.cargar();
            w.rutaGuardar = a.filePath(QStringLiteral("mine.csv"));
            accion("aBaseKsi")->trigger();
            w.rutaGuardar = b.filePath(QStringLiteral("ej.csv"));
            accion("aEjem")->trigger();
            resultados(w, 3, 0, 0);
            w.rutaGuardar = c.filePath(QStringLiteral("res.csv"));
            w.save();
            QVERIFY(w.avisos.isEmpty());
        }
        w_ = std::make_unique<VentanaPrueba>();
        VentanaPrueba& w = *w_;
        QCOMPARE(w.dirCargarDatos.value_or(QString()), QStringLiteral(KV_APP_FIXTURES));
        w.cargar();
        accion("aBaseMPa")->trigger();
        accion("aEjem")->trigger();
        resultados(w, 3, 0, 0);
        w.save();
        QCOMPARE(w.sugerencias, (QStringList{QStringLiteral(KV_APP_FIXTURES),
                                             QDir::toNativeSeparators(a.path() + "/Base MPa-C.csv"),
                                             QDir::toNativeSeparators(b.path() + "/Ejemplo ksi-F.csv"),
                                             QDir::toNativeSeparators(c.path() + "/Resultados.csv")}));
    }

    // Folders and names as a Spanish Windows profile has them (C:\Users\José Núñez\Documentos),
    // with blanks, and beyond Latin-1: the file loads, and the results file and a template are
    // written beside it under the names given, the folder remembered as it is spelt.
    void accentedAndBlankNamesLoadAndSave_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("accented profile folder") << QStringLiteral("José Núñez/Documentos") << QStringLiteral("Mezcla_año.csv");
        QTest::newRow("blanks") << QStringLiteral("Mis datos de ensayo") << QStringLiteral("Mezcla 25 mm.csv");
        QTest::newRow("beyond Latin-1") << QStringLiteral("Ensayo Ω") << QStringLiteral("Mezcla – čž.csv");
    }
    void accentedAndBlankNamesLoadAndSave() {
        QFETCH(QString, carpeta);
        QFETCH(QString, nombre);
        VentanaPrueba& w = *w_;
        const QString dir = tmp_.path() + QLatin1Char('/') + carpeta;
        QVERIFY(QDir().mkpath(dir));
        const QString datos = dir + QLatin1Char('/') + nombre;
        QFile::remove(datos);
        QVERIFY(QFile::copy(fixture("us_by_name.csv"), datos));
        w.rutaAbrir = datos;
        hijo<QPushButton>(w, "datButton")->click();
        QCOMPARE(w.erroresCarga, 0);
        QCOMPARE(hijo<QSpinBox>(w, "spinBox")->value(), 3);
        QCOMPARE(fila(w, 0), (Fila{"14", "25.0", "2322.6", "3.4"}));
        QCOMPARE(store("CD_Directory"), dir);

        resultados(w, 3, 0, 0);
        w.rutaGuardar = dir + QStringLiteral("/Resultados ñ.csv");
        w.save();
        QVERIFY2(w.avisos.isEmpty(), qPrintable(w.avisos.join('\n')));
        QVERIFY(leer(w.rutaGuardar).startsWith("0,1,2,3,4,5,6,7\r\n"));
        QCOMPARE(store("R_Directory"), dir);
        w.rutaGuardar = dir + QStringLiteral("/Plantilla ñ.csv");
        accion("aBaseKsi")->trigger();
        QVERIFY(w.avisos.isEmpty());
        QVERIFY(QFileInfo(w.rutaGuardar).size() > 0);
        // Proposed next time in the platform's own spelling of the folder.
        accion("aBaseKsi")->trigger();
        QCOMPARE(w.sugerencias.last(), QDir::toNativeSeparators(dir + QStringLiteral("/Base ksi-F.csv")));
    }

    // Failed writes never end the program and leave an earlier file as it was. Every failure,
    // a vanished folder included, names the file; only regular files are written.
    void failedWrites_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("target is read-only") << "readonly" << true;
#ifndef Q_OS_WIN
        QTest::newRow("target is a FIFO") << "fifo" << true;
#endif
        QTest::newRow("target is a folder") << "folder" << true;
        QTest::newRow("parent is a regular file") << "parentfile" << true;
        QTest::newRow("folder gone") << "gone" << true;
    }
    void failedWrites() {
        QFETCH(QString, caso);
        QFETCH(bool, aviso);
        VentanaPrueba& w = *w_;
        QTemporaryDir dir;
        QString ruta;
        QString anterior;  // a file that must keep its bytes
        if (caso == "readonly") {
            ruta = dir.filePath(QStringLiteral("Resultados.csv"));
            anterior = ruta;
#ifndef Q_OS_WIN
        } else if (caso == "fifo") {
            ruta = dir.filePath(QStringLiteral("Resultados.csv"));
            QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0644), 0);
#endif
        } else if (caso == "folder") {
            ruta = dir.filePath(QStringLiteral("Resultados.csv"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Resultados.csv")));
            anterior = ruta + "/inside.csv";
        } else if (caso == "parentfile") {
            anterior = dir.filePath(QStringLiteral("plain.csv"));
            ruta = anterior + "/Resultados.csv";
        } else {
            ruta = dir.filePath(QStringLiteral("gone/Resultados.csv"));
        }
        if (!anterior.isEmpty()) QVERIFY(escribir(anterior, "earlier\r\n"));
        if (caso == "readonly") QVERIFY(QFile::setPermissions(ruta, QFileDevice::ReadOwner));

        resultados(w, 3, 0, 0);
        w.rutaGuardar = ruta;
        w.save();
        if (!anterior.isEmpty()) QCOMPARE(leer(anterior), QByteArray("earlier\r\n"));
        QCOMPARE(w.avisos.size(), aviso ? 1 : 0);
        if (aviso)
            QVERIFY2(w.avisos.first().contains(QFileInfo(ruta).fileName()), qPrintable(w.avisos.first()));
        QCOMPARE(store("R_Directory"), QFileInfo(ruta).path());  // remembered all the same
        // The same through a template.
        w.avisos.clear();
        accion("aBaseKsi")->trigger();
        if (!anterior.isEmpty()) QCOMPARE(leer(anterior), QByteArray("earlier\r\n"));
        QCOMPARE(w.avisos.size(), aviso ? 1 : 0);
        // No temporary copy left behind.
        QCOMPARE(QDir(dir.path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                     .size(),
                 anterior.isEmpty() && caso != "fifo" ? 0 : 1);
    }
};

QTEST_MAIN(FilesTest)

#include "files_test.moc"
