// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelVisco.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "Figure.h"
#include "NavToolbar.h"
#include "paneles.h"
#include "prony_export.h"
#include "texts.h"

namespace {

namespace tv = textos::visco;

constexpr int kTamanoEtiquetas = 10;     // pt
constexpr double kTamanoPunto = 5.0;     // pt
constexpr double kTamanoFuera = 8.0;     // pt, drawn over the point it marks
constexpr double kAnchoSerie = 360.0;    // px, the table column's preferred width
constexpr double kHolguraLeyenda = 0.6;  // headroom of the phase plot, as a share of its span
// px: the relaxation modulus title, centred beside the plot, needs about this much height at
// its smallest size; a shorter tab scrolls.
constexpr int kAltoMinimoGrafico = 175;

QVector<double> vec(const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); }

}  // namespace

PanelVisco::PanelVisco(QWidget* parent) : QWidget(parent) {
    auto* contenido = new QWidget(this);
    auto* fila = new QHBoxLayout(contenido);
    fila->addWidget(crearColumnaGraficos(), 3);
    fila->addWidget(crearColumnaSerie(), 2);
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(kvapp::desplazable(contenido, this));
    connect(botonCsv_, &QPushButton::clicked, this, &PanelVisco::exportarCsv);
    connect(botonCopiarAbaqus_, &QPushButton::clicked, this, &PanelVisco::copiarAbaqus);
    connect(botonGuardarAbaqus_, &QPushButton::clicked, this, &PanelVisco::guardarAbaqus);
    connect(botonCopiarAnsys_, &QPushButton::clicked, this, &PanelVisco::copiarAnsys);
    connect(botonGuardarAnsys_, &QPushButton::clicked, this, &PanelVisco::guardarAnsys);
}

QWidget* PanelVisco::crearColumnaGraficos() {
    auto* columna = new QWidget(this);
    auto* v = new QVBoxLayout(columna);
    v->setContentsMargins(0, 0, 0, 0);
    tituloFase_ = kvapp::tituloSeccion(columna);
    tituloFase_->setObjectName(QStringLiteral("visco_tituloFase"));
    figuraFase_ = new Figure(columna);
    figuraFase_->setObjectName(QStringLiteral("visco_figuraFase"));
    barraFase_ = new NavToolbar(figuraFase_, columna);
    notaFase_ = new QLabel(columna);
    notaFase_->setObjectName(QStringLiteral("visco_notaFase"));
    notaFase_->setWordWrap(true);
    figuraRelajacion_ = new Figure(columna);
    figuraRelajacion_->setObjectName(QStringLiteral("visco_figuraRelajacion"));
    for (Figure* f : {figuraFase_, figuraRelajacion_}) f->setMinimumHeight(kAltoMinimoGrafico);
    barraRelajacion_ = new NavToolbar(figuraRelajacion_, columna);
    v->addWidget(tituloFase_);
    v->addWidget(figuraFase_, 1);
    v->addWidget(barraFase_);
    v->addWidget(notaFase_);
    v->addWidget(figuraRelajacion_, 1);
    v->addWidget(barraRelajacion_);
    return columna;
}

