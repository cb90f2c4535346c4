// SPDX-License-Identifier: GPL-3.0-or-later
// What a desktop program is expected to do, gathered in one place: the File menu's load,
// export and recent files, the window-wide shortcuts, the check mark on the language, undo of
// table edits, tooltips, status-bar confirmations, Qt's own texts in the window's language,
// dropped data files and the window's remembered size.

#include "Ventana.h"
#include "project.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDataStream>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "Figure.h"
#include "NavToolbar.h"
#include "TablaDeshacer.h"
#include "TablaEntrada.h"
#include "datafolder.h"
#include "paneles.h"
#include "texts.h"

namespace {

constexpr int kMaxRecientes = 5;
constexpr int kMensajeMs = 6000;  // how long a confirmation stays in the status bar
constexpr int kLimiteDeshacer = 200;
const QString kKeyRecientes = QStringLiteral("Recent_Files");
const QString kKeyGeometria = QStringLiteral("Window_Geometry");
// What the window manager adds around the client area, in logical pixels, before it says: a
// title bar of up to 36 px (GNOME's is 37 with its shadow inside, Windows 10's 31, openbox's
// 22) and thin borders.
const QMargins kBordesEstimados(6, 36, 6, 6);
// A maximised or snapped frame reaches a few pixels past the available area (its border).
constexpr int kHolguraMarco = 10;  // px

// The frame rectangle (title bar included) that Qt's saveGeometry() wrote first, after its
// magic number and format version; nothing for a blob that is not one.
std::optional<QRect> marcoGuardado(const QByteArray& guardada) {
    constexpr quint32 kMagia = 0x1D9D0CB;
    QDataStream entrada(guardada);
    entrada.setVersion(QDataStream::Qt_4_0);
    quint32 magia = 0;
    quint16 mayor = 0, menor = 0;
    QRect marco;
    entrada >> magia >> mayor >> menor >> marco;
    if (entrada.status() != QDataStream::Ok || magia != kMagia || !marco.isValid()) return std::nullopt;
    return marco;
}

// The local data files (.csv) and projects (.kvproj) a drag carries, or nothing when it carries
// anything else: a drop opens what it shows it will, or is refused as a whole.
QStringList archivosArrastrados(const QMimeData* datos) {
    if (!datos || !datos->hasUrls()) return {};
    QStringList rutas;
    for (const QUrl& url : datos->urls()) {
        if (!url.isLocalFile()) return {};
        const QString ruta = url.toLocalFile();
        const QString sufijo = QFileInfo(ruta).suffix();
        if (sufijo.compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0 &&
            !kv::isProjectPath(ruta.toStdString()))
            return {};
        rutas << ruta;
    }
    return rutas;
}

QAction* nuevaAccion(QObject* padre, const char* nombre, const QList<QKeySequence>& teclas) {
    auto* a = new QAction(padre);
    a->setObjectName(QString::fromLatin1(nombre));
    a->setShortcuts(teclas);
    return a;
}

}  // namespace

