// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ventana.h"
#include "TablaEntrada.h"
#include "TablaDeshacer.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLockFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUiLoader>
#include <QVBoxLayout>
#include <cmath>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "Figure.h"
#include "datafolder.h"
#include "NavToolbar.h"
#include "PestanaRevision.h"
#include "PestanaSolucion.h"
#include "numbers.h"
#include "texts.h"

namespace {

const char* const kFormulario = "GUI.ui";
// The equation picture is shown 80 px high whatever its file size.
constexpr int kAlturaEcuacion = 80;
constexpr int kFilasMin = 1;
constexpr int kFilasMax = 999;

}  // namespace

Ventana::Ventana(QWidget* parent) : QMainWindow(parent) {
    // The store itself is opened by the member initialiser (organisation, application).
    const QVariant guardado = settings.value(QStringLiteral("Language_Settings"));
    idioma = guardado.isValid() ? guardado.toString() : QString();
    dirCargarDatos = leerDirectorio("CD_Directory");
    dirArchivoBase = leerDirectorio("AB_Directory");
    dirArchivoEjemplo = leerDirectorio("AE_Directory");
    dirResultadosCSV = leerDirectorio("R_Directory");

    // Decoding the equation picture and the icon's sizes takes several milliseconds: done on
    // another core while the form is built.
    std::future<ImagenesDeInicio> imagenes =
        std::async(std::launch::async, &Ventana::leerImagenesDeInicio, kAlturaEcuacion, devicePixelRatioF());
    cargarFormulario();
    buscarWidgets();
    setWindowTitle(QStringLiteral("Korvel-Vistrel 2.1"));
    crearMenus();
    connect(comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &Ventana::comboWill);
    connect(comboBox_2, qOverload<int>(&QComboBox::currentIndexChanged), this, &Ventana::comboUnit);
    anchoCampos();
    colocarEnPantalla();
    restaurarGeometria();

    for (QPushButton* boton : {compData, resButton, resButton2, saveButt}) boton->setEnabled(false);

    img->setPixmap(imagenNitida(kvapp::archivoDeDatos(QStringLiteral("Logo zeb final.png"))));
    img2->setPixmap(imagenNitida(kvapp::archivoDeDatos(QStringLiteral("Logo orvane Final.png"))));
    const ImagenesDeInicio leidas = imagenes.get();
    if (!leidas.ecuacion.isNull()) img3->setPixmap(QPixmap::fromImage(leidas.ecuacion));
    QIcon icono;
    for (const QImage& tamano : leidas.icono) icono.addPixmap(QPixmap::fromImage(tamano));
    setWindowIcon(icono);

    tablaEntrada = new kvapp::TablaEntrada(tableWidget, spinBox, comboBox_2);
    crearGraficos();
    crearPestanaDiseno();
    crearPestanaVisco();
    crearPestanaModelos();
    crearPestanaComparacion();
    crearPestanaSolucion();
    crearPestanaRevision();
    tableWidget->setHorizontalHeaderLabels({QStringLiteral("Temperatura (°F)"),
                                            QStringLiteral("Frecuencia (Hz)"), QStringLiteral("E* (ksi)"),
                                            QStringLiteral("Ángulo de fase (°)")});
    tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    spinBox->setRange(kFilasMin, kFilasMax);
    conectar();
    crearAccionesEscritorio();
    crearControlesSolucion();
    crearAccionComaDecimal();
    crearMenuEdicion();
    crearAccionInforme();
    crearAccionesProyecto();
    crearListaMezclas();
    crearTolerancia();
    panelesEnColumnas();
    crearReplicas();
    crearEnsayos();
    for (QWidget* w : std::initializer_list<QWidget*>{labC1, lineC1, labC2, lineC2, chkAjustarC}) w->hide();
    _checkLanguage(idioma);
    mezclaInicial = mezclaDeVentana();
    setWindowModified(false);
    // Offered once the window runs, so the question has the window behind it.
    QTimer::singleShot(0, this, &Ventana::ofrecerRecuperacion);
}

Ventana::~Ventana() = default;

QPoint Ventana::posicionCentrada(const QSize& pantalla, const QSize& marco) {
    // Computed in real numbers, then truncated toward zero (not floored): a frame one pixel
    // wider than the screen sits at 0, not at -1.
    const double left = pantalla.width() / 2.0 - marco.width() / 2.0;
    const double top = pantalla.height() / 2.0 - marco.height() / 2.0;
    return {static_cast<int>(std::trunc(left)), static_cast<int>(std::trunc(top))};
}

std::optional<QString> Ventana::leerDirectorio(const char* clave) {
    const QString nombre = QString::fromLatin1(clave);
    if (!settings.contains(nombre)) return std::nullopt;
    const QVariant valor = settings.value(nombre);
    // A value that is not a text (or a store that cannot be read) counts as the empty text.
    if (settings.status() != QSettings::NoError || !valor.canConvert<QString>()) return QString();
    return valor.toString();
}

