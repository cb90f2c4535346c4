// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelVisco.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "Figure.h"
#include "numbers.h"
#include "NavToolbar.h"
#include "paneles.h"
#include "design.h"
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
// its smallest size; a tab too short for the three shows them one at a time.
constexpr int kAltoMinimoGrafico = 195;

QVector<double> vec(const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); }

}  // namespace

PanelVisco::PanelVisco(QWidget* parent) : QWidget(parent) {
    auto* contenido = new QWidget(this);
    auto* fila = new QHBoxLayout(contenido);
    fila->setContentsMargins(6, 6, 6, 6);  // as the form's tabs: height for the plots
    fila->addWidget(crearColumnaGraficos(), 3);
    fila->addWidget(crearColumnaSerie(), 2);
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(contenido);
    connect(botonCsv_, &QPushButton::clicked, this, &PanelVisco::exportarCsv);
    connect(botonCopiarAbaqus_, &QPushButton::clicked, this, &PanelVisco::copiarAbaqus);
    connect(botonGuardarAbaqus_, &QPushButton::clicked, this, &PanelVisco::guardarAbaqus);
    connect(botonCopiarAnsys_, &QPushButton::clicked, this, &PanelVisco::copiarAnsys);
    connect(botonGuardarAnsys_, &QPushButton::clicked, this, &PanelVisco::guardarAnsys);
    connect(botonCopiarLsdyna_, &QPushButton::clicked, this, &PanelVisco::copiarLsdyna);
    connect(botonGuardarLsdyna_, &QPushButton::clicked, this, &PanelVisco::guardarLsdyna);
    connect(terminos_, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int n) {
        errorMax_->setEnabled(n == 0);  // a count given leaves nothing to search
        emit opcionesCambiadas();
    });
    connect(errorMax_, &QLineEdit::editingFinished, this, &PanelVisco::opcionesCambiadas);
    connect(poisson_, &QLineEdit::editingFinished, this, &PanelVisco::opcionesCambiadas);
    connect(componentes_, &QCheckBox::toggled, this, &PanelVisco::opcionesCambiadas);
}

namespace {

// The three plots one under the other where the tab is tall enough for all their axis titles;
// on a shorter tab (a laptop, 1920x1080 at 200 %) one at a time, each behind a tab of its own,
// at a size that keeps its titles and tick labels apart.
class Graficos final : public QWidget {
public:
    explicit Graficos(QWidget* padre) : QWidget(padre) {
        pila_ = new QStackedLayout(this);
        columna_ = new QWidget(this);
        auto* v = new QVBoxLayout(columna_);
        v->setContentsMargins(0, 0, 0, 0);
        pestanas_ = new QTabWidget(this);
        pestanas_->setObjectName(QStringLiteral("visco_pestanasGraficos"));
        pestanas_->setDocumentMode(true);
        pila_->addWidget(columna_);
        pila_->addWidget(pestanas_);
    }
    void anadir(QWidget* grupo) {
        grupos_.append(grupo);
        columna_->layout()->addWidget(grupo);
    }
    void nombrar(const QStringList& nombres) {
        nombres_ = nombres;
        for (int i = 0; i < pestanas_->count(); ++i) pestanas_->setTabText(i, nombres_.value(i));
    }
    QSize minimumSizeHint() const override {
        QSize s;
        for (QWidget* g : grupos_) s = s.expandedTo(g->minimumSizeHint());
        return s + QSize(0, pestanas_->tabBar()->sizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        // Decided on the height alone, which the row of the tab gives: no back and forth.
        const int espacio = columna_->layout()->spacing();
        int juntos = -espacio;
        for (QWidget* g : grupos_) juntos += g->minimumSizeHint().height() + espacio;
        const bool corto = height() < juntos;
        if (corto == (pila_->currentWidget() == pestanas_)) return;
        for (int i = 0; i < grupos_.size(); ++i) {
            if (corto) {
                pestanas_->addTab(grupos_[i], nombres_.value(i));
            } else {
                columna_->layout()->addWidget(grupos_[i]);
                grupos_[i]->show();  // the tabs hid all but the current one
            }
        }
        pila_->setCurrentWidget(corto ? static_cast<QWidget*>(pestanas_) : columna_);
    }

private:
    QStackedLayout* pila_;
    QWidget* columna_;
    QTabWidget* pestanas_;
    QList<QWidget*> grupos_;
    QStringList nombres_;
};

}  // namespace

QWidget* PanelVisco::crearColumnaGraficos() {
    auto* columna = new Graficos(this);
    graficos_ = columna;
    const auto grupo = [columna](std::initializer_list<QWidget*> piezas) {
        auto* g = new QWidget(columna);
        auto* v = new QVBoxLayout(g);
        v->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : piezas) v->addWidget(w, qobject_cast<Figure*>(w) ? 1 : 0);
        columna->anadir(g);
    };
    tituloFase_ = kvapp::tituloSeccion(columna);
    tituloFase_->setObjectName(QStringLiteral("visco_tituloFase"));
    tituloFase_->setWordWrap(true);  // the plots' column may be narrow beside the series
    figuraFase_ = new Figure(columna);
    figuraFase_->setObjectName(QStringLiteral("visco_figuraFase"));
    barraFase_ = new NavToolbar(figuraFase_, columna);
    notaFase_ = new QLabel(columna);
    notaFase_->setObjectName(QStringLiteral("visco_notaFase"));
    notaFase_->setWordWrap(true);
    figuraRelajacion_ = new Figure(columna);
    figuraRelajacion_->setObjectName(QStringLiteral("visco_figuraRelajacion"));
    barraRelajacion_ = new NavToolbar(figuraRelajacion_, columna);
    figuraFluencia_ = new Figure(columna);
    figuraFluencia_->setObjectName(QStringLiteral("visco_figuraFluencia"));
    for (Figure* f : {figuraFase_, figuraRelajacion_, figuraFluencia_}) f->setMinimumHeight(kAltoMinimoGrafico);
    barraFluencia_ = new NavToolbar(figuraFluencia_, columna);
    grupo({tituloFase_, figuraFase_, barraFase_, notaFase_});
    grupo({figuraRelajacion_, barraRelajacion_});
    grupo({figuraFluencia_, barraFluencia_});
    return columna;
}