// Made after the four menus and before the language is applied, which writes their texts.
void Ventana::crearAccionesEscritorio() {
    aCargar = nuevaAccion(this, "aCargar", {QKeySequence(Qt::CTRL | Qt::Key_O)});
    aExportar = nuevaAccion(this, "aExportar", {QKeySequence(Qt::CTRL | Qt::Key_S)});
    connect(aCargar, &QAction::triggered, this, &Ventana::cargar);
    connect(aExportar, &QAction::triggered, this, &Ventana::save);
    menuRecientes = new QMenu(this);
    menuRecientes->setObjectName(QStringLiteral("menuRecientes"));
    file_menu->insertAction(salir, aCargar);
    file_menu->insertAction(salir, aExportar);
    file_menu->insertSeparator(salir);
    file_menu->insertMenu(salir, menuRecientes);
    file_menu->insertSeparator(salir);
    salir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    aGuia->setShortcut(QKeySequence(Qt::Key_F1));

    // F5 solves from anywhere in the window, as the Solve buttons do once they are enabled.
    aResolver = nuevaAccion(this, "aResolver", {QKeySequence(Qt::Key_F5)});
    aResolver->setShortcutContext(Qt::WindowShortcut);
    connect(aResolver, &QAction::triggered, this, [this] {
        if (resButton->isEnabled()) solve();
    });
    addAction(aResolver);

    grupoIdioma = new QActionGroup(this);
    grupoIdioma->setExclusive(true);
    for (QAction* a : {aEsp, aIng}) {
        a->setCheckable(true);
        grupoIdioma->addAction(a);
    }

    // Undo and redo belong to the table (and the labels beside it): a line edit with the focus
    // keeps Ctrl+Z for itself.
    pilaDeshacer = new QUndoStack(this);
    pilaDeshacer->setUndoLimit(kLimiteDeshacer);
    aDeshacer = nuevaAccion(tableWidget, "aDeshacer", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    aRehacer =
        nuevaAccion(tableWidget, "aRehacer",
                    {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* a : {aDeshacer, aRehacer}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        tableWidget->addAction(a);
    }
    connect(aDeshacer, &QAction::triggered, pilaDeshacer, &QUndoStack::undo);
    connect(aRehacer, &QAction::triggered, pilaDeshacer, &QUndoStack::redo);
    connect(pilaDeshacer, &QUndoStack::canUndoChanged, aDeshacer, &QAction::setEnabled);
    connect(pilaDeshacer, &QUndoStack::canRedoChanged, aRehacer, &QAction::setEnabled);
    aDeshacer->setEnabled(false);
    aRehacer->setEnabled(false);
    // Typing in a cell, or a specimen label beside it.
    const auto foto = [this] { return fotoTabla(); };
    const auto escrito = [this](const FotoTabla& antes) { registrarEdicion(antes, textos::kEdicionEscribir.en(idioma)); };
    tableWidget->setItemDelegate(new DelegadoDeshacer(tableWidget, foto, escrito));
    tablaEntrada->columnaProbetas()->setItemDelegate(new DelegadoDeshacer(tablaEntrada->columnaProbetas(), foto, escrito));
    tablaEntrada->columnaProbetas()->addActions({aDeshacer, aRehacer});  // Ctrl+Z there too

    traductorQt = new QTranslator(this);
    recientes = settings.value(kKeyRecientes).toStringList().mid(0, kMaxRecientes);
    setAcceptDrops(true);
}

// Every text of this file's entries, tooltips included, in the current language.
void Ventana::escribirTextosEscritorio() {
    aCargar->setText(textos::kMenuCargar.en(idioma));
    aExportar->setText(textos::kMenuExportar.en(idioma));
    menuRecientes->setTitle(textos::kMenuRecientes.en(idioma));
    aDeshacer->setText(textos::kDeshacer.en(idioma));
    aRehacer->setText(textos::kRehacer.en(idioma));
    (textos::ingles(idioma) ? aIng : aEsp)->setChecked(true);
    for (const textos::Fijo& t : textos::ayudas())
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(t.elemento))) w->setToolTip(t.texto.en(idioma));
    prepararBarras();
    llenarRecientes();
}

// Every figure toolbar of the window, those of the tabs built later included: its texts in the
// current language, and its saves and copies confirmed in the status bar (connected once).
void Ventana::prepararBarras() {
    const char* const kConectada = "kvConectada";
    for (NavToolbar* barra : findChildren<NavToolbar*>()) {
        barra->setTexts(textos::kCopiarFigura.en(idioma), textos::kAyudaCopiarFigura.en(idioma),
                        textos::kAyudaFigura.en(idioma));
        if (barra->property(kConectada).toBool()) continue;
        barra->setProperty(kConectada, true);
        connect(barra, &NavToolbar::figureSaved, this, [this](const QString& ruta) {
            confirmarEnEstado(textos::kEstadoFiguraGuardada.en(idioma).arg(QDir::toNativeSeparators(ruta)));
        });
        connect(barra, &NavToolbar::figureCopied, this,
                [this] { confirmarEnEstado(textos::kEstadoFiguraCopiada.en(idioma)); });
    }
}

// The program's catalogue of the language is installed (English; Spanish is the sources'
// language), so every tr() text follows the window. Qt's own dialogs and buttons (file dialogs,
// Yes/No, context menus) follow it too: Qt's Spanish catalogue is installed while the window
// is in Spanish. A missing Qt catalogue leaves them in English, with no message.
void Ventana::cambiarTraduccionQt() {
    QCoreApplication::removeTranslator(traductorQt);
    QCoreApplication::removeTranslator(textos::catalogo(QStringLiteral("In")));
    if (QTranslator* propio = textos::catalogo(idioma)) QCoreApplication::installTranslator(propio);
    if (textos::ingles(idioma)) return;
    if (traductorQt->isEmpty()) {
        const QString junto = QCoreApplication::applicationDirPath();
        for (const QString& dir : {QLibraryInfo::location(QLibraryInfo::TranslationsPath),
                                   junto + QStringLiteral("/translations"), junto})
            if (traductorQt->load(QStringLiteral("qtbase_es"), dir)) break;
    }
    if (!traductorQt->isEmpty()) QCoreApplication::installTranslator(traductorQt);
}

