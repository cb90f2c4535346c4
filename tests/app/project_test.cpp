// SPDX-License-Identifier: GPL-3.0-or-later
// The project file in the window: save and open give back the same table and the same fit,
// the title bar's name and modified mark, the Save / Discard / Cancel question before unsaved
// work is replaced, refusals worded in the window's language, the recovery copy of a window
// killed with SIGKILL, and rows excluded from the fit.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <functional>

#include "Figure.h"
#include "harness.h"
#include "modelos.h"

namespace {

// The child process of the recovery test: a window with edits, copied every 50 ms.
constexpr const char* kVariableHijo = "KV_PROJECT_TEST_CHILD";

class VentanaPrueba : public VentanaPruebaBase {
public:
    using Ventana::abrirProyectoRuta;
    using Ventana::excluirSeleccion;
    using Ventana::filaExcluida;
    using Ventana::motivoExclusion;
    using Ventana::rutaProyecto;
    using Ventana::temporizadorRecuperacion;
    std::optional<QString> nombre;  // the name typed when renaming
    bool quitar = true;             // the answer to "remove the mixture?"

protected:
    std::optional<QString> preguntarNombreMezcla(const QString&) override { return nombre; }
    bool confirmarQuitarMezcla(const QString&) override { return quitar; }
};

QStringList nombres(QWidget& w) {
    QStringList n;
    auto* lista = hijo<QListWidget>(w, "listaMezclas");
    for (int i = 0; i < lista->count(); ++i) n << lista->item(i)->text();
    return n;
}

void pulsar(QWidget& w, const char* boton) { hijo<QPushButton>(w, boton)->click(); }

QString celda(QWidget& w, int r, int c) {
    const QTableWidgetItem* item = hijo<QTableWidget>(w, "tableWidget")->item(r, c);
    return item ? item->text() : QString();
}

void escribirCelda(QWidget& w, int r, int c, const QString& texto) {
    hijo<QTableWidget>(w, "tableWidget")->setItem(r, c, new QTableWidgetItem(texto));
}

// Selects whole rows of the table, as a click on their headers does.
void seleccionarFilas(QWidget& w, std::initializer_list<int> filas) {
    auto* tabla = hijo<QTableWidget>(w, "tableWidget");
    tabla->clearSelection();
    for (int f : filas) tabla->setRangeSelected(QTableWidgetSelectionRange(f, 0, f, 3), true);
}

bool escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class ProjectTest : public QObject {
    Q_OBJECT
    AlmacenTemporal almacen_;
    QTemporaryDir dir_;

    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }

private slots:
    void init() { vaciarAlmacen(); }

