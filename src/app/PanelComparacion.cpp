// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelComparacion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>
#include <algorithm>
#include <tuple>

#include "Figure.h"
#include "NavToolbar.h"
#include "errorTexts.h"
#include "numbers.h"
#include "paneles.h"
#include "texts.h"

namespace {

constexpr int kTamanoEtiquetas = 10;  // pt, the axis titles
constexpr int kDecimalesRazon = 3;    // the ratio to the control, as shown
// |E*| as the Design tab shows it: whole psi, or MPa to a tenth.
constexpr int kDecimalesPsi = 0;
constexpr int kDecimalesMPa = 1;

QString unidadT(kv::Units u) { return u == kv::Units::SI ? QStringLiteral("°C") : QStringLiteral("°F"); }

QVector<double> vec(const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); }

QString nombre(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

PanelComparacion::PanelComparacion(QWidget* padre) : QWidget(padre) {
    auto* contenido = new QWidget(this);
    auto* columna = new QVBoxLayout(contenido);

    auto* arriba = new QHBoxLayout;
    etiquetaMezclas_ = kvapp::tituloSeccion(contenido);
    lista_ = new QListWidget(contenido);
    lista_->setObjectName(QStringLiteral("listaComparacion"));
    // Two lines of names; more scroll, so the plots and the table keep the room.
    // (Never below the view's own smallest height, which its frame and scroll bar need.)
    lista_->setFixedHeight(std::max(3 * lista_->fontMetrics().height(), lista_->minimumSizeHint().height()));
    lista_->setFlow(QListView::LeftToRight);
    lista_->setWrapping(true);
    etiquetaControl_ = new QLabel(contenido);
    control_ = new QComboBox(contenido);
    control_->setObjectName(QStringLiteral("comboControl"));
    control_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    arriba->addWidget(etiquetaMezclas_);
    arriba->addWidget(lista_, 1);
    arriba->addWidget(etiquetaControl_);
    arriba->addWidget(control_);
    columna->addLayout(arriba);
    nota_ = new QLabel(contenido);
    nota_->setObjectName(QStringLiteral("notaComparacion"));
    nota_->setWordWrap(true);
    columna->addWidget(nota_);

    auto* graficos = new QHBoxLayout;
    for (auto [figura, barra, clave] :
         {std::tuple{&figuraCurvas_, &barraCurvas_, "comparacion_curvas"},
          std::tuple{&figuraFactores_, &barraFactores_, "comparacion_factores"}}) {
        auto* caja = new QVBoxLayout;
        *figura = new Figure(contenido);
        (*figura)->setObjectName(QLatin1String(clave));
        // Small enough that the tab needs no scrolling at 960x540 logical px (200 % on a
        // 1920x1080 screen); the plots take every pixel the table leaves on larger screens.
        (*figura)->setMinimumSize(240, 150);
        *barra = new NavToolbar(*figura, contenido);
        caja->addWidget(*barra);
        caja->addWidget(*figura, 1);
        graficos->addLayout(caja, 1);
    }
    columna->addLayout(graficos, 3);

    tituloTabla_ = kvapp::tituloSeccion(contenido);
    columna->addWidget(tituloTabla_);
    tabla_ = new QTableWidget(contenido);
    tabla_->setObjectName(QStringLiteral("tablaComparacion"));
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->verticalHeader()->hide();
    tabla_->setMinimumHeight(90);  // header and two rows; the rest scroll in the table
    columna->addWidget(tabla_, 2);
    auto* botones = new QHBoxLayout;
    botonCopiar_ = new QPushButton(contenido);
    botonCopiar_->setObjectName(QStringLiteral("btnCopiarComparacion"));
    aviso_ = new QLabel(contenido);
    botones->addWidget(botonCopiar_);
    botones->addWidget(aviso_, 1);
    columna->addLayout(botones);

    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(contenido);

    connect(botonCopiar_, &QPushButton::clicked, this, &PanelComparacion::copiarTabla);
    connect(lista_, &QListWidget::itemChanged, this, [this] {
        if (!llenando_) leerEleccion();
    });
    connect(control_, qOverload<int>(&QComboBox::activated), this, [this] { leerEleccion(); });
    escribirTextos();
}

QString PanelComparacion::rotuloPestana(const QString&) const { return tr("Comparación"); }

void PanelComparacion::mostrarProyecto(const kv::Project& p, int, const QString& idioma) {
    proyecto_ = p;
    idioma_ = idioma;
    pendiente_ = true;
    if (isVisible()) actualizar();
}

void PanelComparacion::traducir(const QString& idioma) {
    idioma_ = idioma;
    escribirTextos();
    if (comparacion_) dibujar();
}

void PanelComparacion::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (pendiente_) actualizar();
}

