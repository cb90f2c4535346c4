// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tests share: a window whose modal questions are answered without a user
// (and recorded), the widget finder, a settings store of the test's own, and the example data.

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <clocale>
#include <vector>

#include "Ventana.h"
#include "aceleradores.h"
#include "espera.h"

// A menu's, action's or button's text as shown: without the access key's marker.
inline QString mostrado(const QString& texto) { return kvapp::sinAcelerador(texto); }

// As the program's main() does right after its QApplication exists: the desktop's locale for
// everything but numbers, so a test run under LANG=es_ES.UTF-8 sees what the user sees.
inline void numerosConPunto() { std::setlocale(LC_NUMERIC, "C"); }
Q_COREAPP_STARTUP_FUNCTION(numerosConPunto)

// The window with every modal question answered, so nothing can wait for a user, and what it
// asked kept for the test. A test file derives from it for what only that file needs.
class VentanaPruebaBase : public Ventana {
public:
    using Ventana::aboutButton;
    using Ventana::aGuia;
    using Ventana::aMan;
    using Ventana::chkBanda;
    using Ventana::comboBox_2;
    using Ventana::compData;
    using Ventana::dirArchivoBase;
    using Ventana::dirArchivoEjemplo;
    using Ventana::dirCargarDatos;
    using Ventana::dirResultadosCSV;
    using Ventana::errorCarg;
    using Ventana::errorD;
    using Ventana::figure;
    using Ventana::figure2;
    using Ventana::figure3;
    using Ventana::idioma;
    using Ventana::metodoAjuste;
    using Ventana::panelDiseno;
    using Ventana::panelVisco;
    using Ventana::pestanas;
    using Ventana::pilaDeshacer;
    using Ventana::recientes;
    using Ventana::solucion;
    using Ventana::tableWidget;
    using Ventana::tabWidget;
    using Ventana::toolButton;

    // Answers: the path each file dialog returns (empty: cancelled), the unit question's
    // (0 switches the units, 1 cancels) and the exit question's.
    QString rutaAbrir;
    QStringList rutasAbrir;  // the load dialog's several files; empty: rutaAbrir alone
    QString rutaGuardar;
    int respuestaUnidades = 0;
    bool respuestaSalir = true;
    bool respuestaConversion = false;  // unit switch: true converts, false relabels
    // Unsaved work: discarded unless a test says otherwise; a recovery copy is not restored.
    Descarte respuestaDescarte = Descarte::Descartar;
    bool respuestaRecuperacion = false;
    std::optional<QString> respuestaMotivo = QString();  // the reason typed for an exclusion
    bool respuestaCalidad = false;  // the offer to exclude points failing the quality limits

    // What the window asked.
    QStringList sugerencias;  // every suggestion handed to a file dialog, in order
    QStringList filtros;
    QString tipoGuardar;          // the file type chosen in a dialog with several (empty: as shown)
    QStringList tiposPropuestos;  // the type each such dialog showed first
    QStringList preguntas;  // "selected file" tags of each unit question
    int preguntasSalir = 0;
    int erroresCarga = 0;
    QStringList detallesCarga;  // the detail of each load error
    QStringList avisos;         // "title: text" of other file warnings
    int errores = 0;            // generic solve/check warnings
    QStringList detalles;       // the detail under each of them
    QStringList conversiones;   // "from to" of each unit conversion question
    int preguntasDescarte = 0;
    QStringList recuperacionesOfrecidas;  // the copy named by each recovery question
    QStringList ofertasCalidad;           // the list of points each quality offer named

protected:
    QString _abrirArchivo(const QString& dir, const QString& tipo) override {
        sugerencias << dir;
        filtros << tipo;
        return rutaAbrir;
    }
    QStringList _abrirArchivos(const QString& dir, const QString& tipo) override {
        sugerencias << dir;
        filtros << tipo;
        if (!rutasAbrir.isEmpty()) return rutasAbrir;
        return rutaAbrir.isEmpty() ? QStringList() : QStringList{rutaAbrir};
    }
    bool ofrecerExclusionCalidad(const QString& lista) override {
        ofertasCalidad << lista;
        return respuestaCalidad;
    }
    QString _guardarArchivo(const QString& dir, const QString& tipo) override {
        sugerencias << dir;
        filtros << tipo;
        return rutaGuardar;
    }
    QString _guardarArchivoTipo(const QString& dir, const QString& tipos, QString& elegido) override {
        sugerencias << dir;
        filtros << tipos;
        tiposPropuestos << elegido;
        if (!tipoGuardar.isEmpty()) elegido = tipoGuardar;
        return rutaGuardar;
    }
    int errorUnidadesArchivo(const QString& sel, const QString& arch) override {
        preguntas << sel + QLatin1Char(' ') + arch;
        return respuestaUnidades;
    }
    void errorCarg(const QString& detalle) override {
        ++erroresCarga;
        detallesCarga << detalle;
    }
    bool preguntarConversion(const QString& desde, const QString& hacia) override {
        conversiones << desde + QLatin1Char(' ') + hacia;
        return respuestaConversion;
    }
    void avisoArchivo(const QString& t, const QString& x) override { avisos << t + QStringLiteral(": ") + x; }
    void errorD(const QString& detalle) override {
        ++errores;
        detalles << detalle;
    }
    bool confirmarSalida() override {
        ++preguntasSalir;
        return respuestaSalir;
    }
    bool abrirDocumento(const QString&) override { return false; }
    Descarte preguntarDescarte() override {
        ++preguntasDescarte;
        return respuestaDescarte;
    }
    bool preguntarRecuperacion(const QString& copia, const QDateTime&) override {
        recuperacionesOfrecidas << copia;
        return respuestaRecuperacion;
    }
    std::optional<QString> preguntarMotivo() override { return respuestaMotivo; }
    // The mixture list's own questions: renaming cancelled, removal refused.
    std::optional<QString> preguntarNombreMezcla(const QString&) override { return std::nullopt; }
    bool confirmarQuitarMezcla(const QString&) override { return false; }
};