// ---- pictures for high-density screens

QPixmap Ventana::imagenNitida(const QString& archivo) const {
    if (devicePixelRatioF() > 1.0) {
        const QFileInfo info(archivo);
        const QString doble =
            info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
        QPixmap p(doble);
        if (!p.isNull()) {
            p.setDevicePixelRatio(2.0);
            return p;
        }
    }
    return QPixmap(archivo);
}

Ventana::ImagenesDeInicio Ventana::leerImagenesDeInicio(int altura, qreal ratio) {
    ImagenesDeInicio out;
    const QImage ecuacion(kvapp::archivoDeDatos(QStringLiteral("Ecuacion.PNG")));
    if (!ecuacion.isNull()) {
        out.ecuacion = ecuacion.scaledToHeight(qRound(altura * ratio), Qt::SmoothTransformation);
        out.ecuacion.setDevicePixelRatio(ratio);
    }
    QImageReader icono(kvapp::archivoDeDatos(QStringLiteral("ico1.ico")));
    do {
        const QImage imagen = icono.read();
        if (!imagen.isNull()) out.icono.push_back(imagen);
    } while (icono.jumpToNextImage());
    return out;
}

// ---- window size

QSize Ventana::minimoEnPantalla(const QSize& formulario, const QRect& disponible, const QMargins& bordes) {
    return formulario.boundedTo(disponible.size().shrunkBy(bordes)).expandedTo(QSize(0, 0));
}

// The form's size is kept where it fits; the centring is the first-start one, on the available
// area (a panel or dock is no place for a title bar), then pushed back inside it so the title
// bar and the menus are never above or left of the screen.
QRect Ventana::colocacionInicial(const QSize& formulario, const QRect& disponible, const QMargins& bordes) {
    const QSize cliente = minimoEnPantalla(formulario, disponible, bordes);
    const QSize marco = cliente.grownBy(bordes);
    const QPoint centrada = disponible.topLeft() + posicionCentrada(disponible.size(), cliente);
    const int x = std::max(disponible.left(), std::min(centrada.x(), disponible.right() + 1 - marco.width()));
    const int y = std::max(disponible.top(), std::min(centrada.y(), disponible.bottom() + 1 - marco.height()));
    return {QPoint(x, y), cliente};
}

bool Ventana::lugarEnPantalla(const QRect& marco, const QVector<QRect>& disponibles) {
    return std::any_of(disponibles.begin(), disponibles.end(), [&](const QRect& r) {
        return r.adjusted(-kHolguraMarco, -kHolguraMarco, kHolguraMarco, kHolguraMarco).contains(marco);
    });
}

// The result fields are never narrower than their longest value: δ, max, β and γ with five
// decimals, a sign and two integer digits; ΔEa, R² and Se/Sy as wide as a seven-digit ΔEa
// with two decimals (which also holds "sin variación" / "no variation"); the modulus read at a
// frequency as seven digits of psi with two decimals (a glassy 4.5 million psi). Measured in
// the field's own font, so a larger desktop font widens them.
void Ventana::anchoCampos() {
    const QString parametro = QStringLiteral("-00.00000"), ancho = QStringLiteral("-0000000.00");
    for (QLineEdit* campo : {lineEdit, lineEdit_2, lineEdit_3, lineEdit_4}) kvapp::anchoMinimoPara(campo, parametro);
    for (QLineEdit* campo : {lineEdit_5, le_r2, le_sesy}) kvapp::anchoMinimoPara(campo, ancho);
    kvapp::anchoMinimoPara(le_m, QStringLiteral("0000000.00"));
}

