// SPDX-License-Identifier: GPL-3.0-or-later
// The mixtures of the project, listed beside the table: add, rename, duplicate, remove and
// reorder them; selecting one shows its rows and settings and solves it, as opening the
// project does. The mixture on screen is written back into the project before another is
// shown, so nothing typed is lost by switching.

#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Ventana.h"
#include "texts.h"

namespace {
// The list's panel stays narrow: the table keeps most of the width on a 1024 px screen.
constexpr int kAnchoLista = 170;  // px
}  // namespace

void Ventana::crearListaMezclas() {
    auto* fila = findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout_input"));
    if (!fila) return;  // an edited form without it: one mixture at a time, as before
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panelMezclas"));
    panel->setMaximumWidth(kAnchoLista);
    auto* columna = new QVBoxLayout(panel);
    columna->setContentsMargins(0, 0, 0, 0);
    lbMezclas = new QLabel(panel);
    lbMezclas->setObjectName(QStringLiteral("lbMezclas"));
    QFont negrita = lbMezclas->font();
    negrita.setBold(true);
    lbMezclas->setFont(negrita);
    listaMezclas = new QListWidget(panel);
    listaMezclas->setObjectName(QStringLiteral("listaMezclas"));
    columna->addWidget(lbMezclas);
    columna->addWidget(listaMezclas, 1);
    const auto boton = [&](QPushButton*& b, const char* nombre, void (Ventana::*accion)()) {
        b = new QPushButton(panel);
        b->setObjectName(QString::fromLatin1(nombre));
        connect(b, &QPushButton::clicked, this, accion);
        columna->addWidget(b);
    };
    boton(btnMezclaNueva, "btnMezclaNueva", &Ventana::anadirMezcla);
    boton(btnMezclaRenombrar, "btnMezclaRenombrar", &Ventana::renombrarMezcla);
    boton(btnMezclaDuplicar, "btnMezclaDuplicar", &Ventana::duplicarMezcla);
    boton(btnMezclaQuitar, "btnMezclaQuitar", &Ventana::quitarMezcla);
    auto* orden = new QHBoxLayout;
    btnMezclaSubir = new QPushButton(panel);
    btnMezclaBajar = new QPushButton(panel);
    btnMezclaSubir->setObjectName(QStringLiteral("btnMezclaSubir"));
    btnMezclaBajar->setObjectName(QStringLiteral("btnMezclaBajar"));
    connect(btnMezclaSubir, &QPushButton::clicked, this, [this] { moverMezcla(-1); });
    connect(btnMezclaBajar, &QPushButton::clicked, this, [this] { moverMezcla(1); });
    orden->addWidget(btnMezclaSubir);
    orden->addWidget(btnMezclaBajar);
    columna->addLayout(orden);
    fila->insertWidget(0, panel);
    connect(listaMezclas, &QListWidget::currentRowChanged, this, &Ventana::cambiarMezcla);
}

void Ventana::escribirTextosMezclas() {
    if (!listaMezclas) return;
    lbMezclas->setText(tr("Mezclas"));
    btnMezclaNueva->setText(tr("Añadir"));
    btnMezclaRenombrar->setText(tr("Renombrar…"));
    btnMezclaDuplicar->setText(tr("Duplicar"));
    btnMezclaQuitar->setText(tr("Quitar"));
    btnMezclaSubir->setText(tr("Subir"));
    btnMezclaBajar->setText(tr("Bajar"));
    btnMezclaSubir->setToolTip(tr("Subir la mezcla"));
    btnMezclaBajar->setToolTip(tr("Bajar la mezcla"));
    llenarListaMezclas();
}

// The project always holds the mixture on screen: a window that never opened a project has
// one, named after its data file.
void Ventana::guardarMezclaActual() {
    const kv::Project p = proyectoDeVentana();
    proyecto.mixtures = p.mixtures;
}

void Ventana::llenarListaMezclas() {
    if (!listaMezclas) return;
    const QSignalBlocker quieta(listaMezclas);
    listaMezclas->clear();
    if (proyecto.mixtures.empty()) {
        listaMezclas->addItem(tr("Mezcla 1"));
    } else {
        for (const kv::Mixture& m : proyecto.mixtures) listaMezclas->addItem(QString::fromStdString(m.name));
    }
    listaMezclas->setCurrentRow(mezclaActual);
    const int n = listaMezclas->count();
    btnMezclaQuitar->setEnabled(n > 1);
    btnMezclaSubir->setEnabled(mezclaActual > 0);
    btnMezclaBajar->setEnabled(mezclaActual + 1 < n);
}

// Shows mixture `indice`; the modified mark is the project's and stays as it was.
void Ventana::cambiarMezcla(int indice) {
    if (indice < 0 || indice == mezclaActual || indice >= static_cast<int>(proyecto.mixtures.size())) {
        llenarListaMezclas();
        return;
    }
    guardarMezclaActual();
    mezclaActual = indice;
    const bool modificado = isWindowModified();
    mostrarMezcla(proyecto.mixtures[static_cast<std::size_t>(mezclaActual)]);
    setWindowModified(modificado);
    llenarListaMezclas();
}

