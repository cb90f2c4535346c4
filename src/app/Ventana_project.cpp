// SPDX-License-Identifier: GPL-3.0-or-later
// The project file behind the window (.kvproj): File > New, Open, Save, Save as and the recent
// projects; the project's name and a modified mark in the title bar; the question before
// unsaved work is discarded; and a recovery copy written while there are unsaved changes.
// Reading and writing are the engine's (project.h); here the window's state becomes a mixture
// and back.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>

#include "Ventana.h"
#include "TablaEntrada.h"
#include "modelos.h"
#include "savefile.h"
#include "texts.h"

namespace {

// A recovery copy every 30 s while there are unsaved changes: at most half a minute of typing
// is lost to a crash, and a write of a few kB that often costs nothing noticeable.
constexpr int kIntervaloRecuperacionMs = 30000;
const QString kKeyProyectosRecientes = QStringLiteral("Recent_Projects");
const QString kKeyDirProyectos = QStringLiteral("P_Directory");
const QString kPrefijoRecuperacion = QStringLiteral("recuperacion-");

std::string nativa(const QString& ruta) {
#ifdef Q_OS_WIN
    return ruta.toStdString();
#else
    return QFile::encodeName(ruta).toStdString();
#endif
}

QString programa() { return QStringLiteral("korvel-vistrel ") + QStringLiteral(KV_VERSION); }

QString filtroProyecto() { return Ventana::tr("Proyectos Korvel-Vistrel (*.kvproj)"); }

}  // namespace

// ---------------------------------------------------------------- menu