// The form is a data file (working folder, then beside the executable, then the installed
// share folder), read at run time so it can be edited with Designer without a rebuild. Its central widget and
// menu bar move into this window.
void Ventana::cargarFormulario() {
    QFile archivo(kvapp::archivoDeDatos(QString::fromLatin1(kFormulario)));
    if (!archivo.open(QFile::ReadOnly))
        throw std::runtime_error(std::string(kFormulario) + ": cannot be read (" +
                                 archivo.errorString().toStdString() + ")");
    // The form holds only standard widgets. Built with the library paths hidden, the loader
    // skips the Designer plugins it would otherwise load at once (web and Quick views among
    // them): some 15 MiB and a sixth of the start-up time.
    const QStringList bibliotecas = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    QUiLoader cargador;
    QCoreApplication::setLibraryPaths(bibliotecas);
    std::unique_ptr<QWidget> forma(cargador.load(&archivo, nullptr));
    if (!forma)
        throw std::runtime_error(std::string(kFormulario) + ": not a usable form (" +
                                 cargador.errorString().toStdString() + ")");
    resize(forma->size());
    setMinimumSize(forma->minimumSize());
    if (auto* principal = qobject_cast<QMainWindow*>(forma.get())) {
        if (QWidget* barra = principal->menuWidget()) setMenuWidget(barra);
        if (auto* estado = principal->findChild<QStatusBar*>()) setStatusBar(estado);
        QWidget* central = principal->takeCentralWidget();
        if (!central) throw std::runtime_error(std::string(kFormulario) + ": has no central widget");
        setCentralWidget(central);
        // The side panels scroll on a short screen; the tab's background shows through them.
        for (QScrollArea* area : central->findChildren<QScrollArea*>()) {
            area->viewport()->setAutoFillBackground(false);
            if (QWidget* panel = area->widget()) panel->setAutoFillBackground(false);
        }
    } else {
        setCentralWidget(forma.release());
    }
}

namespace {
template <class T>
T* encontrar(QObject* raiz, const char* nombre) {
    T* w = raiz->findChild<T*>(QString::fromLatin1(nombre));
    if (!w) throw std::runtime_error(std::string(kFormulario) + ": missing widget '" + nombre + "'");
    return w;
}
}  // namespace

void Ventana::buscarWidgets() {
#define KV_BUSCAR(miembro) miembro = encontrar<std::remove_pointer_t<decltype(miembro)>>(this, #miembro)
    KV_BUSCAR(tabWidget);
    KV_BUSCAR(tableWidget);
    KV_BUSCAR(spinBox);
    KV_BUSCAR(datButton);
    KV_BUSCAR(le_temp);
    KV_BUSCAR(le_temp_copy);
    KV_BUSCAR(comboBox);
    KV_BUSCAR(labModelo);
    KV_BUSCAR(comboModelo);
    KV_BUSCAR(comboBox_2);
    KV_BUSCAR(labC1);
    KV_BUSCAR(lineC1);
    KV_BUSCAR(labC2);
    KV_BUSCAR(lineC2);
    KV_BUSCAR(resButton);
    KV_BUSCAR(resButton2);
    KV_BUSCAR(compData);
    KV_BUSCAR(saveButt);
    KV_BUSCAR(toolButton);
    KV_BUSCAR(lineEdit);
    KV_BUSCAR(lineEdit_2);
    KV_BUSCAR(lineEdit_3);
    KV_BUSCAR(lineEdit_4);
    KV_BUSCAR(lineEdit_5);
    KV_BUSCAR(le_r2);
    KV_BUSCAR(le_sesy);
    KV_BUSCAR(lb_r2);
    KV_BUSCAR(le_f);
    KV_BUSCAR(le_m);
    KV_BUSCAR(img);
    KV_BUSCAR(img2);
    KV_BUSCAR(img3);
    KV_BUSCAR(verticalLayout);
    KV_BUSCAR(verticalLayout_12);
    KV_BUSCAR(verticalLayout_13);
    KV_BUSCAR(label);
    KV_BUSCAR(label_2);
    KV_BUSCAR(label_3);
    KV_BUSCAR(label_4);
    KV_BUSCAR(label_10);
    KV_BUSCAR(label_12);
    KV_BUSCAR(label_13);
    KV_BUSCAR(label_14);
    KV_BUSCAR(label_15);
    KV_BUSCAR(label_16);
    KV_BUSCAR(label_17);
    KV_BUSCAR(label_18);
    KV_BUSCAR(label_20);
    KV_BUSCAR(label_21);
    KV_BUSCAR(label_22);
    KV_BUSCAR(label_23);
    KV_BUSCAR(label_24);
#undef KV_BUSCAR
    if (tabWidget->count() < 3)
        throw std::runtime_error(std::string(kFormulario) + ": tabWidget needs three tabs");
}