QWidget* PanelVisco::crearColumnaSerie() {
    // The series and its summary, then its options and exports: side by side on a short tab.
    auto* columna = new QWidget(this);
    auto* flujo = new kvapp::Columnas(columna);
    flujo->setContentsMargins(0, 0, 0, 0);
    auto* serie = new QWidget(columna);
    auto* s = new QVBoxLayout(serie);
    s->setContentsMargins(0, 0, 0, 0);
    auto* salidas = new QWidget(columna);
    auto* v = new QVBoxLayout(salidas);
    v->setContentsMargins(0, 0, 0, 0);
    flujo->addWidget(serie);
    flujo->addWidget(salidas);
    tituloProny_ = kvapp::tituloSeccion(columna);
    tituloProny_->setObjectName(QStringLiteral("visco_tituloProny"));
    tituloProny_->setWordWrap(true);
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
    s->addWidget(tituloProny_);
    s->addWidget(tabla_, 1);
    s->addWidget(resumen_);
    v->addLayout(crearOpciones(columna));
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
    auto* lsdyna = new QHBoxLayout;
    lsdyna->addWidget(boton(botonCopiarLsdyna_, "visco_copiarLsdyna"));
    lsdyna->addWidget(boton(botonGuardarLsdyna_, "visco_guardarLsdyna"));
    v->addLayout(lsdyna);
    aviso_ = new QLabel(columna);
    aviso_->setObjectName(QStringLiteral("visco_aviso"));
    aviso_->setWordWrap(true);
    v->addWidget(aviso_);
    v->addStretch(1);
    return columna;
}

QLayout* PanelVisco::crearOpciones(QWidget* columna) {
    auto* form = new QFormLayout;
    terminos_ = new QSpinBox(columna);
    terminos_->setObjectName(QStringLiteral("visco_terminos"));
    terminos_->setRange(0, kv::kMaxPronyTerms);
    errorMax_ = new QLineEdit(columna);
    errorMax_->setObjectName(QStringLiteral("visco_errorMax"));
    poisson_ = new QLineEdit(columna);
    poisson_->setObjectName(QStringLiteral("visco_poisson"));
    componentes_ = new QCheckBox(columna);
    componentes_->setObjectName(QStringLiteral("visco_componentes"));
    etiquetaTerminos_ = new QLabel(columna);
    etiquetaErrorMax_ = new QLabel(columna);
    etiquetaPoisson_ = new QLabel(columna);
    form->addRow(etiquetaTerminos_, terminos_);
    form->addRow(etiquetaErrorMax_, errorMax_);
    form->addRow(etiquetaPoisson_, poisson_);
    form->addRow(componentes_);
    return form;
}