template <class T>
T* hijo(QWidget& w, const char* nombre) {
    T* h = w.findChild<T*>(QString::fromLatin1(nombre));
    if (!h) qFatal("no widget %s", nombre);
    return h;
}

// The four buttons that editing the table enables.
inline bool botonesActivos(QWidget& w) {
    for (const char* b : {"compData", "resButton", "resButton2", "saveButt"})
        if (!hijo<QPushButton>(w, b)->isEnabled()) return false;
    return true;
}

// A settings store of the test's own: XDG_CONFIG_HOME points into a temporary folder while the
// object lives. Make it before anything opens the settings.
class AlmacenTemporal {
public:
    // The recovery copies go to the data folder: the test's own as well.
    AlmacenTemporal() {
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/datos")).toUtf8());
    }

private:
    QTemporaryDir dir_;
};

// The window's settings, as it opens them.
inline QSettings almacen() { return QSettings(QStringLiteral("Korvel-Vistrel"), QStringLiteral("AppData")); }

inline void vaciarAlmacen() {
    QSettings s(QStringLiteral("Korvel-Vistrel"), QStringLiteral("AppData"));
    s.clear();
    s.sync();
}

// Hands the message box shown next to `responder`, from inside the box's own event loop.
template <class F>
void contestarCaja(F responder) {
    QTimer::singleShot(0, [responder] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) responder(box);
    });
}

// One table row as typed: temperature, frequency, modulus, phase angle.
using FilaTabla = std::array<QString, 4>;

// The 30 measurements of the example input file "Ejemplo ksi-F.csv", as written there
// (°F, Hz, ksi, degrees).
inline const std::vector<FilaTabla> kEjemplo = {
    {"14", "25.0", "2322.6", "3.4"},  {"14", "10.0", "2252.4", "4.6"},  {"14", "5.0", "2194.0", "5.2"},
    {"14", "1.0", "1992.3", "6.0"},   {"14", "0.5", "1911.0", "6.4"},   {"14", "0.1", "1707.2", "7.8"},
    {"40", "25.0", "1880.4", "8.3"},  {"40", "10.0", "1753.8", "9.1"},  {"40", "5.0", "1671.9", "10.2"},
    {"40", "1.0", "1385.3", "11.9"},  {"40", "0.5", "1277.7", "13.0"},  {"40", "0.1", "1034.9", "16.2"},
    {"70", "25.0", "1013.0", "23.0"}, {"70", "10.0", "919.2", "24.4"},  {"70", "5.0", "809.0", "23.8"},
    {"70", "1.0", "527.5", "26.2"},   {"70", "0.5", "440.4", "27.8"},   {"70", "0.1", "273.5", "30.5"},
    {"100", "25.0", "369.5", "30.5"}, {"100", "10.0", "296.5", "38.7"}, {"100", "5.0", "200.2", "32.5"},
    {"100", "1.0", "97.9", "37.2"},   {"100", "0.5", "70.2", "38.4"},   {"100", "0.1", "33.5", "36.4"},
    {"130", "25.0", "110.8", "30.2"}, {"130", "10.0", "79.3", "28.6"},  {"130", "5.0", "61.0", "23.6"},
    {"130", "1.0", "44.4", "20.1"},   {"130", "0.5", "39.4", "17.5"},   {"130", "0.1", "32.2", "12.3"},
};

// Sets the row count to the rows given, then writes them from the first row on.
inline void llenarTabla(QWidget& w, const std::vector<FilaTabla>& filas) {
    const int n = int(filas.size());
    hijo<QSpinBox>(w, "spinBox")->setValue(n);
    auto* tabla = hijo<QTableWidget>(w, "tableWidget");
    tabla->setRowCount(n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < 4; ++c) tabla->setItem(r, c, new QTableWidgetItem(filas[r][c]));
}

// Solves the example (its first `filas` rows; all when -1) in US units at Tref 70 °F, or in SI
// units at 21.11 °C with the temperatures and moduli converted to °C and MPa.
inline void resolverEjemplo(QWidget& w, bool si = false, int filas = -1) {
    hijo<QComboBox>(w, "comboBox_2")->setCurrentIndex(si ? 1 : 0);
    std::vector<FilaTabla> datos = kEjemplo;
    if (filas > 0) datos.resize(std::size_t(filas));
    if (si)
        for (auto& f : datos) {
            f[0] = QString::number((f[0].toDouble() - 32.0) / 1.8, 'g', 17);
            f[2] = QString::number(f[2].toDouble() / kv::kKsiPerMPa, 'g', 17);
        }
    llenarTabla(w, datos);
    hijo<QLineEdit>(w, "le_temp")->setText(si ? QStringLiteral("21.11") : QStringLiteral("70"));
    hijo<QPushButton>(w, "resButton")->click();
}