void Ventana::crearMenus() {
    using M = textos::Menus;
    auto menu = [this](QMenu*& m, const char* nombre, const char* titulo) {
        m = new QMenu(QString::fromUtf8(titulo), this);
        m->setObjectName(QString::fromLatin1(nombre));
    };
    auto accion = [this](QMenu* m, QAction*& a, const char* nombre, const char* texto,
                         void (Ventana::*slot)()) {
        a = m->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, slot);
    };
    menu(file_menu, "file_menu", M::archivo);
    accion(file_menu, salir, "salir", M::salir, &Ventana::fileQuit);
    menu(arch, "arch", M::plantillas);
    accion(arch, aBaseKsi, "aBaseKsi", M::baseKsi, &Ventana::archiBaseKsi);
    accion(arch, aBaseMPa, "aBaseMPa", M::baseMPa, &Ventana::archiBaseMPa);
    arch->addSeparator();
    accion(arch, aEjem, "aEjem", M::ejemplo, &Ventana::archiEjem);
    menu(help_idioma, "help_idioma", M::idioma);
    accion(help_idioma, aEsp, "aEsp", M::espanol, &Ventana::idEsp);
    accion(help_idioma, aIng, "aIng", M::ingles, &Ventana::idIng);
    menu(help_menu, "help_menu", M::ayuda);
    accion(help_menu, aGuia, "aGuia", M::guia, &Ventana::usBas);
    accion(help_menu, aMan, "aMan", M::manual, &Ventana::archiMan);
    accion(help_menu, aboutButton, "aboutButton", M::acerca, &Ventana::about);

    QMenuBar* barra = menuBar();
    barra->addMenu(file_menu);
    barra->addSeparator();
    barra->addMenu(arch);
    barra->addSeparator();
    barra->addMenu(help_idioma);
    barra->addSeparator();
    barra->addMenu(help_menu);
}

void Ventana::crearGraficos() {
    auto panel = [this](Figure*& fig, NavToolbar*& barra, QVBoxLayout* destino) {
        fig = new Figure(this);
        barra = new NavToolbar(fig, this);
        destino->addWidget(fig);
        destino->addWidget(barra);
    };
    panel(figure, toolbar, verticalLayout);
    panel(figure2, toolbar2, verticalLayout_12);
    panel(figure3, toolbar3, verticalLayout_13);
}

void Ventana::conectar() {
    connect(toolButton, &QToolButton::clicked, this, &Ventana::usBas);
    connect(compData, &QPushButton::clicked, this, &Ventana::compDat);
    connect(resButton2, &QPushButton::clicked, this, &Ventana::solve);
    connect(resButton, &QPushButton::clicked, this, &Ventana::solve);
    connect(datButton, &QPushButton::clicked, this, &Ventana::cargar);
    connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &Ventana::valueC);
    connect(tableWidget, &QTableWidget::itemChanged, this, &Ventana::activarBotones);
    connect(le_temp_copy, &QLineEdit::textChanged, this, &Ventana::valueTemp);
    connect(le_temp, &QLineEdit::textChanged, this, &Ventana::valueTempCopy);
    connect(saveButt, &QPushButton::clicked, this, &Ventana::save);
    connect(le_f, &QLineEdit::textChanged, this, &Ventana::valueFrec);
}

// ---- row count, mirrored reference temperature, table readers

void Ventana::valueC() {
    tableWidget->setColumnCount(4);
    ajustarFilas(spinBox->value());
}

// setText emits nothing when the text is already there, so the mirror stops after one exchange.
void Ventana::valueTemp() {
    if (le_temp->text() != le_temp_copy->text()) le_temp->setText(le_temp_copy->text());
}

void Ventana::valueTempCopy() {
    if (le_temp_copy->text() != le_temp->text()) le_temp_copy->setText(le_temp->text());
}

// The input table reads the cells (TablaEntrada); these keep their names for the solve and the
// data check.
kv::DataMatrix Ventana::tomardat() const { return tablaEntrada->datos(); }

kv::RawMatrix Ventana::tomardatA() const { return tablaEntrada->crudos(); }

bool Ventana::unidadesSI() const { return comboBox_2->currentIndex() == 1; }

// ---- closing

void Ventana::fileQuit() { close(); }

// The exit question as always; with unsaved work, Save / Discard / Cancel after it.
void Ventana::closeEvent(QCloseEvent* event) {
    if (confirmarSalida() && puedeDescartar()) {
        borrarRecuperacion();
        guardarGeometria();
        event->accept();
    } else {
        event->ignore();
    }
}