namespace {

// A number typed in a field, with a decimal point or comma; nullopt when it is not one.
std::optional<double> numeroCampo(const QLineEdit* campo) {
    return kv::readTypedNumber(campo->text().trimmed().toStdString()).value;
}

}  // namespace

PanelVisco::Opciones PanelVisco::opciones() const {
    Opciones o;
    o.serie.terms = terminos_->value();
    o.serie.fitComponents = componentes_->isChecked();
    const QString error = errorMax_->text().trimmed(), nu = poisson_->text().trimmed();
    if (o.serie.terms == 0 && !error.isEmpty()) {
        const std::optional<double> e = numeroCampo(errorMax_);
        if (e && *e > 0.0 && std::isfinite(*e))
            o.serie.maxError = *e / 100.0;  // typed in %
        else
            o.error = tr("Error máximo: «%1» no es un porcentaje mayor que 0.").arg(error);
    }
    if (!nu.isEmpty()) {
        const std::optional<double> v = numeroCampo(poisson_);
        if (v && kv::validPoisson(*v))
            o.poisson = *v;
        else if (o.error.isEmpty())
            o.error = tr("Coeficiente de Poisson: «%1» no está entre −1 y 0,5 (ambos excluidos).").arg(nu);
    }
    if (!o.error.isEmpty()) o.serie = {};
    return o;
}

void PanelVisco::escribirTextos(const QString& idioma) {
    tituloFase_->setText(tv::kTituloFase.en(idioma));
    tituloProny_->setText(tv::kTituloProny.en(idioma));
    botonCsv_->setText(tv::kBotonCsv.en(idioma));
    botonCopiarAbaqus_->setText(tv::kBotonCopiarAbaqus.en(idioma));
    botonGuardarAbaqus_->setText(tv::kBotonGuardarAbaqus.en(idioma));
    botonCopiarAnsys_->setText(tv::kBotonCopiarAnsys.en(idioma));
    botonGuardarAnsys_->setText(tv::kBotonGuardarAnsys.en(idioma));
    botonCopiarLsdyna_->setText(tr("Copiar tarjeta LS-DYNA"));
    botonGuardarLsdyna_->setText(tr("Guardar tarjeta LS-DYNA"));
    etiquetaTerminos_->setText(tr("Términos de la serie"));
    terminos_->setSpecialValueText(tr("uno por década"));
    etiquetaErrorMax_->setText(tr("Error máximo de |E*| (%)"));
    errorMax_->setPlaceholderText(tr("sin límite"));
    etiquetaPoisson_->setText(tr("Coeficiente de Poisson ν"));
    poisson_->setPlaceholderText(tr("sin ν: solo E"));
    poisson_->setToolTip(tr("Constante en el tiempo: da G y K para ANSYS y LS-DYNA y *Elastic para Abaqus."));
    componentes_->setText(tr("Ajustar E′ y E″ juntos"));
    static_cast<Graficos*>(graficos_)->nombrar(
        {tr("Fase"), tr("Relajación"), tr("Fluencia")});
    aviso_->clear();
}