    // Everything the window keeps, written and read back: the same cells, exclusions, settings
    // and, solved again on open, the same numbers bit for bit (optimum and reference fits).
    void savedProjectOpensWithTheSameTableAndTheSameFit_data() {
        QTest::addColumn<bool>("referencia");
        QTest::addColumn<bool>("si");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("desplazamiento");
        QTest::newRow("optimum, US") << false << false << "sigmoid" << "arrhenius";
        QTest::newRow("reference BFGS, SI") << true << true << "sigmoid" << "arrhenius";
        QTest::newRow("generalized sigmoid, polynomial shift") << false << false << "glsigmoid" << "poly2";
    }
    void savedProjectOpensWithTheSameTableAndTheSameFit() {
        QFETCH(bool, referencia);
        QFETCH(bool, si);
        QFETCH(QString, modelo);
        QFETCH(QString, desplazamiento);
        const QString archivo = ruta(QStringLiteral("Tramo ñ.kvproj"));
        kv::Theta guardada{};
        std::vector<double> guardadosCatalogo;
        {
            VentanaPrueba w;
            w.findChild<QAction*>("aAjusteReferencia")->setChecked(referencia);
            auto* comboModelo = hijo<QComboBox>(w, "comboModelo");
            comboModelo->setCurrentIndex(comboModelo->findData(modelo));
            hijo<QComboBox>(w, "comboBox")->setCurrentIndex(kvapp::indiceDesplazamiento(desplazamiento.toStdString()));
            resolverEjemplo(w, si);
            seleccionarFilas(w, {4});
            w.respuestaMotivo = QStringLiteral("probeta fisurada");
            w.excluirSeleccion(true);
            hijo<QPushButton>(w, "resButton")->click();
            QVERIFY(w.solucion);
            QCOMPARE(w.solucion->excluded.size(), std::size_t(1));
            guardada = w.solucion->theta;
            if (w.solucion->catalogue) guardadosCatalogo = w.solucion->catalogue->values;
            w.rutaGuardar = archivo;
            QVERIFY(w.guardarProyecto());
            QVERIFY(!w.isWindowModified());
            QCOMPARE(w.windowTitle(), QStringLiteral("Tramo ñ[*] — Korvel-Vistrel 2.1"));
        }
        VentanaPrueba w;
        QVERIFY(w.abrirProyectoRuta(archivo));
        QVERIFY(!w.isWindowModified());
        QCOMPARE(w.metodoAjuste, referencia ? kv::FitMethod::Reference : kv::FitMethod::Optimum);
        QCOMPARE(hijo<QComboBox>(w, "comboBox_2")->currentIndex(), si ? 1 : 0);
        QCOMPARE(hijo<QComboBox>(w, "comboModelo")->currentData().toString(), modelo);
        QCOMPARE(hijo<QComboBox>(w, "comboBox")->currentIndex(),
                 kvapp::indiceDesplazamiento(desplazamiento.toStdString()));
        QCOMPARE(hijo<QSpinBox>(w, "spinBox")->value(), 30);
        QCOMPARE(celda(w, 29, 0), si ? QString::number((130 - 32.0) / 1.8, 'g', 17) : QStringLiteral("130"));
        QVERIFY(w.filaExcluida(4) && !w.filaExcluida(3));
        QCOMPARE(w.motivoExclusion(4), QStringLiteral("probeta fisurada"));
        QVERIFY(w.solucion);
        for (std::size_t i = 0; i < guardada.size(); ++i) QCOMPARE(w.solucion->theta[i], guardada[i]);
        QCOMPARE(bool(w.solucion->catalogue), !guardadosCatalogo.empty());
        if (w.solucion->catalogue) QCOMPARE(w.solucion->catalogue->values, guardadosCatalogo);
        QCOMPARE(w.solucion->excluded.size(), std::size_t(1));
        QVERIFY(!w.isWindowModified());
    }