// The Input and Solution side panels hold more controls than a short screen shows in one column
// (some 400 logical px of tab at 1920x1080 and 200 %): their groups flow into a second column
// there instead of scrolling. The Input panel's groups: loading and the fit's settings, the
// solve and data check buttons, and the logos where there is room; the Solution panel's: reference temperature and
// solve, the equation's parameters, the equation, the modulus at a frequency with the export.
void Ventana::panelesEnColumnas() {
    // C2 beside C1 (WLF): one row less in the fit's settings.
    auto* rejilla = findChild<QGridLayout*>(QStringLiteral("gridLayout_input"));
    if (const int indice = rejilla ? rejilla->indexOf(lineC1) : -1; indice >= 0) {
        int fila = 0, columna = 0, filas = 0, columnas = 0;
        rejilla->getItemPosition(indice, &fila, &columna, &filas, &columnas);
        auto* constantes = new QHBoxLayout;
        for (QWidget* w : std::initializer_list<QWidget*>{lineC1, labC2, lineC2}) {
            rejilla->removeWidget(w);
            constantes->addWidget(w, w == labC2 ? 0 : 1);
        }
        rejilla->addLayout(constantes, fila, columna);
    }
    // The modulus at a frequency: each caption beside its field where the column is wide
    // enough, over it where it is not, so the column never needs a caption and a seven-digit
    // value side by side.
    if (auto* modulo = findChild<QGridLayout*>(QStringLiteral("gridLayout_modulus"))) {
        auto* forma = new QFormLayout;
        forma->setRowWrapPolicy(QFormLayout::WrapLongRows);
        forma->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        forma->setHorizontalSpacing(modulo->horizontalSpacing());
        forma->setVerticalSpacing(modulo->verticalSpacing());
        forma->setContentsMargins(0, 0, 0, 0);
        for (const auto& [rotulo, campo] : {std::pair{"label_12", le_f}, std::pair{"label_13", le_m}}) {
            auto* l = findChild<QLabel*>(QLatin1String(rotulo));
            if (!l) continue;
            modulo->removeWidget(l);
            modulo->removeWidget(campo);
            forma->addRow(l, campo);
        }
        modulo->addLayout(forma, 0, 0);
    }
    const auto grupos = [this](const char* area, const QList<QObject*>& inicios, const QList<QObject*>& opcionales) {
        if (auto* a = findChild<QScrollArea*>(QString::fromLatin1(area))) kvapp::panelEnColumnas(a, inicios, opcionales);
    };
    grupos("inputScroll", {resButton}, {findChild<QLayout*>(QStringLiteral("horizontalLayout_logos"))});
    grupos("solutionScroll", {findChild<QLabel*>(QStringLiteral("label_14")),
                              findChild<QLabel*>(QStringLiteral("label_17")),
                              findChild<QLabel*>(QStringLiteral("label_15"))},
           {});
}

// Done once, before the window is first shown: a minimum that fits the primary screen and the
// first-start place. move() places a top-level window's frame, resize() its client area.
void Ventana::colocarEnPantalla() {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect disponible = pantalla->availableGeometry();
    setMinimumSize(minimoEnPantalla(minimumSize(), disponible, kBordesEstimados));
    const QRect lugar = colocacionInicial(size(), disponible, kBordesEstimados);
    resize(lugar.size());
    move(lugar.topLeft());
}

// A stored size and state replace the first placement only while the stored frame still lies on
// one of the screens of the moment; one left on an unplugged screen, or larger than the screen
// now is (another resolution or scale), is forgotten and the window stays centred.
void Ventana::restaurarGeometria() {
    const QByteArray guardada = QByteArray::fromBase64(settings.value(kKeyGeometria).toString().toLatin1());
    if (guardada.isEmpty()) return;
    QVector<QRect> disponibles;
    for (const QScreen* s : QGuiApplication::screens()) disponibles << s->availableGeometry();
    const std::optional<QRect> marco = marcoGuardado(guardada);
    if (marco && lugarEnPantalla(*marco, disponibles)) restoreGeometry(guardada);
}

void Ventana::guardarGeometria() {
    settings.setValue(kKeyGeometria, QString::fromLatin1(saveGeometry().toBase64()));
    settings.sync();
}

// ---- status bar, recent files

void Ventana::confirmarEnEstado(const QString& texto) { statusBar()->showMessage(texto, kMensajeMs); }

void Ventana::cargaTerminada(const QString& ruta) {
    agregarReciente(ruta);
    archivoDatos = ruta;
    confirmarEnEstado(textos::kEstadoCargado.en(idioma).arg(QDir::toNativeSeparators(ruta)));
    pilaDeshacer->clear();  // the table was replaced as a whole
    recuerdoConversion.reset();
}

void Ventana::agregarReciente(const QString& ruta) {
    anteponerReciente(recientes, kKeyRecientes, ruta);
    llenarRecientes();
}

void Ventana::anteponerReciente(QStringList& lista, const QString& clave, const QString& ruta) {
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    lista.removeAll(absoluta);
    lista.prepend(absoluta);
    while (lista.size() > kMaxRecientes) lista.removeLast();
    settings.setValue(clave, lista);
}

void Ventana::llenarRecientes() {
    llenarMenuRecientes(menuRecientes, recientes, kKeyRecientes, [this](const QString& ruta) { abrirReciente(ruta); });
}