QString Ventana::nombreLibre(const QString& base) const {
    const auto usado = [this](const QString& n) {
        for (const kv::Mixture& m : proyecto.mixtures)
            if (QString::fromStdString(m.name) == n) return true;
        return false;
    };
    if (!usado(base)) return base;
    for (int i = 2;; ++i)
        if (!usado(QStringLiteral("%1 (%2)").arg(base).arg(i)))
            return QStringLiteral("%1 (%2)").arg(base).arg(i);
}

// A mixture with no rows and the settings the window started with, under a name no other
// mixture has (`base`, or "base (2)", ...).
kv::Mixture Ventana::mezclaVacia(const QString& base) const {
    kv::Mixture m = mezclaInicial;
    m.source.clear();
    m.name = nombreLibre(base).toStdString();
    return m;
}

void Ventana::insertarMezcla(kv::Mixture m) {
    const auto donde = proyecto.mixtures.begin() + mezclaActual + 1;
    proyecto.mixtures.insert(donde, std::move(m));
    const int nueva = mezclaActual + 1;
    llenarListaMezclas();
    marcarModificado();
    cambiarMezcla(nueva);
}

void Ventana::anadirMezcla() {
    guardarMezclaActual();
    insertarMezcla(mezclaVacia(tr("Mezcla %1").arg(proyecto.mixtures.size() + 1)));
}

// A data file as a mixture of its own after the current one, named after the file. One that
// does not load (refused, or its unit question cancelled) leaves no empty mixture behind.
bool Ventana::anadirMezclaDeArchivo(const QString& ruta) {
    guardarMezclaActual();
    const int antes = mezclaActual;
    const bool modificado = isWindowModified();
    insertarMezcla(mezclaVacia(QFileInfo(ruta).completeBaseName()));
    recordarDirectorio(dirCargarDatos, QStringLiteral("CD_Directory"), ruta);
    cargarRuta(ruta);
    if (archivoDatos == ruta) return true;
    proyecto.mixtures.erase(proyecto.mixtures.begin() + mezclaActual);
    mezclaActual = antes;
    mostrarMezcla(proyecto.mixtures[static_cast<std::size_t>(mezclaActual)]);
    setWindowModified(modificado);
    llenarListaMezclas();
    return false;
}

void Ventana::duplicarMezcla() {
    guardarMezclaActual();
    kv::Mixture m = proyecto.mixtures[static_cast<std::size_t>(mezclaActual)];
    m.name = nombreLibre(tr("%1 (copia)").arg(QString::fromStdString(m.name))).toStdString();
    insertarMezcla(std::move(m));
}

std::optional<QString> Ventana::preguntarNombreMezcla(const QString& actual) {
    bool aceptado = false;
    const QString nombre = QInputDialog::getText(this, tr("Renombrar la mezcla"), tr("Nombre:"),
                                                 QLineEdit::Normal, actual, &aceptado);
    if (!aceptado) return std::nullopt;
    return nombre;
}

// A name is kept only when it is not blank and no other mixture has it: the project file
// names mixtures uniquely, and the report and the command line tell them apart by name.
void Ventana::renombrarMezcla() {
    guardarMezclaActual();
    kv::Mixture& m = proyecto.mixtures[static_cast<std::size_t>(mezclaActual)];
    const std::optional<QString> dado = preguntarNombreMezcla(QString::fromStdString(m.name));
    if (!dado) return;
    const QString nombre = dado->trimmed();
    if (nombre == QString::fromStdString(m.name)) return;
    if (nombre.isEmpty() || nombreLibre(nombre) != nombre) {
        avisoArchivo(textos::kAdvertencia.en(idioma),
                     nombre.isEmpty() ? tr("Una mezcla necesita un nombre.")
                                      : tr("Ya hay una mezcla llamada «%1».").arg(nombre));
        return;
    }
    m.name = nombre.toStdString();
    llenarListaMezclas();
    marcarModificado();
}

bool Ventana::confirmarQuitarMezcla(const QString& nombre) {
    QMessageBox pregunta(QMessageBox::Question, tr("Quitar la mezcla"),
                         tr("¿Quitar la mezcla «%1» del proyecto, con sus datos?").arg(nombre),
                         QMessageBox::Yes | QMessageBox::No, this);
    return pregunta.exec() == QMessageBox::Yes;
}

void Ventana::quitarMezcla() {
    guardarMezclaActual();
    if (proyecto.mixtures.size() < 2) return;
    const auto i = static_cast<std::size_t>(mezclaActual);
    if (!confirmarQuitarMezcla(QString::fromStdString(proyecto.mixtures[i].name))) return;
    proyecto.mixtures.erase(proyecto.mixtures.begin() + mezclaActual);
    mezclaActual = std::min<int>(mezclaActual, static_cast<int>(proyecto.mixtures.size()) - 1);
    mostrarMezcla(proyecto.mixtures[static_cast<std::size_t>(mezclaActual)]);
    marcarModificado();
    llenarListaMezclas();
}

void Ventana::moverMezcla(int paso) {
    guardarMezclaActual();
    const int destino = mezclaActual + paso;
    if (destino < 0 || destino >= static_cast<int>(proyecto.mixtures.size())) return;
    std::swap(proyecto.mixtures[static_cast<std::size_t>(mezclaActual)],
              proyecto.mixtures[static_cast<std::size_t>(destino)]);
    mezclaActual = destino;
    llenarListaMezclas();
    marcarModificado();
}