    // The mark follows the inputs the project keeps, and a save clears it.
    void titleMarkFollowsEditsAndSave() {
        VentanaPrueba w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvel-Vistrel 2.1[*]"));
        QVERIFY(!w.isWindowModified());
        const std::vector<std::pair<const char*, std::function<void()>>> cambios = {
            {"a cell", [&] { escribirCelda(w, 0, 0, QStringLiteral("14")); }},
            {"the row count", [&] { hijo<QSpinBox>(w, "spinBox")->setValue(7); }},
            {"Tref", [&] { hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("77")); }},
            {"the shift", [&] { hijo<QComboBox>(w, "comboBox")->setCurrentIndex(1); }},
            {"the fit method", [&] { w.findChild<QAction*>("aAjusteReferencia")->toggle(); }},
        };
        for (const auto& [que, cambiar] : cambios) {
            w.rutaGuardar = ruta(QStringLiteral("marca"));  // ".kvproj" is added
            QVERIFY(w.guardarProyecto());
            QVERIFY2(!w.isWindowModified(), que);
            cambiar();
            QVERIFY2(w.isWindowModified(), que);
        }
        QVERIFY(QFileInfo::exists(ruta(QStringLiteral("marca.kvproj"))));
        QCOMPARE(w.windowTitle(), QStringLiteral("marca[*] — Korvel-Vistrel 2.1"));
    }

    // New, Open, a CSV load and closing ask before unsaved work goes: Cancel keeps it, Discard
    // replaces it, Save writes it first.
    void unsavedWorkIsAskedAboutBeforeItIsReplaced_data() {
        QTest::addColumn<QString>("accion");
        for (const char* a : {"new", "open", "csv", "close"}) QTest::newRow(a) << QString::fromLatin1(a);
    }
    void unsavedWorkIsAskedAboutBeforeItIsReplaced() {
        QFETCH(QString, accion);
        const QString otro = ruta(QStringLiteral("otro.kvproj"));
        const QString csv = QStringLiteral(KV_APP_FIXTURES "/us_by_name.csv");
        {
            VentanaPrueba o;
            llenarTabla(o, {{"50", "1", "500", "20"}});
            o.rutaGuardar = otro;
            QVERIFY(o.guardarProyecto());
        }
        const auto hacer = [&](VentanaPrueba& w) {
            if (accion == QLatin1String("new")) w.nuevoProyecto();
            if (accion == QLatin1String("open")) {
                w.rutaAbrir = otro;
                w.abrirProyecto();
            }
            if (accion == QLatin1String("csv")) w.cargarRuta(csv);
            if (accion == QLatin1String("close")) w.close();
        };
        for (auto respuesta :
             {Ventana::Descarte::Cancelar, Ventana::Descarte::Guardar, Ventana::Descarte::Descartar}) {
            VentanaPrueba w;
            w.show();
            escribirCelda(w, 0, 0, QStringLiteral("editada"));
            w.respuestaDescarte = respuesta;
            w.rutaGuardar = ruta(QStringLiteral("guardado.kvproj"));
            QFile::remove(w.rutaGuardar);
            hacer(w);
            QCOMPARE(w.preguntasDescarte, 1);
            QCOMPARE(w.preguntasSalir, accion == QLatin1String("close") ? 1 : 0);  // asked first, as always
            const bool sigue = respuesta == Ventana::Descarte::Cancelar;
            QCOMPARE(QFileInfo::exists(w.rutaGuardar), respuesta == Ventana::Descarte::Guardar);
            if (accion == QLatin1String("close")) {
                QCOMPARE(w.isVisible(), sigue);
            } else {
                QCOMPARE(celda(w, 0, 0) == QLatin1String("editada"), sigue);
                // A CSV over a saved project's mixture leaves the project unsaved again.
                const bool guardadoYCsv =
                    accion == QLatin1String("csv") && respuesta == Ventana::Descarte::Guardar;
                QCOMPARE(w.isWindowModified(), sigue || guardadoYCsv);
            }
        }
        // Nothing edited: no question, and closing asks the exit question as before.
        VentanaPrueba w;
        hacer(w);
        QCOMPARE(w.preguntasDescarte, 0);
        QCOMPARE(w.preguntasSalir, accion == QLatin1String("close") ? 1 : 0);
    }

    // Refusals name the file and what is wrong; a newer version is worded in the window's
    // language, the rest carries the engine's field and reason. The window keeps its table.
    void refusedProjectsAreNamedAndLeaveTheWindowAsItWas_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("esperado");
        const QByteArray nuevo = R"({"format":"korvel-vistrel-project","version":2,"mixtures":[]})";
        QTest::newRow("newer, Spanish")
            << nuevo << "Es"
            << "es de la versión 2 del formato, escrito por un programa más reciente; "
               "este programa lee proyectos hasta la versión 1.";
        QTest::newRow("newer, English")
            << nuevo << "In"
            << "is format version 2, written by a newer program; this program reads "
               "projects up to version 1.";
        QTest::newRow("broken JSON") << QByteArray(R"({"format":)") << "In"
                                     << "the JSON is broken at byte";
        QTest::newRow("missing field")
            << QByteArray(R"({"format":"korvel-vistrel-project","version":1,"mixtures":[{"name":"A"}]})")
            << "Es"
            << "mixtures[0].units: missing";
    }
    void refusedProjectsAreNamedAndLeaveTheWindowAsItWas() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, idioma);
        QFETCH(QString, esperado);
        const QString archivo = ruta(QStringLiteral("malo.kvproj"));
        QVERIFY(escribir(archivo, bytes));
        VentanaPrueba w;
        (idioma == QLatin1String("In") ? w.idIng() : w.idEsp());
        QCOMPARE(
            w.findChild<QAction*>("aInforme")->text().remove(QLatin1Char('&')),
            idioma == QLatin1String("In") ? QStringLiteral("PDF report…") : QStringLiteral("Informe PDF…"));
        llenarTabla(w, {{"50", "1", "500", "20"}});
        QVERIFY(!w.abrirProyectoRuta(archivo));
        QCOMPARE(w.avisos.size(), 1);
        QVERIFY2(w.avisos.first().contains(esperado), qPrintable(w.avisos.first()));
        QVERIFY(w.avisos.first().contains(QDir::toNativeSeparators(archivo)));
        QCOMPARE(celda(w, 0, 2), QStringLiteral("500"));
        QVERIFY(w.rutaProyecto.isEmpty());
    }

    // A window killed with SIGKILL leaves its recovery copy; the next window offers it once and
    // shows the edits, unsaved, under the project's own file.
    void recoveryCopyOfAKilledWindowIsOfferedAtTheNextStart() {
#ifdef Q_OS_WIN
        // Under Wine the killed child's copy was missing once in two runs: not yet understood,
        // so this stays a Linux check until it is.
        QSKIP("a window killed under Wine does not always leave its recovery copy (under study)");
#endif
        const QString carpeta = Ventana::carpetaRecuperacion();
        QDir(carpeta).removeRecursively();
        const QString archivo = ruta(QStringLiteral("recuperado.kvproj"));
        {
            VentanaPrueba o;
            llenarTabla(o, {{"50", "1", "500", "20"}});
            o.rutaGuardar = archivo;
            QVERIFY(o.guardarProyecto());
        }
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kVariableHijo), archivo);
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hijo.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(hijo.waitForStarted(kEsperaMs));
        QVERIFY(hijo.waitForReadyRead(kEsperaMs));
        QCOMPARE(hijo.readLine().trimmed(), QByteArray("copiado"));
        hijo.kill();  // SIGKILL: no close, no destructor
        QVERIFY(hijo.waitForFinished(kEsperaMs));
        QCOMPARE(QDir(carpeta).entryList({"*.kvproj"}, QDir::Files).size(), 1);

        VentanaPrueba w;
        w.respuestaRecuperacion = true;
        // The offer is a queued call made at construction: delivered here, whatever the load.
        QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
        QCOMPARE(w.recuperacionesOfrecidas.size(), 1);
        QCOMPARE(celda(w, 0, 2), QStringLiteral("612.5"));
        QCOMPARE(w.rutaProyecto, QFileInfo(archivo).absoluteFilePath());
        QVERIFY(w.isWindowModified());
        QVERIFY(QDir(carpeta).entryList({"*.kvproj"}, QDir::Files).isEmpty());
        VentanaPrueba otra;  // asked once: the copy is gone
        QCoreApplication::sendPostedEvents(&otra, QEvent::MetaCall);
        QVERIFY(otra.recuperacionesOfrecidas.isEmpty());
        // A live window's copy is never offered to another.
        w.temporizadorRecuperacion->setInterval(20);
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(carpeta).entryList({"*.kvproj"}, QDir::Files).isEmpty(), kEsperaMs);
        VentanaPrueba tercera;
        QCoreApplication::sendPostedEvents(&tercera, QEvent::MetaCall);
        QVERIFY(tercera.recuperacionesOfrecidas.isEmpty());
        w.close();
        QVERIFY(QDir(carpeta).entryList({"*.kvproj"}, QDir::Files).isEmpty());
    }

    // An excluded row is left out of the fit exactly as deleting it would, stays in the table
    // struck through with its reason, and is taken back in from the same menu.
    void excludedRowsFitAsIfDeletedAndStayInTheTable() {
        VentanaPrueba sin;
        std::vector<FilaTabla> menos = kEjemplo;
        menos.erase(menos.begin() + 19);
        menos.erase(menos.begin() + 2);
        llenarTabla(sin, menos);
        hijo<QLineEdit>(sin, "le_temp")->setText(QStringLiteral("70"));
        hijo<QPushButton>(sin, "resButton")->click();
        QVERIFY(sin.solucion);

        VentanaPrueba w;
        resolverEjemplo(w);
        const kv::Theta todas = w.solucion->theta;
        seleccionarFilas(w, {2, 19});
        w.respuestaMotivo = std::nullopt;  // cancelled: nothing changes
        w.excluirSeleccion(true);
        QVERIFY(!w.filaExcluida(2));
        w.respuestaMotivo = QString();
        w.excluirSeleccion(true);
        QVERIFY(w.isWindowModified());
        hijo<QPushButton>(w, "resButton")->click();
        for (std::size_t i = 0; i < todas.size(); ++i) QCOMPARE(w.solucion->theta[i], sin.solucion->theta[i]);
        QCOMPARE(w.solucion->stats.R2, sin.solucion->stats.R2);
        QCOMPARE(hijo<QTableWidget>(w, "tableWidget")->rowCount(), 30);
        // On the master curve: the two rows hollow, the 28 fitted ones filled.
        std::vector<std::pair<int, bool>> marcas;  // points, hollow
        for (int i = 0; i < w.figure->plottableCount(); ++i)
            if (auto* c = qobject_cast<QCPCurve*>(w.figure->plottable(i)))
                if (c->scatterStyle().shape() == QCPScatterStyle::ssCircle)
                    marcas.emplace_back(c->dataCount(), c->scatterStyle().brush().color().alpha() == 0);
        QCOMPARE(marcas, (std::vector<std::pair<int, bool>>{{28, false}, {2, true}}));
        QVERIFY(hijo<QTableWidget>(w, "tableWidget")->item(19, 1)->font().strikeOut());
        QVERIFY(!hijo<QTableWidget>(w, "tableWidget")->item(18, 1)->font().strikeOut());
        // The flag moves with its row when a row is inserted above it.
        hijo<QTableWidget>(w, "tableWidget")->insertRow(0);
        QVERIFY(w.filaExcluida(20) && !w.filaExcluida(19));
        hijo<QTableWidget>(w, "tableWidget")->removeRow(0);
        seleccionarFilas(w, {2, 19});
        w.excluirSeleccion(false);
        hijo<QPushButton>(w, "resButton")->click();
        for (std::size_t i = 0; i < todas.size(); ++i) QCOMPARE(w.solucion->theta[i], todas[i]);
        QVERIFY(!hijo<QTableWidget>(w, "tableWidget")->item(19, 1)->font().strikeOut());
    }

    // A data file's "Excluir" column loads its rows excluded; a mark that is not one is refused
    // with its row and column before anything is replaced.
    void excludeColumnOfADataFileLoadsRowsExcluded_data() {
        QTest::addColumn<QString>("marcas");    // one per row, "|"-separated
        QTest::addColumn<QString>("esperado");  // flags, or the refusal's start
        QTest::newRow("marks") << "x||Sí|1"
                               << "1011";
        QTest::newRow("refused") << "x|no||"
                                 << "Fila 2, columna «Excluir»: «no»";
    }
    void excludeColumnOfADataFileLoadsRowsExcluded() {
        QFETCH(QString, marcas);
        QFETCH(QString, esperado);
        const QString archivo = ruta(QStringLiteral("excluir.csv"));
        QByteArray texto = "Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F),Excluir\r\n";
        const QStringList m = marcas.split(QLatin1Char('|'));
        for (int r = 0; r < m.size(); ++r)
            texto += QStringLiteral("%1,10,%2,20,%3,%4\r\n")
                         .arg(14 + 30 * r)
                         .arg(2000 - 400 * r)
                         .arg(r == 0 ? QStringLiteral("70") : QString())
                         .arg(m[r])
                         .toUtf8();
        QVERIFY(escribir(archivo, texto));
        VentanaPrueba w;
        w.cargarRuta(archivo);
        if (esperado.startsWith(QLatin1String("Fila"))) {
            QCOMPARE(w.detallesCarga.size(), 1);
            QVERIFY2(w.detallesCarga.first().startsWith(esperado), qPrintable(w.detallesCarga.first()));
            QVERIFY(celda(w, 0, 0).isEmpty());
            return;
        }
        QCOMPARE(w.erroresCarga, 0);
        QString vistas;
        for (int r = 0; r < m.size(); ++r) vistas += w.filaExcluida(r) ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(vistas, esperado);
    }

    // Several mixtures: each keeps its own rows through switching, renaming, duplicating,
    // reordering and removing, and the project saves them all in the list's order.
    void mixturesKeepTheirOwnDataThroughTheListAndTheFile() {
        VentanaPrueba w;
        resolverEjemplo(w);
        const kv::Theta control = w.solucion->theta;
        QCOMPARE(nombres(w), QStringList{"Mezcla 1"});
        QVERIFY(!hijo<QPushButton>(w, "btnMezclaQuitar")->isEnabled());
        w.nombre = QStringLiteral("Control");
        pulsar(w, "btnMezclaRenombrar");
        pulsar(w, "btnMezclaDuplicar");
        QCOMPARE(nombres(w), (QStringList{"Control", "Control (copia)"}));
        QCOMPARE(celda(w, 0, 2), QStringLiteral("2322.6"));  // the copy's rows
        escribirCelda(w, 0, 2, QStringLiteral("2400.0"));
        pulsar(w, "btnMezclaNueva");
        QCOMPARE(nombres(w), (QStringList{"Control", "Control (copia)", "Mezcla 3"}));
        QVERIFY(celda(w, 0, 2).isEmpty());
        // Names stay unique and not blank.
        for (const char* malo : {"Control", "  "}) {
            w.nombre = QString::fromUtf8(malo);
            pulsar(w, "btnMezclaRenombrar");
            QCOMPARE(nombres(w).last(), QStringLiteral("Mezcla 3"));
        }
        QCOMPARE(w.avisos.size(), 2);
        pulsar(w, "btnMezclaQuitar");
        QCOMPARE(nombres(w), (QStringList{"Control", "Control (copia)"}));
        QCOMPARE(celda(w, 0, 2), QStringLiteral("2400.0"));  // the edit kept through the switch
        pulsar(w, "btnMezclaSubir");
        QCOMPARE(nombres(w), (QStringList{"Control (copia)", "Control"}));
        hijo<QListWidget>(w, "listaMezclas")->setCurrentRow(1);
        QCOMPARE(celda(w, 0, 2), QStringLiteral("2322.6"));
        for (std::size_t i = 0; i < control.size(); ++i) QCOMPARE(w.solucion->theta[i], control[i]);
        QVERIFY(w.isWindowModified());
        w.rutaGuardar = ruta(QStringLiteral("mezclas.kvproj"));
        QVERIFY(w.guardarProyecto());

        VentanaPrueba otra;
        QVERIFY(otra.abrirProyectoRuta(ruta(QStringLiteral("mezclas.kvproj"))));
        QCOMPARE(nombres(otra), (QStringList{"Control (copia)", "Control"}));
        QCOMPARE(celda(otra, 0, 2), QStringLiteral("2400.0"));
        hijo<QListWidget>(otra, "listaMezclas")->setCurrentRow(1);
        QCOMPARE(celda(otra, 0, 2), QStringLiteral("2322.6"));
        QVERIFY(!otra.isWindowModified());  // looking at a mixture changes nothing
    }
};

// The child of the recovery test: opens the project, edits a cell, and says so once its
// recovery copy is written; then waits to be killed.
int hijoRecuperacion(int argc, char** argv, const QString& proyecto) {
    QApplication app(argc, argv);
    VentanaPrueba w;
    if (!w.abrirProyectoRuta(proyecto)) return 3;
    w.temporizadorRecuperacion->setInterval(50);
    escribirCelda(w, 0, 2, QStringLiteral("612.5"));
    const QString carpeta = Ventana::carpetaRecuperacion();
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QDir(carpeta).entryList({"*.kvproj"}, QDir::Files).isEmpty()) return;
        vigia.stop();
        std::fputs("copiado\n", stdout);
        std::fflush(stdout);
    });
    vigia.start(100);  // the copy written, not merely begun: the timer writes it in one go
    return app.exec();
}

int main(int argc, char** argv) {
    const QByteArray proyecto = qgetenv(kVariableHijo);
    if (!proyecto.isEmpty()) return hijoRecuperacion(argc, argv, QString::fromUtf8(proyecto));
    QApplication app(argc, argv);
    ProjectTest prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "project_test.moc"