void PanelVisco::vaciar(const QString& idioma) {
    escribirTextos(idioma);
    figuraFase_->clear();
    figuraFase_->redraw();
    figuraRelajacion_->clear();
    figuraRelajacion_->redraw();
    figuraFluencia_->clear();
    figuraFluencia_->redraw();
    tabla_->setRowCount(0);
    tabla_->setHorizontalHeaderLabels(
        {tv::kColumnaTau.en(idioma), tv::kColumnaE.en(idioma).arg(QString()), tv::kColumnaG.en(idioma)});
    notaFase_->setText(tv::kVacio.en(idioma));
    resumen_->clear();
    for (QPushButton* b : {botonCsv_, botonCopiarAbaqus_, botonGuardarAbaqus_, botonCopiarAnsys_,
                           botonGuardarAnsys_, botonCopiarLsdyna_, botonGuardarLsdyna_})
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
    if (c.fluencia) dibujarFluencia(*c.fluencia, c.unidades, idioma);
    for (QPushButton* b :
         {botonCsv_, botonCopiarAbaqus_, botonGuardarAbaqus_, botonCopiarAnsys_, botonGuardarAnsys_})
        b->setEnabled(true);
    // LS-DYNA takes shear and bulk moduli, and five terms besides the long-term ones.
    const bool cabe = c.prony->terms.size() < kv::kLsDynaMaxCards;
    botonCopiarLsdyna_->setEnabled(c.conPoisson && cabe);
    botonGuardarLsdyna_->setEnabled(c.conPoisson && cabe);
    const QString porque = !c.conPoisson ? tr("Dé el coeficiente de Poisson ν: LS-DYNA toma G y K.")
                           : !cabe       ? tr("LS-DYNA toma hasta %1 términos: elija menos.").arg(kv::kLsDynaMaxCards - 1)
                                         : QString();
    botonCopiarLsdyna_->setToolTip(porque);
    botonGuardarLsdyna_->setToolTip(porque);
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

void PanelVisco::dibujarFluencia(const kv::CreepCompliance& d, kv::Units unidades, const QString& idioma) {
    Figure* f = figuraFluencia_;
    f->setAxesFractions(0.97, 0.2, 0.12);
    f->plotLine(vec(d.t), vec(d.Dt), tr("D(t), de la serie de Prony"), QColor(44, 160, 44));
    f->setLogX(true);
    f->setLogY(true);
    f->setLabels(tv::kEjeTiempo.en(idioma), tr("Fluencia D(t) (1/%1)").arg(kvapp::unidadModulo(unidades)),
                 kTamanoEtiquetas);
    f->setGrid(0.5, 0.2);
    f->showLegend();
    f->redraw();
}

QString PanelVisco::notaSerie(const kv::PronySeries& p) const {
    QString nota = tr("%1 términos. Mayor diferencia de E′: %2 %; de E″: %3 %.")
                       .arg(p.terms.size())
                       .arg(QString::number(100.0 * p.maxRelStorage, 'f', 1))
                       .arg(QString::number(100.0 * p.maxRelLoss, 'f', 1));
    if (p.fitComponents) nota += QLatin1Char(' ') + tr("E′ y E″ ajustados juntos.");
    if (p.targetError > 0.0) {
        const QString objetivo = QString::number(100.0 * p.targetError, 'g', 4);
        nota += QLatin1Char(' ') + (p.targetReached ? tr("Por debajo del %1 % pedido.").arg(objetivo)
                                                    : tr("Ningún número de términos queda por debajo del %1 %: "
                                                         "se muestra la serie más próxima.")
                                                          .arg(objetivo));
    }
    return nota;
}

void PanelVisco::llenarTabla(const kv::PronySeries& p, kv::Units unidades, const QString& idioma) {
    tabla_->setHorizontalHeaderLabels({tv::kColumnaTau.en(idioma),
                                       tv::kColumnaE.en(idioma).arg(kvapp::unidadModulo(unidades)),
                                       tv::kColumnaG.en(idioma)});
    // The engine's rows: number, τi, Ei, gi; the row headers number the terms.
    const kv::TableRows terminos = kv::pronyRows(p);
    tabla_->setRowCount(static_cast<int>(terminos.size()) - 1);
    for (int i = 0; i < tabla_->rowCount(); ++i) {
        const std::vector<kv::TableCell>& t = terminos[static_cast<std::size_t>(i) + 1];
        for (int k = 0; k < 3; ++k) {
            auto* celda = new QTableWidgetItem(kvapp::numeroCorto(t[static_cast<std::size_t>(k) + 1].value));
            celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tabla_->setItem(i, k, celda);
        }
    }
    resumen_->setText(
        tv::kResumen.en(idioma)
            .arg(kvapp::numeroCorto(p.E0), kvapp::numeroCorto(p.Einf), kvapp::unidadModulo(unidades))
            .arg(QString::number(100.0 * p.maxRelDiff, 'f', 1)) +
        QLatin1Char('\n') + notaSerie(p));
}