void Ventana::crearAccionesProyecto() {
    const auto nueva = [this](QAction*& a, const char* nombre, const QKeySequence& tecla) {
        a = new QAction(file_menu);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setShortcut(tecla);
    };
    // Ctrl+O and Ctrl+S load and export data as they always did; the project takes the keys
    // that are free.
    nueva(aNuevoProyecto, "aNuevoProyecto", QKeySequence(Qt::CTRL | Qt::Key_N));
    nueva(aAbrirProyecto, "aAbrirProyecto", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    nueva(aGuardarProyecto, "aGuardarProyecto", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    nueva(aGuardarProyectoComo, "aGuardarProyectoComo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    menuProyectosRecientes = new QMenu(this);
    menuProyectosRecientes->setObjectName(QStringLiteral("menuProyectosRecientes"));
    QAction* primera = file_menu->actions().value(0);
    for (QAction* a : {aNuevoProyecto, aAbrirProyecto, aGuardarProyecto, aGuardarProyectoComo})
        file_menu->insertAction(primera, a);
    file_menu->insertMenu(primera, menuProyectosRecientes);
    file_menu->insertSeparator(primera);
    connect(aNuevoProyecto, &QAction::triggered, this, &Ventana::nuevoProyecto);
    connect(aAbrirProyecto, &QAction::triggered, this, &Ventana::abrirProyecto);
    connect(aGuardarProyecto, &QAction::triggered, this, &Ventana::guardarProyecto);
    connect(aGuardarProyectoComo, &QAction::triggered, this, &Ventana::guardarProyectoComo);
    proyectosRecientes =
        settings.value(kKeyProyectosRecientes).toStringList().mid(0, 5);  // as many as data files

    temporizadorRecuperacion = new QTimer(this);
    temporizadorRecuperacion->setInterval(kIntervaloRecuperacionMs);
    connect(temporizadorRecuperacion, &QTimer::timeout, this, &Ventana::escribirRecuperacion);
    conectarModificaciones();

    // Rows are excluded from the fit from the table's context menu (Ventana_table.cpp).
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableWidget, &QWidget::customContextMenuRequested, this, &Ventana::menuTabla);
    connect(tableWidget, &QTableWidget::itemChanged, this, &Ventana::pintarExclusiones);
    for (auto senal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(tableWidget->model(), senal, this, [this] { pintarExclusiones(); });
}

void Ventana::escribirTextosProyecto() {
    aNuevoProyecto->setText(tr("Nuevo proyecto"));
    aAbrirProyecto->setText(tr("Abrir proyecto…"));
    aGuardarProyecto->setText(tr("Guardar proyecto"));
    aGuardarProyectoComo->setText(tr("Guardar proyecto como…"));
    menuProyectosRecientes->setTitle(tr("Proyectos recientes"));
    // Written once when made, it did not follow a language switch.
    aInforme->setText(tr("Informe PDF…"));
    llenarProyectosRecientes();
    escribirTextosMezclas();
    actualizarTitulo();
}

// A project that has gone since is said so and leaves the list.
void Ventana::llenarProyectosRecientes() {
    llenarMenuRecientes(
        menuProyectosRecientes, proyectosRecientes, kKeyProyectosRecientes, [this](const QString& ruta) {
            if (!QFileInfo(ruta).isFile()) {
                proyectosRecientes.removeAll(ruta);
                settings.setValue(kKeyProyectosRecientes, proyectosRecientes);
                llenarProyectosRecientes();
                avisoArchivo(QStringLiteral("Error"),
                             textos::kRecienteNoExiste.en(idioma).arg(QDir::toNativeSeparators(ruta)));
                return;
            }
            if (puedeDescartar()) abrirProyectoRuta(ruta);
        });
}

// ---------------------------------------------------------------- modified mark and title

// Every input the project keeps marks the window modified when it changes.
void Ventana::conectarModificaciones() {
    connect(tableWidget, &QTableWidget::itemChanged, this, &Ventana::marcarModificado);
    connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &Ventana::marcarModificado);
    for (QLineEdit* campo : {le_temp, lineC1, lineC2})
        connect(campo, &QLineEdit::textChanged, this, &Ventana::marcarModificado);
    for (QComboBox* combo : {comboBox, comboBox_2, comboModelo})
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &Ventana::marcarModificado);
    connect(chkAjustarC, &QCheckBox::toggled, this, &Ventana::marcarModificado);
    connect(aAjusteReferencia, &QAction::toggled, this, &Ventana::marcarModificado);
}

void Ventana::marcarModificado() {
    if (mostrandoProyecto || pintandoExclusiones) return;
    setWindowModified(true);
    if (!temporizadorRecuperacion->isActive()) temporizadorRecuperacion->start();
}

// "Tramo 3[*] — Korvel-Vistrel 2.1": Qt shows the mark as "*" while the window is modified.
void Ventana::actualizarTitulo() {
    const QString programa = QStringLiteral("Korvel-Vistrel 2.1");
    if (rutaProyecto.isEmpty())
        setWindowTitle(programa + QStringLiteral("[*]"));
    else
        setWindowTitle(QFileInfo(rutaProyecto).completeBaseName() + QStringLiteral("[*] — ") + programa);
}

Ventana::Descarte Ventana::preguntarDescarte() {
    QMessageBox pregunta(QMessageBox::Question, tr("Cambios sin guardar"),
                         tr("El proyecto tiene cambios sin guardar. ¿Guardarlos antes de continuar?"),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    pregunta.setDefaultButton(QMessageBox::Save);
    switch (pregunta.exec()) {
    case QMessageBox::Save:
        return Descarte::Guardar;
    case QMessageBox::Discard:
        return Descarte::Descartar;
    default:
        return Descarte::Cancelar;
    }
}

bool Ventana::puedeDescartar() {
    if (!isWindowModified()) return true;
    switch (preguntarDescarte()) {
    case Descarte::Guardar:
        return guardarProyecto();
    case Descarte::Descartar:
        return true;
    case Descarte::Cancelar:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- window <-> mixture

kv::Mixture Ventana::mezclaDeVentana() const {
    kv::Mixture m = proyecto.mixtures.empty() ? mezclaInicial : proyecto.mixtures[mezclaActual];
    if (!archivoDatos.isEmpty()) m.source = QFileInfo(archivoDatos).fileName().toStdString();
    m.units = tablaEntrada->unidades();
    m.rows = tablaEntrada->filasProyecto();
    for (kv::ProjectRow& r : m.rows)
        if (const auto q = calidadFilas.find(claveCalidad(r)); q != calidadFilas.end()) r.quality = q->second;
    kv::SolveSettings& s = m.settings;
    s.tref = le_temp->text().toStdString();
    // The selectors' entries are the catalogue's keys; one the selector cannot show (a project
    // written by a later version) is kept while the selector is left as it was shown.
    const auto claves = kvapp::clavesDesplazamiento();
    const int metodo = comboBox->currentIndex();
    const bool conocido = kvapp::indiceDesplazamiento(s.shift) >= 0;
    if ((conocido || metodo != metodoMostrado) && metodo >= 0 && metodo < static_cast<int>(claves.size()))
        s.shift = claves[static_cast<std::size_t>(metodo)];
    if (comboModelo->findData(QString::fromStdString(s.model)) >= 0 || comboModelo->currentIndex() != modeloMostrado)
        s.model = modeloElegido();
    const bool wlf = s.shift == "wlf";
    s.c1 = wlf ? lineC1->text().toStdString() : std::string();
    s.c2 = wlf ? lineC2->text().toStdString() : std::string();
    s.fitConstants = wlf && chkAjustarC->isChecked();
    s.fit = metodoAjuste;
    s.fitMeans = ajustarMedias;
    return m;
}

kv::Project Ventana::proyectoDeVentana() const {
    kv::Project p = proyecto;
    if (p.name.empty() && !rutaProyecto.isEmpty())
        p.name = QFileInfo(rutaProyecto).completeBaseName().toStdString();
    const kv::Mixture m = mezclaDeVentana();
    if (p.mixtures.empty())
        p.mixtures.push_back(m);
    else
        p.mixtures[mezclaActual] = m;
    if (p.mixtures[mezclaActual].name.empty()) {
        const QString datos = QFileInfo(archivoDatos).completeBaseName();
        p.mixtures[mezclaActual].name = datos.isEmpty() ? tr("Mezcla 1").toStdString() : datos.toStdString();
    }
    return p;
}

// The mixture's rows and settings into the widgets, then solved when its rows can be: results
// are never stored, they come back from the same inputs.
void Ventana::mostrarMezcla(const kv::Mixture& m) {
    mostrandoProyecto = true;
    cambioUnidadesInterno = true;
    comboBox_2->setCurrentIndex(m.units == kv::Units::SI ? 1 : 0);
    cambioUnidadesInterno = false;
    olvidarFilasOcultas();
    spinBox->setValue(std::max<int>(1, static_cast<int>(m.rows.size())));
    olvidarFilasOcultas();
    recordarCalidad(m);
    tablaEntrada->mostrarFilas(m.rows);
    aColumnaProbetas->setChecked(tablaEntrada->hayProbetas());
    aColumnaSerie->setChecked(tablaEntrada->haySeries());
    ajustarMedias = m.settings.fitMeans;
    actualizarReplicas();
    le_temp->setText(QString::fromStdString(m.settings.tref));
    comboBox->setCurrentIndex(std::max(0, kvapp::indiceDesplazamiento(m.settings.shift)));
    if (m.settings.shift == "wlf") {
        lineC1->setText(QString::fromStdString(m.settings.c1));
        lineC2->setText(QString::fromStdString(m.settings.c2));
        chkAjustarC->setChecked(m.settings.fitConstants);
    }
    metodoMostrado = comboBox->currentIndex();
    comboModelo->setCurrentIndex(std::max(0, comboModelo->findData(QString::fromStdString(m.settings.model))));
    modeloMostrado = comboModelo->currentIndex();
    aAjusteReferencia->setChecked(m.settings.fit == kv::FitMethod::Reference);
    pintarExclusiones();
    mostrandoProyecto = false;
    pilaDeshacer->clear();
    recuerdoConversion.reset();
    archivoDatos = QString::fromStdString(m.source);
    const bool hayFilas = !m.rows.empty();
    for (QPushButton* b : {compData, resButton, resButton2, saveButt}) b->setEnabled(hayFilas);
    bool resoluble = hayFilas;
    try {
        if (resoluble) kv::solve(leerEntrada());
    } catch (const std::exception&) {
        resoluble = false;
    }
    if (resoluble)
        solve();
    else if (solucion)
        marcarDesactualizada();
}

void Ventana::mostrarProyecto(kv::Project p, const QString& ruta) {
    proyecto = std::move(p);
    mezclaActual = 0;
    rutaProyecto = ruta;
    mostrarMezcla(proyecto.mixtures.empty() ? mezclaInicial : proyecto.mixtures.front());
    setWindowModified(false);
    temporizadorRecuperacion->stop();
    borrarRecuperacion();
    actualizarTitulo();
    llenarListaMezclas();
}

// ---------------------------------------------------------------- New, Open, Save

void Ventana::nuevoProyecto() {
    if (!puedeDescartar()) return;
    mostrarProyecto(kv::Project{}, QString());
}

void Ventana::abrirProyecto() {
    if (!puedeDescartar()) return;
    const std::optional<QString> dir = leerDirectorio("P_Directory");
    const QString ruta = _abrirArchivo(dir.value_or(QString()), filtroProyecto());
    if (ruta.isEmpty()) return;
    settings.setValue(kKeyDirProyectos, QFileInfo(ruta).absolutePath());
    abrirProyectoRuta(ruta);
}

// The engine's refusal is worded in the window's language: its message names the field or
// the versions, which stay as written.
bool Ventana::abrirProyectoRuta(const QString& ruta) {
    kv::Project p;
    try {
        p = kv::loadProject(ruta.toUtf8().toStdString());  // the engine takes UTF-8 paths
    } catch (const kv::NewerProjectError& e) {
        avisoArchivo(
            textos::kAdvertencia.en(idioma),
            tr("El proyecto %1 es de la versión %2 del formato, escrito por un programa más reciente; "
               "este programa lee proyectos hasta la versión %3.")
                .arg(QDir::toNativeSeparators(ruta))
                .arg(e.found)
                .arg(kv::kProjectVersion));
        return false;
    } catch (const kv::ProjectError& e) {
        avisoArchivo(textos::kAdvertencia.en(idioma),
                     tr("No se pudo abrir el proyecto %1:\n%2")
                         .arg(QDir::toNativeSeparators(ruta), QString::fromUtf8(e.what())));
        return false;
    }
    mostrarProyecto(std::move(p), QFileInfo(ruta).absoluteFilePath());
    anteponerReciente(proyectosRecientes, kKeyProyectosRecientes, ruta);
    llenarProyectosRecientes();
    confirmarEnEstado(tr("Proyecto abierto: %1").arg(QDir::toNativeSeparators(ruta)));
    return true;
}

bool Ventana::guardarProyecto() {
    if (rutaProyecto.isEmpty()) return guardarProyectoComo();
    return escribirProyecto(rutaProyecto);
}

bool Ventana::guardarProyectoComo() {
    const QString nombre =
        rutaProyecto.isEmpty()
            ? (archivoDatos.isEmpty() ? tr("Proyecto") : QFileInfo(archivoDatos).completeBaseName()) +
                  QStringLiteral(".kvproj")
            : QFileInfo(rutaProyecto).fileName();
    const std::optional<QString> dir = leerDirectorio("P_Directory");
    QString ruta = _guardarArchivo(dir ? QDir(*dir).filePath(nombre) : nombre, filtroProyecto());
    if (ruta.isEmpty()) return false;
    if (!kv::isProjectPath(ruta.toStdString())) ruta += QStringLiteral(".kvproj");
    settings.setValue(kKeyDirProyectos, QFileInfo(ruta).absolutePath());
    return escribirProyecto(ruta);
}

bool Ventana::escribirProyecto(const QString& ruta) {
    kv::Project p = proyectoDeVentana();
    try {
        kv::projectBytes(p);  // a project the engine refuses is named before the file is touched
    } catch (const kv::ProjectError& e) {
        avisoArchivo(textos::kAdvertencia.en(idioma),
                     tr("No se pudo guardar el proyecto:\n%1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    if (!escribirArchivoCon(ruta,
                            [&](const std::string& n) { kv::saveProject(n, p, programa().toStdString()); }))
        return false;
    proyecto = std::move(p);
    rutaProyecto = QFileInfo(ruta).absoluteFilePath();
    setWindowModified(false);
    temporizadorRecuperacion->stop();
    borrarRecuperacion();
    actualizarTitulo();
    anteponerReciente(proyectosRecientes, kKeyProyectosRecientes, rutaProyecto);
    llenarProyectosRecientes();
    confirmarEnEstado(tr("Proyecto guardado en %1").arg(QDir::toNativeSeparators(rutaProyecto)));
    return true;
}

// ---------------------------------------------------------------- recovery copy

QString Ventana::carpetaRecuperacion() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Korvel-Vistrel/recuperacion");
}

// One copy per running window, named by its process: two windows never overwrite each
// other's copy, and the lock beside it tells a live window's copy from a crashed one's.
QString Ventana::rutaRecuperacion() const {
    return carpetaRecuperacion() + QLatin1Char('/') + kPrefijoRecuperacion +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".kvproj");
}

void Ventana::escribirRecuperacion() {
    if (!isWindowModified()) {
        temporizadorRecuperacion->stop();
        return;
    }
    if (!QDir().mkpath(carpetaRecuperacion())) return;
    const QString ruta = rutaRecuperacion();
    if (!cerrojoRecuperacion) {
        cerrojoRecuperacion = std::make_unique<QLockFile>(ruta + QStringLiteral(".lock"));
        cerrojoRecuperacion->setStaleLockTime(0);  // stale only when its process has gone
        if (!cerrojoRecuperacion->tryLock(0)) {
            cerrojoRecuperacion.reset();
            return;
        }
    }
    // The project's own file is named beside the copy, so a restored copy saves back there.
    try {
        kv::saveFile(nativa(ruta + QStringLiteral(".origen")), rutaProyecto.toUtf8().toStdString());
        kv::saveProject(nativa(ruta), proyectoDeVentana(), programa().toStdString());
    } catch (const std::exception&) {
        // A copy that cannot be written is no reason to interrupt the user: the next tick retries.
    }
}

void Ventana::borrarRecuperacion() {
    if (!cerrojoRecuperacion) return;
    QFile::remove(rutaRecuperacion());
    QFile::remove(rutaRecuperacion() + QStringLiteral(".origen"));
    cerrojoRecuperacion->unlock();
    cerrojoRecuperacion.reset();
}

bool Ventana::preguntarRecuperacion(const QString& copia, const QDateTime& fecha) {
    Q_UNUSED(copia);
    QMessageBox pregunta(QMessageBox::Question, tr("Recuperar el trabajo"),
                         tr("El programa se cerró sin guardar los cambios. Hay una copia de recuperación "
                            "del %1. ¿Abrirla?")
                             .arg(QLocale().toString(fecha, QLocale::ShortFormat)),
                         QMessageBox::Yes | QMessageBox::No, this);
    return pregunta.exec() == QMessageBox::Yes;
}

// At start: the newest copy whose window is gone is offered; all such copies are removed then,
// whatever the answer, so the question is asked once.
void Ventana::ofrecerRecuperacion() {
    QDir dir(carpetaRecuperacion());
    const QFileInfoList copias =
        dir.entryInfoList({kPrefijoRecuperacion + QStringLiteral("*.kvproj")}, QDir::Files, QDir::Time);
    std::vector<std::pair<QFileInfo, std::unique_ptr<QLockFile>>> huerfanas;
    for (const QFileInfo& copia : copias) {
        auto cerrojo = std::make_unique<QLockFile>(copia.absoluteFilePath() + QStringLiteral(".lock"));
        cerrojo->setStaleLockTime(0);
        if (cerrojo->tryLock(0)) huerfanas.emplace_back(copia, std::move(cerrojo));
    }
    if (huerfanas.empty()) return;
    const QFileInfo& nueva = huerfanas.front().first;
    if (preguntarRecuperacion(nueva.absoluteFilePath(), nueva.lastModified())) {
        try {
            kv::Project p = kv::loadProject(nueva.absoluteFilePath().toUtf8().toStdString());
            QFile origen(nueva.absoluteFilePath() + QStringLiteral(".origen"));
            const QString original =
                origen.open(QIODevice::ReadOnly) ? QString::fromUtf8(origen.readAll()) : QString();
            mostrarProyecto(std::move(p), original);
            setWindowModified(true);  // the copy is not saved anywhere yet
            temporizadorRecuperacion->start();
        } catch (const std::exception& e) {
            avisoArchivo(textos::kAdvertencia.en(idioma), QString::fromUtf8(e.what()));
        }
    }
    for (auto& [copia, cerrojo] : huerfanas) {
        QFile::remove(copia.absoluteFilePath());
        QFile::remove(copia.absoluteFilePath() + QStringLiteral(".origen"));
        cerrojo->unlock();
    }
}