void PanelComparacion::avisar(const QString& texto) { aviso_->setText(texto); }

void PanelComparacion::actualizar() {
    pendiente_ = false;
    llenarLista();
    std::vector<std::string> elegidas;
    for (const kv::Mixture& m : proyecto_.mixtures)
        if (!noElegidas_.count(m.name)) elegidas.push_back(m.name);
    comparacion_ = kvapp::comparar(proyecto_, elegidas, nombreControl_, soluciones_);
    // A control left out (unticked, or without a solve) gives way to the first mixture compared:
    // the selector shows the basis actually used.
    if (!comparacion_->nombres.empty()) {
        nombreControl_ = comparacion_->nombres[comparacion_->control];
        control_->setCurrentIndex(control_->findText(nombre(nombreControl_)));
    }
    dibujar();
}

// The check list and the control from the project: names as they now are, choices kept by name.
void PanelComparacion::llenarLista() {
    llenando_ = true;
    lista_->clear();
    control_->clear();
    for (const kv::Mixture& m : proyecto_.mixtures) {
        auto* item = new QListWidgetItem(nombre(m.name), lista_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(noElegidas_.count(m.name) ? Qt::Unchecked : Qt::Checked);
        control_->addItem(nombre(m.name));
    }
    const int i = control_->findText(nombre(nombreControl_));
    control_->setCurrentIndex(i >= 0 ? i : 0);
    nombreControl_ = control_->currentText().toStdString();
    llenando_ = false;
}

void PanelComparacion::leerEleccion() {
    noElegidas_.clear();
    for (int i = 0; i < lista_->count(); ++i)
        if (lista_->item(i)->checkState() != Qt::Checked) noElegidas_.insert(lista_->item(i)->text().toStdString());
    nombreControl_ = control_->currentText().toStdString();
    actualizar();
}

void PanelComparacion::escribirTextos() {
    etiquetaMezclas_->setText(tr("Mezclas"));
    etiquetaControl_->setText(tr("Control"));
    botonCopiar_->setText(tr("Copiar tabla"));
    aviso_->clear();
}

void PanelComparacion::dibujar() {
    nota_->setText(textoNota());
    dibujarCurvas();
    dibujarFactores();
    llenarTabla();
}

// What is compared and on what basis, the mixtures left out and why, or what is missing.
QString PanelComparacion::textoNota() const {
    const kvapp::Comparacion& c = *comparacion_;
    QStringList partes;
    if (c.nombres.size() < 2) {
        partes << tr("Elija al menos dos mezclas con datos que se puedan resolver: la comparación necesita dos "
                     "mezclas resueltas (hay %1).")
                      .arg(c.nombres.size());
    } else {
        partes << tr("Curvas maestras a la temperatura de referencia del control, %1 %2; módulos en %3.")
                      .arg(kvapp::numeroCorto(c.tref), unidadT(c.unidades), kvapp::unidadModulo(c.unidades));
        if (std::any_of(c.unidadesPropias.begin(), c.unidadesPropias.end(),
                        [&](kv::Units u) { return u != c.unidades; }))
            partes << tr("Las mezclas en otras unidades se convierten a las del control.");
    }
    for (const auto& [n, fallo] : c.fallidas) {
        QString motivo;
        try {
            if (fallo) std::rethrow_exception(fallo);
        } catch (const std::exception& e) {
            motivo = errores::textoFallo(e, idioma_);
        }
        partes << tr("Sin resultado: %1 (%2)").arg(nombre(n), motivo);
    }
    return partes.join(QLatin1Char('\n'));
}

// One line per mixture compared (its colour the same on both plots: the same order), or an
// empty plot when there are fewer than two.
void PanelComparacion::dibujarLineas(Figure* f, const std::vector<double>& x,
                                     const std::vector<std::vector<double>>& y, const QString& ejeX,
                                     const QString& ejeY, bool logaritmica) {
    const kvapp::Comparacion& c = *comparacion_;
    f->clear();
    if (c.nombres.size() >= 2) {
        for (std::size_t i = 0; i < c.nombres.size(); ++i) f->plotLine(vec(x), vec(y[i]), nombre(c.nombres[i]));
        f->setLogX(logaritmica);
        f->setLogY(logaritmica);
        f->setLabels(ejeX, ejeY, kTamanoEtiquetas);
        f->showLegend();
        f->setGrid(0.5, 0.2);
    }
    f->redraw();
}

void PanelComparacion::dibujarCurvas() {
    const kvapp::Comparacion& c = *comparacion_;
    dibujarLineas(figuraCurvas_, c.frecuencias, c.curvas, textos::kEjeFrecuencia.en(idioma_),
                  (c.unidades == kv::Units::SI ? textos::kEjeModuloMPa : textos::kEjeModuloPsi).en(idioma_), true);
}

void PanelComparacion::dibujarFactores() {
    const kvapp::Comparacion& c = *comparacion_;
    dibujarLineas(figuraFactores_, c.temperaturas, c.logAT, tr("Temperatura (%1)").arg(unidadT(c.unidades)),
                  tr("log a(T)"), false);
}

// One row per design temperature and frequency; per mixture a block of its |E*| and its
// ratio to the control.
void PanelComparacion::llenarTabla() {
    const kvapp::Comparacion& c = *comparacion_;
    const QString unidad = kvapp::unidadModulo(c.unidades);
    tituloTabla_->setText(tr("|E*| a las temperaturas y frecuencias de diseño (%1) y razón al control").arg(unidad));
    tabla_->clear();
    const bool hay = c.nombres.size() >= 2;
    botonCopiar_->setEnabled(hay);
    if (!hay) {
        tabla_->setRowCount(0);
        tabla_->setColumnCount(0);
        return;
    }
    QStringList cabeceras{tr("T (%1)").arg(unidadT(c.unidades)), tr("f (Hz)")};
    for (const std::string& n : c.nombres)
        cabeceras << tr("%1\n|E*| (%2)").arg(nombre(n), unidad)
                  << tr("%1\n/ %2").arg(nombre(n), nombre(c.nombres[c.control]));
    tabla_->setColumnCount(cabeceras.size());
    tabla_->setHorizontalHeaderLabels(cabeceras);
    const std::size_t nf = c.frecuenciasDiseno.size();
    const int decimales = c.unidades == kv::Units::SI ? kDecimalesMPa : kDecimalesPsi;
    tabla_->setRowCount(int(c.temperaturasDiseno.size() * nf));
    const auto celda = [this](int r, int k, const QString& texto) {
        auto* item = new QTableWidgetItem(texto);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tabla_->setItem(r, k, item);
    };
    for (std::size_t t = 0; t < c.temperaturasDiseno.size(); ++t)
        for (std::size_t j = 0; j < nf; ++j) {
            const int r = int(t * nf + j);
            celda(r, 0, kvapp::numeroCorto(c.temperaturasDiseno[t]));
            celda(r, 1, kvapp::numeroCorto(c.frecuenciasDiseno[j]));
            for (std::size_t i = 0; i < c.nombres.size(); ++i) {
                celda(r, int(2 + 2 * i), QString::fromStdString(kv::formatFixed(c.modulos[i][t][j], decimales)));
                celda(r, int(3 + 2 * i), QString::fromStdString(kv::formatFixed(c.razon(i, t, j), kDecimalesRazon)));
            }
        }
    tabla_->resizeColumnsToContents();
}