QWidget* PanelVisco::crearColumnaSerie() {
    auto* columna = new QWidget(this);
    auto* v = new QVBoxLayout(columna);
    v->setContentsMargins(0, 0, 0, 0);
    tituloProny_ = kvapp::tituloSeccion(columna);
    tituloProny_->setObjectName(QStringLiteral("visco_tituloProny"));
    tabla_ = new QTableWidget(0, 3, columna);
    tabla_->setObjectName(QStringLiteral("visco_tabla"));
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tabla_->verticalHeader()->setVisible(false);
    tabla_->setMinimumWidth(static_cast<int>(kAnchoSerie * 0.75));
    resumen_ = new QLabel(columna);
    resumen_->setObjectName(QStringLiteral("visco_resumen"));
    resumen_->setWordWrap(true);
    resumen_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(tituloProny_);
    v->addWidget(tabla_, 1);
    v->addWidget(resumen_);
    auto boton = [columna](QPushButton*& b, const char* nombre) {
        b = new QPushButton(columna);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    v->addWidget(boton(botonCsv_, "visco_csv"));
    auto* abaqus = new QHBoxLayout;
    abaqus->addWidget(boton(botonCopiarAbaqus_, "visco_copiarAbaqus"));
    abaqus->addWidget(boton(botonGuardarAbaqus_, "visco_guardarAbaqus"));
    v->addLayout(abaqus);
    auto* ansys = new QHBoxLayout;
    ansys->addWidget(boton(botonCopiarAnsys_, "visco_copiarAnsys"));
    ansys->addWidget(boton(botonGuardarAnsys_, "visco_guardarAnsys"));
    v->addLayout(ansys);
    aviso_ = new QLabel(columna);
    aviso_->setObjectName(QStringLiteral("visco_aviso"));
    aviso_->setWordWrap(true);
    v->addWidget(aviso_);
    return columna;
}

void PanelVisco::escribirTextos(const QString& idioma) {
    tituloFase_->setText(tv::kTituloFase.en(idioma));
    tituloProny_->setText(tv::kTituloProny.en(idioma));
    botonCsv_->setText(tv::kBotonCsv.en(idioma));
    botonCopiarAbaqus_->setText(tv::kBotonCopiarAbaqus.en(idioma));
    botonGuardarAbaqus_->setText(tv::kBotonGuardarAbaqus.en(idioma));
    botonCopiarAnsys_->setText(tv::kBotonCopiarAnsys.en(idioma));
    botonGuardarAnsys_->setText(tv::kBotonGuardarAnsys.en(idioma));
    aviso_->clear();
}

void PanelVisco::vaciar(const QString& idioma) {
    escribirTextos(idioma);
    figuraFase_->clear();
    figuraFase_->redraw();
    figuraRelajacion_->clear();
    figuraRelajacion_->redraw();
    tabla_->setRowCount(0);
    tabla_->setHorizontalHeaderLabels(
        {tv::kColumnaTau.en(idioma), tv::kColumnaE.en(idioma).arg(QString()), tv::kColumnaG.en(idioma)});
    notaFase_->setText(tv::kVacio.en(idioma));
    resumen_->clear();
    for (QPushButton* b :
         {botonCsv_, botonCopiarAbaqus_, botonGuardarAbaqus_, botonCopiarAnsys_, botonGuardarAnsys_})
        b->setEnabled(false);
}

void PanelVisco::mostrar(const Contenido& c, const QString& idioma) {
    vaciar(idioma);
    dibujarFase(c.fase, idioma);
    if (c.fase.wr.empty())
        notaFase_->setText(tv::kSinFases.en(idioma));
    else
        notaFase_->setText(tv::kNotaFase.en(idioma)
                               .arg(QString::number(c.fase.rms, 'f', 2))
                               .arg(c.fase.flaggedCount)
                               .arg(c.fase.wr.size())
                               .arg(kvapp::numeroCorto(c.fase.threshold)));
    if (!c.prony) {
        resumen_->setText(tv::kSinProny.en(idioma));
        return;
    }
    llenarTabla(*c.prony, c.unidades, idioma);
    dibujarRelajacion(*c.prony, c.unidades, idioma);
    for (QPushButton* b :
         {botonCsv_, botonCopiarAbaqus_, botonGuardarAbaqus_, botonCopiarAnsys_, botonGuardarAnsys_})
        b->setEnabled(true);
}

void PanelVisco::avisar(const QString& texto) { aviso_->setText(texto); }

void PanelVisco::dibujarFase(const kv::PhaseCheck& fase, const QString& idioma) {
    Figure* f = figuraFase_;
    f->setAxesFractions(0.97, 0.2, 0.12);
    f->plotLine(vec(fase.curveWr), vec(fase.curveDelta), tv::kPredicho.en(idioma), QColor(31, 119, 180));
    if (!fase.wr.empty())
        f->plotMarkers(vec(fase.wr), vec(fase.measured), Qt::darkGray, kTamanoPunto, tv::kMedido.en(idioma));
    QVector<double> xf, yf;
    for (std::size_t i = 0; i < fase.wr.size(); ++i)
        if (fase.flagged[i]) xf << fase.wr[i], yf << fase.measured[i];
    if (!xf.isEmpty())
        f->plotMarkers(xf, yf, Qt::red, kTamanoFuera,
                       tv::kFuera.en(idioma).arg(kvapp::numeroCorto(fase.threshold)));
    f->setLogX(true);
    // From 0° (or the lowest angle) with room above the highest for the legend, which would
    // otherwise sit on the points near the peak.
    double alto = 0.0, bajo = 0.0;
    for (const auto* v : {&fase.curveDelta, &fase.measured})
        for (double d : *v)
            if (std::isfinite(d)) alto = std::max(alto, d), bajo = std::min(bajo, d);
    f->yAxis->setRange(bajo, alto + kHolguraLeyenda * (alto - bajo) + 1.0);
    f->setLabels(textos::kEjeFrecuencia.en(idioma), tv::kEjeFase.en(idioma), kTamanoEtiquetas);
    f->setGrid(0.5, 0.2);
    f->showLegend();
    f->redraw();
}

void PanelVisco::dibujarRelajacion(const kv::PronySeries& p, kv::Units unidades, const QString& idioma) {
    Figure* f = figuraRelajacion_;
    f->setAxesFractions(0.97, 0.2, 0.12);
    f->plotLine(vec(p.t), vec(p.Et), tv::kRelajacion.en(idioma), QColor(214, 39, 40));
    f->setLogX(true);
    f->setLogY(true);
    f->setLabels(tv::kEjeTiempo.en(idioma), tv::kEjeRelajacion.en(idioma).arg(kvapp::unidadModulo(unidades)),
                 kTamanoEtiquetas);
    f->setGrid(0.5, 0.2);
    f->showLegend();
    f->redraw();
}

void PanelVisco::llenarTabla(const kv::PronySeries& p, kv::Units unidades, const QString& idioma) {
    tabla_->setHorizontalHeaderLabels({tv::kColumnaTau.en(idioma),
                                       tv::kColumnaE.en(idioma).arg(kvapp::unidadModulo(unidades)),
                                       tv::kColumnaG.en(idioma)});
    tabla_->setRowCount(static_cast<int>(p.terms.size()));
    for (int i = 0; i < tabla_->rowCount(); ++i) {
        const kv::PronyTerm& t = p.terms[static_cast<std::size_t>(i)];
        const double valores[3] = {t.tau, t.E, t.g};
        for (int k = 0; k < 3; ++k) {
            auto* celda = new QTableWidgetItem(kvapp::numeroCorto(valores[k]));
            celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tabla_->setItem(i, k, celda);
        }
    }
    resumen_->setText(
        tv::kResumen.en(idioma)
            .arg(kvapp::numeroCorto(p.E0), kvapp::numeroCorto(p.Einf), kvapp::unidadModulo(unidades))
            .arg(QString::number(100.0 * p.maxRelDiff, 'f', 1)));
}