// A recent-files submenu (data files, projects): numbered entries, the path as their tip, and
// an entry that empties the list.
void Ventana::llenarMenuRecientes(QMenu* menu, QStringList& lista, const QString& clave,
                                  const std::function<void(const QString&)>& abrir) {
    menu->clear();
    if (lista.isEmpty()) {
        menu->addAction(textos::kMenuSinRecientes.en(idioma))->setEnabled(false);
        return;
    }
    for (int i = 0; i < lista.size(); ++i) {
        const QString ruta = lista[i];
        QAction* a =
            menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(ruta).fileName().replace('&', "&&")));
        a->setToolTip(QDir::toNativeSeparators(ruta));
        a->setStatusTip(QDir::toNativeSeparators(ruta));
        connect(a, &QAction::triggered, this, [abrir, ruta] { abrir(ruta); });
    }
    menu->addSeparator();
    connect(menu->addAction(textos::kMenuBorrarRecientes.en(idioma)), &QAction::triggered, this,
            [this, menu, &lista, clave, abrir] {
                lista.clear();
                settings.remove(clave);
                llenarMenuRecientes(menu, lista, clave, abrir);
            });
    if (menuEdicion) ponerAceleradores();  // the rebuilt entries take theirs (once built)
}

// A file that has gone since is said so and leaves the list.
void Ventana::abrirReciente(const QString& ruta) {
    if (!QFileInfo(ruta).isFile()) {
        recientes.removeAll(ruta);
        settings.setValue(kKeyRecientes, recientes);
        llenarRecientes();
        avisoArchivo(QStringLiteral("Error"),
                     textos::kRecienteNoExiste.en(idioma).arg(QDir::toNativeSeparators(ruta)));
        return;
    }
    recordarDirectorio(dirCargarDatos, QStringLiteral("CD_Directory"), ruta);
    cargarRuta(ruta);
}

// ---- files named on the command line or dropped on the window

// The first file is loaded as the load button does (a project opens as a project); each data
// file after it becomes a mixture of its own, in the order given, and the first is shown.
// A project opens alone: it is the whole window, so files beside it are named, not opened.
void Ventana::abrirArchivos(const QStringList& rutas) {
    if (rutas.isEmpty()) return;
    // The load button never meets a missing file; here a mistyped name must not pass in silence.
    const auto existe = [this](const QString& r) {
        if (QFileInfo::exists(r)) return true;
        errorCarg(textos::kArchivoNoExiste.en(idioma).arg(QDir::toNativeSeparators(r)));
        return false;
    };
    // Several summary files of a test machine are one mixture's specimens, loaded together.
    if (rutas.size() > 1 && sonResumenes(rutas)) {
        recordarDirectorio(dirCargarDatos, QStringLiteral("CD_Directory"), rutas.first());
        cargarResumenes(rutas);
        return;
    }
    const QString ruta = QFileInfo(rutas.first()).absoluteFilePath();
    if (existe(ruta)) {
        recordarDirectorio(dirCargarDatos, QStringLiteral("CD_Directory"), ruta);
        cargarRuta(ruta);
    }
    if (rutas.size() < 2) return;
    const int primera = mezclaActual;
    int abiertos = archivoDatos == ruta || rutaProyecto == ruta ? 1 : 0;
    for (int i = 1; i < rutas.size(); ++i) {
        const QString otra = QFileInfo(rutas[i]).absoluteFilePath();
        if (kv::isProjectPath(ruta.toStdString()) || kv::isProjectPath(otra.toStdString())) continue;
        if (existe(otra) && anadirMezclaDeArchivo(otra)) ++abiertos;
    }
    if (mezclaActual != primera && listaMezclas) listaMezclas->setCurrentRow(primera);
    // The note stays until the next message replaces it.
    statusBar()->showMessage(
        abiertos == rutas.size()
            ? tr("%1 archivos abiertos, uno por mezcla.").arg(abiertos)
            : tr("%1 de %2 archivos abiertos, uno por mezcla; los demás no se abrieron.").arg(abiertos).arg(rutas.size()));
}

void Ventana::dragEnterEvent(QDragEnterEvent* event) {
    if (!archivosArrastrados(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void Ventana::dropEvent(QDropEvent* event) {
    const QStringList rutas = archivosArrastrados(event->mimeData());
    if (rutas.isEmpty()) return event->ignore();
    event->acceptProposedAction();
    // Loaded once the drop is over: the unit question must not run inside the drag's own loop.
    QTimer::singleShot(0, this, [this, rutas] { abrirArchivos(rutas); });
}