bool Ventana::confirmarSalida() {
    QMessageBox pregunta(QMessageBox::Question, textos::kSalirTitulo.en(idioma),
                         textos::kSalirTexto.en(idioma), QMessageBox::Yes | QMessageBox::No, this);
    return pregunta.exec() == QMessageBox::Yes;
}

// ---- language, units, method

void Ventana::_checkLanguage(const QString& codigo) {
    if (textos::ingles(codigo))
        idIng();
    else
        idEsp();
}

void Ventana::idEsp() { aplicarIdioma(QStringLiteral("Es")); }
void Ventana::idIng() { aplicarIdioma(QStringLiteral("In")); }

// Stores the code at once, then rewrites every fixed text. Fields and plots stay as they are.
void Ventana::aplicarIdioma(const QString& codigo) {
    idioma = codigo;
    // Stored at once, but not rewritten (file lock and all) when it is already the stored one.
    const QString clave = QStringLiteral("Language_Settings");
    if (settings.value(clave) != QVariant(codigo)) {
        settings.setValue(clave, codigo);
        settings.sync();
    }
    cambiarTraduccionQt();  // first: the texts written below may come through tr()
    for (const textos::Fijo& t : textos::segunIdioma())
        escribirTexto(QString::fromLatin1(t.elemento), t.texto.en(idioma));
    escribirTextosUnidades(false);
    escribirTextosEscritorio();
    escribirTextosEdicion();
    escribirTextosProyecto();
    escribirTextosReplicas();
    escribirTextosEnsayos();
    escribirTextosModelos();
    traducirPestanas();
    ponerAceleradores();
}

bool Ventana::tablaConDatos() const {
    for (int r = 0; r < tableWidget->rowCount(); ++r)
        for (int c = 0; c < tableWidget->columnCount(); ++c)
            if (tableWidget->item(r, c) && !tableWidget->item(r, c)->text().trimmed().isEmpty()) return true;
    return false;
}

void Ventana::comboUnit() {
    const bool si = unidadesSI();
    if (!cambioUnidadesInterno && unidadesAnteriores != comboBox_2->currentIndex()) {
        const QString desde = comboBox_2->itemText(unidadesAnteriores);
        const QString hacia = comboBox_2->currentText();
        if (tablaConDatos()) {
            EstadoUnidades antes = estadoUnidades();
            antes.indice = unidadesAnteriores;
            const FotoTabla tablaAntes = fotoTabla();
            if (preguntarConversion(desde, hacia)) convertirUnidades(si);
            registrarCambioUnidades(antes, tablaAntes);
        }
    }
    unidadesAnteriores = comboBox_2->currentIndex();
    escribirTextosUnidades(true);
}

void Ventana::escribirTextosUnidades(bool incluirC2) {
    const bool si = unidadesSI();
    // Captions of results follow the units the shown results were computed in.
    const bool siResultados = solucion ? solucion->input.units == kv::Units::SI : si;
    for (const textos::DeUnidades& t : textos::segunIdiomaYUnidades())
        escribirTexto(QString::fromLatin1(t.elemento), t.en(idioma, t.deLaSolucion ? siResultados : si));
    if (incluirC2) labC2->setText(textos::etiquetaC2());
}

void Ventana::comboWill() {
    const bool wlf = comboBox->currentIndex() == 1;
    if (wlf) labC2->setText(textos::etiquetaC2());
    // Hiding keeps C1 and C2 as typed; they come back when WLF is chosen again.
    for (QWidget* w : std::initializer_list<QWidget*>{labC1, lineC1, labC2, lineC2, chkAjustarC})
        w->setVisible(wlf);
}

// Writes one tabled text to the element named in the text tables.
void Ventana::escribirTexto(const QString& elemento, const QString& texto) {
    const int dosPuntos = elemento.indexOf(QLatin1Char(':'));
    if (dosPuntos > 0) {
        const QString nombre = elemento.left(dosPuntos);
        const int indice = elemento.mid(dosPuntos + 1).toInt();
        if (nombre == QLatin1String("tabWidget")) {
            tabWidget->setTabText(indice, texto);
        } else if (QTableWidgetItem* cab = tableWidget->horizontalHeaderItem(indice)) {
            cab->setText(texto);
        } else if (indice < tableWidget->columnCount()) {
            tableWidget->setHorizontalHeaderItem(indice, new QTableWidgetItem(texto));
        }
        return;
    }
    // Searched by kind, so the same widget is reached as the member found at construction.
    if (auto* l = findChild<QLabel*>(elemento))
        l->setText(texto);
    else if (auto* b = findChild<QAbstractButton*>(elemento))
        b->setText(texto);
    else if (auto* m = findChild<QMenu*>(elemento))
        m->setTitle(texto);
    else if (auto* a = findChild<QAction*>(elemento))
        a->setText(texto);
}
