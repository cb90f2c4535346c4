// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelDiseno.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Figure.h"
#include "NavToolbar.h"
#include "copiaTabla.h"
#include "modelos.h"
#include "paneles.h"
#include "numbers.h"
#include "prony_export.h"
#include "texts.h"

namespace {

namespace td = textos::diseno;

constexpr int kTamanoEtiquetas = 10;     // pt
constexpr int kAltoMinimoFigura = 250;   // px: the log a(T) axis title whole beside the plot
constexpr double kTamanoEnsayada = 5.0;  // pt
constexpr double kTamanoDiseno = 10.0;   // pt, a diamond looks smaller than a circle of its size
constexpr int kDecimalesLogA = 3;
constexpr int kDecimalesFase = 1;  // degrees: the slope estimate is good to about a degree
// |E*| to the psi (a few thousand to a few million) or to a tenth of a MPa.
constexpr int kDecimalesPsi = 0;
constexpr int kDecimalesMPa = 1;
const QColor kColorEnsayada(31, 119, 180);
const QColor kColorDiseno(214, 39, 40);
// Design cells read off the fit beyond the data: a light amber, as the workbook's fill.
const QColor kColorExtrapolado(255, 240, 200);

QLabel* titulo(QWidget* padre, const char* nombre) {
    QLabel* l = kvapp::tituloSeccion(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QString unidadTemperatura(kv::Units u) {
    return u == kv::Units::SI ? QStringLiteral("°C") : QStringLiteral("°F");
}

// A read-only table whose Ctrl+C copies the whole selection as the data table does, ready to
// paste into a spreadsheet (the stock view copies only the current cell); with decimal commas
// while the panel's setting says so.
class TablaCopiable final : public QTableWidget {
public:
    TablaCopiable(int columnas, const bool* comaDecimal, QWidget* padre)
        : QTableWidget(0, columnas, padre), comaDecimal_(comaDecimal) {}

    // The height that shows every row (0: the view's own), asked for where the tab has room.
    void altoPreferido(int alto) {
        altoPreferido_ = alto;
        updateGeometry();
    }
    QSize sizeHint() const override {
        const QSize s = QTableWidget::sizeHint();
        return altoPreferido_ > 0 ? QSize(s.width(), altoPreferido_) : s;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::Copy)) return QTableWidget::keyPressEvent(event);
        if (const std::optional<QString> texto = kvapp::textoSeleccion(this, *comaDecimal_))
            QGuiApplication::clipboard()->setText(*texto);
        event->accept();
    }

private:
    const bool* comaDecimal_;  // the panel's setting, which outlives its tables
    int altoPreferido_ = 0;    // px
};

QTableWidget* tabla(QWidget* padre, const char* nombre, int columnas, const bool* comaDecimal) {
    auto* t = new TablaCopiable(columnas, comaDecimal, padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->setWordWrap(false);
    return t;
}

void celda(QTableWidget* t, int fila, int columna, const QString& texto) {
    auto* c = new QTableWidgetItem(texto);
    c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(fila, columna, c);
}

// The columns share the table's width (stretch) but never get narrower than their header or
// widest cell, so no header is cut ("IC 95 % superior").
void anchoJusto(QTableWidget* t) {
    int ancho = 2 * t->frameWidth();
    const QFontMetrics fm(t->font());
    constexpr int kRellenoCelda = 12;  // px, the cell's margins on both sides
    int mayor = 0;
    for (int c = 0; c < t->columnCount(); ++c) {
        int columna = t->horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < t->rowCount(); ++r)
            if (const QTableWidgetItem* i = t->item(r, c))
                columna = std::max(columna, fm.horizontalAdvance(i->text()) + kRellenoCelda);
        mayor = std::max(mayor, columna);
    }
    ancho += mayor * t->columnCount();  // stretch gives every column the same width
    if (t->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) ancho += t->verticalScrollBar()->sizeHint().width();
    t->setMinimumWidth(ancho);
}

// A short table asks for the height that shows all its rows, and takes no more; on a short
// screen (1920x1080 at 200 %) it gives way down to its first rows and scrolls them itself.
// (Rows keep their default height: measured before the tab is first shown, the columns are
// still narrow and wrapped texts would make them tall.)
constexpr int kFilasMinimas = 3;
void alturaJusta(QTableWidget* t) {
    const int marco = t->horizontalHeader()->sizeHint().height() + 2 * t->frameWidth();
    int alto = marco, minimo = marco;
    for (int r = 0; r < t->rowCount(); ++r) {
        alto += t->rowHeight(r);
        if (r < kFilasMinimas) minimo += t->rowHeight(r);
    }
    t->setMinimumHeight(minimo);
    t->setMaximumHeight(alto);
    static_cast<TablaCopiable*>(t)->altoPreferido(alto);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    anchoJusto(t);
}

// How a fitted parameter is named in the table, as the Solution tab captions it: its symbol,
// with the unit of its value beside it (δ and max are log10 of the solve's modulus unit, a
// catalogue's "log E00" the log10 of a modulus in that unit, ΔEa in J/mol, C2 in K).
QString nombreParametro(const std::string& clave, const std::string& unidad) {
    const QString s = kvapp::simbolo(clave);
    if (unidad.empty()) return s;
    if (unidad.rfind("log10 ", 0) == 0) {
        const QString modulo = QString::fromStdString(unidad.substr(6));
        return s.startsWith(QLatin1String("log ")) ? QStringLiteral("%1 (%2)").arg(s, modulo)
                                                     : QStringLiteral("%1 (log %2)").arg(s, modulo);
    }
    return QStringLiteral("%1 (%2)").arg(s, QString::fromStdString(unidad));
}

}  // namespace

PanelDiseno::PanelDiseno(QWidget* parent) : QWidget(parent) {
    pila_ = new QStackedLayout(this);
    vacio_ = new QLabel(this);
    vacio_->setObjectName(QStringLiteral("diseno_vacio"));
    vacio_->setAlignment(Qt::AlignCenter);
    vacio_->setWordWrap(true);
    pila_->addWidget(vacio_);
}

void PanelDiseno::construir() {
    contenido_ = new QWidget(this);
    auto* fila = new QHBoxLayout(contenido_);
    fila->setContentsMargins(6, 6, 6, 6);  // as the form's tabs: height for the tables
    fila->addWidget(crearColumnaTablas(contenido_), 3);
    fila->addWidget(crearColumnaFactores(contenido_), 2);
    pila_->addWidget(contenido_);
    connect(botonCopiar_, &QPushButton::clicked, this, &PanelDiseno::copiarTabla);
    connect(botonLibro_, &QPushButton::clicked, this, &PanelDiseno::exportarLibro);
    connect(magnitud_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (tabla_) llenarFilas(*tabla_, idioma_);
    });
}

QWidget* PanelDiseno::crearColumnaTablas(QWidget* padre) {
    auto* columna = new QWidget(padre);
    auto* v = new QVBoxLayout(columna);
    v->setContentsMargins(0, 0, 0, 0);
    tituloDiseno_ = titulo(columna, "diseno_tituloTabla");
    tablaDiseno_ = tabla(columna, "diseno_tabla", 1 + int(kv::kDesignFrequencies.size()), &comaDecimal_);
    sinTabla_ = new QLabel(columna);
    sinTabla_->setObjectName(QStringLiteral("diseno_sinTabla"));
    sinTabla_->setWordWrap(true);
    leyenda_ = new QLabel(columna);
    leyenda_->setObjectName(QStringLiteral("diseno_leyendaExtrapolado"));
    leyenda_->setWordWrap(true);
    leyenda_->setTextFormat(Qt::RichText);
    magnitud_ = new QComboBox(columna);
    magnitud_->setObjectName(QStringLiteral("diseno_magnitud"));
    magnitud_->addItems({QString(), QString()});
    botonCopiar_ = new QPushButton(columna);
    botonCopiar_->setObjectName(QStringLiteral("diseno_copiar"));
    botonLibro_ = new QPushButton(columna);
    botonLibro_->setObjectName(QStringLiteral("diseno_libro"));
    aviso_ = new QLabel(columna);
    aviso_->setObjectName(QStringLiteral("diseno_aviso"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(botonCopiar_);
    botones->addWidget(botonLibro_);
    botones->addWidget(aviso_, 1);
    tituloIncertidumbre_ = titulo(columna, "diseno_tituloIncertidumbre");
    tablaIncertidumbre_ = tabla(columna, "diseno_incertidumbre", 5, &comaDecimal_);
    notaIncertidumbre_ = new QLabel(columna);
    notaIncertidumbre_->setObjectName(QStringLiteral("diseno_notaIncertidumbre"));
    notaIncertidumbre_->setWordWrap(true);
    notaIncertidumbre_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(tituloDiseno_, 1);
    cabecera->addWidget(magnitud_);
    v->addLayout(cabecera);
    v->addWidget(tablaDiseno_);
    v->addWidget(leyenda_);
    v->addWidget(sinTabla_);
    v->addLayout(botones);
    v->addSpacing(12);
    v->addWidget(tituloIncertidumbre_);
    v->addWidget(tablaIncertidumbre_);
    v->addWidget(notaIncertidumbre_);
    v->addStretch(1);
    return columna;
}

QWidget* PanelDiseno::crearColumnaFactores(QWidget* padre) {
    auto* columna = new QWidget(padre);
    auto* v = new QVBoxLayout(columna);
    v->setContentsMargins(0, 0, 0, 0);
    tituloFactores_ = titulo(columna, "diseno_tituloFactores");
    figura_ = new Figure(columna);
    figura_->setObjectName(QStringLiteral("diseno_figura"));
    figura_->setMinimumHeight(kAltoMinimoFigura);
    barra_ = new NavToolbar(figura_, columna);
    // The tested temperatures' rows also hold the check against free shifts: seven columns in
    // the narrower half of a small screen, each as wide as its content, the table scrolling
    // sideways where they do not fit.
    tablaFactores_ = tabla(columna, "diseno_factores", 7, &comaDecimal_);
    tablaFactores_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tablaFactores_->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(tituloFactores_);
    v->addWidget(figura_, 3);
    v->addWidget(barra_);
    v->addWidget(tablaFactores_, 2);
    return columna;
}

void PanelDiseno::escribirTextos(const QString& idioma) {
    vacio_->setText(td::kVacio.en(idioma));
    if (!contenido_) return;
    botonCopiar_->setText(td::kCopiarTabla.en(idioma));
    botonLibro_->setText(td::kExportarLibro.en(idioma));
    {
        const QSignalBlocker quieto(magnitud_);
        magnitud_->setItemText(0, td::kMagnitudModulo.en(idioma));
        magnitud_->setItemText(1, td::kMagnitudFase.en(idioma));
    }
    magnitud_->setToolTip(td::kAyudaFase.en(idioma));
    tituloIncertidumbre_->setText(td::kTituloIncertidumbre.en(idioma));
    tituloFactores_->setText(td::kTituloFactores.en(idioma));
    QStringList columnas;
    for (const textos::Par& p : td::kColumnasIncertidumbre) columnas << p.en(idioma);
    tablaIncertidumbre_->setHorizontalHeaderLabels(columnas);
    aviso_->clear();
}

void PanelDiseno::vaciar(const QString& idioma) {
    incertidumbre_ = kv::Uncertainty();
    parametros_.clear();
    tabla_.reset();
    escribirTextos(idioma);
    pila_->setCurrentWidget(vacio_);
}

void PanelDiseno::mostrar(const Contenido& c, const QString& idioma) {
    incertidumbre_ = c.incertidumbre;
    parametros_ = c.parametros;
    if (!contenido_) construir();
    escribirTextos(idioma);
    llenarDiseno(c, idioma);
    llenarFactores(c, idioma);
    llenarIncertidumbre(c, idioma);
    dibujarFactores(c, idioma);
    botonLibro_->setEnabled(c.libroDisponible);
    botonLibro_->setToolTip((c.libroDisponible ? td::kAyudaLibro : td::kSinLibro).en(idioma));
    pila_->setCurrentWidget(contenido_);
}

QString PanelDiseno::textoTablaDiseno() const {
    return tablaDiseno_ ? kvapp::textoTabla(tablaDiseno_, comaDecimal_) : QString();
}

void PanelDiseno::avisar(const QString& texto) {
    if (aviso_) aviso_->setText(texto);
}

void PanelDiseno::llenarDiseno(const Contenido& c, const QString& idioma) {
    tabla_ = c.tabla;
    unidades_ = c.unidades;
    idioma_ = idioma;
    tablaDiseno_->setVisible(c.tabla.has_value());
    magnitud_->setEnabled(c.tabla.has_value());
    botonCopiar_->setEnabled(c.tabla.has_value());
    sinTabla_->setVisible(!c.tabla);
    sinTabla_->setText(c.sinTabla);
    leyenda_->setVisible(c.tabla && c.tabla->anyExtrapolated());
    if (!c.tabla) {
        tituloDiseno_->setText(td::kTituloTabla.en(idioma).arg(kvapp::unidadModulo(c.unidades)));
        tablaDiseno_->setRowCount(0);
        leyenda_->clear();
        return;
    }
    llenarFilas(*c.tabla, idioma);
    // A sample of the shade, then what it means with the data's span.
    const kv::DesignTable& t = *c.tabla;
    const QString muestra = QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span> ")
                                .arg(kColorExtrapolado.name());
    leyenda_->setText(muestra + td::kLeyendaExtrapolado.en(idioma)
                                    .arg(kvapp::numeroCorto(t.testedLow), kvapp::numeroCorto(t.testedHigh),
                                         unidadTemperatura(t.units), kvapp::numeroCorto(t.reducedLow),
                                         kvapp::numeroCorto(t.reducedHigh))
                                    .toHtmlEscaped());
}

// The table's rows: the moduli (psi or MPa) or, as the selector says, the phase angle at each
// cell (the model's own, or from the slope of |E*|), shaded alike where they lie beyond the data.
void PanelDiseno::llenarFilas(const kv::DesignTable& t, const QString& idioma) {
    const bool fase = magnitud_->currentIndex() == 1;
    const QString unidad = fase ? QStringLiteral("°") : kvapp::unidadModulo(unidades_);
    tituloDiseno_->setText(fase ? (t.phaseSource == kv::PhaseSource::Model ? td::kTituloFaseModelo : td::kTituloFasePendiente)
                                      .en(idioma)
                                : td::kTituloTabla.en(idioma).arg(unidad));
    QStringList cabeceras{td::kColumnaT.en(idioma).arg(unidadTemperatura(unidades_))};
    for (double f : kv::kDesignFrequencies) cabeceras << td::kColumnaFrecuencia.en(idioma).arg(f).arg(unidad);
    tablaDiseno_->setHorizontalHeaderLabels(cabeceras);
    const int decimales = fase ? kDecimalesFase : t.units == kv::Units::SI ? kDecimalesMPa : kDecimalesPsi;
    // The engine's rows without their heading row (the headers above are the window's own);
    // log a(T) is shown beside, in the shift factors.
    const kv::TableRows filas = fase ? kv::designPhaseRows(t) : kv::designTableRows(t);
    tablaDiseno_->setRowCount(int(filas.size()) - 1);
    for (int i = 0; i < tablaDiseno_->rowCount(); ++i) {
        int columna = 0;
        for (const kv::TableCell& x : filas[static_cast<std::size_t>(i) + 1]) {
            if (x.kind == kv::TableCell::Kind::Temperature)
                celda(tablaDiseno_, i, columna++, kvapp::numeroCorto(x.value));
            else if (x.kind == kv::TableCell::Kind::Modulus || x.kind == kv::TableCell::Kind::Phase)
                celda(tablaDiseno_, i, columna++, QString::fromStdString(kv::formatFixed(x.value, decimales)));
        }
    }
    marcarExtrapoladas(tablaDiseno_, filas, t, idioma);
    alturaJusta(tablaDiseno_);
}

// Shades the cells of a design table (the engine's rows, heading first; column j + 1 is the
// frequency j) that lie beyond the data, with the reason as their tooltip.
void PanelDiseno::marcarExtrapoladas(QTableWidget* tabla, const kv::TableRows& filas, const kv::DesignTable& t,
                                     const QString& idioma) {
    const QString unidadT = unidadTemperatura(t.units);
    for (int i = 0; i + 1 < int(filas.size()) && i < tabla->rowCount(); ++i) {
        const auto& fila = filas[static_cast<std::size_t>(i) + 1];
        for (std::size_t j = 1; j < fila.size() && int(j) < tabla->columnCount(); ++j) {
            const kv::Extrapolation& e = fila[j].outside;
            QTableWidgetItem* item = tabla->item(i, int(j));
            if (!item || !e.any()) continue;
            QStringList por;
            if (e.temperature)
                por << td::kFueraTemperatura.en(idioma).arg(kvapp::numeroCorto(fila[0].value), unidadT,
                                                            kvapp::numeroCorto(t.testedLow),
                                                            kvapp::numeroCorto(t.testedHigh));
            if (e.frequency) {
                const double reducida = t.frequencies[j - 1] * std::pow(10.0, t.logAT[static_cast<std::size_t>(i)]);
                por << td::kFueraFrecuencia.en(idioma).arg(kvapp::numeroCorto(reducida), kvapp::numeroCorto(t.reducedLow),
                                                          kvapp::numeroCorto(t.reducedHigh));
            }
            item->setBackground(kColorExtrapolado);
            item->setToolTip(td::kExtrapolado.en(idioma) + QLatin1Char(' ') + por.join(QLatin1Char(' ')));
        }
    }
}

void PanelDiseno::llenarFactores(const Contenido& c, const QString& idioma) {
    const QString unidad = unidadTemperatura(c.unidades);
    QStringList cabeceras{td::kColumnaT.en(idioma).arg(unidad), td::kColumnaLogA.en(idioma), td::kColumnaTipo.en(idioma)};
    for (int k = 0; k < 4; ++k)
        cabeceras << (k == 0 ? td::kColumnasEnsayos[k].en(idioma).arg(unidad) : td::kColumnasEnsayos[k].en(idioma));
    tablaFactores_->setHorizontalHeaderLabels(cabeceras);
    tablaFactores_->setToolTip(td::kAyudaEnsayos.en(idioma));
    const kv::TableRows filas = kv::shiftFactorRows(c.factores);
    tablaFactores_->setRowCount(int(filas.size()) - 1);
    std::size_t ensayo = 0;  // the test temperatures, in the tested rows' order
    for (int i = 0; i < tablaFactores_->rowCount(); ++i) {
        const auto& fila = filas[static_cast<std::size_t>(i) + 1];  // temperature, log a(T), source
        celda(tablaFactores_, i, 0, kvapp::numeroCorto(fila[0].value));
        celda(tablaFactores_, i, 1, QString::number(fila[1].value, 'f', kDecimalesLogA));
        const bool ensayada = fila[2].kind == kv::TableCell::Kind::Tested;
        tablaFactores_->setItem(i, 2, new QTableWidgetItem((ensayada ? td::kEnsayada : td::kDeDiseno).en(idioma)));
        if (ensayada && ensayo < c.ensayos.size()) llenarEnsayo(i, c.ensayos[ensayo++], idioma);
    }
}

// A tested row's test temperature: its mean temperature and rows, the free shift (or why
// none) and its difference from the fitted shift function's log a(T) there, red above the
// check's threshold; the frequencies and the series label in the tooltip.
void PanelDiseno::llenarEnsayo(int i, const Contenido::Ensayo& e, const QString& idioma) {
    const bool libre = std::isfinite(e.libre);
    celda(tablaFactores_, i, 3, kvapp::numeroCorto(e.media));
    celda(tablaFactores_, i, 4, QString::number(e.filas));
    celda(tablaFactores_, i, 5, libre ? QString::number(e.libre, 'f', kDecimalesLogA) : e.sinLibre);
    celda(tablaFactores_, i, 6, libre ? QString::number(std::fabs(e.logA - e.libre), 'f', kDecimalesLogA) : QString());
    if (e.aviso) tablaFactores_->item(i, 6)->setForeground(kColorDiseno);
    QString ayuda = td::kAyudaEnsayo.en(idioma).arg(e.filas).arg(e.frecuencias);
    if (!e.serie.isEmpty()) ayuda += QStringLiteral("; ") + td::kAyudaSerie.en(idioma).arg(e.serie);
    for (int c = 0; c < tablaFactores_->columnCount(); ++c) tablaFactores_->item(i, c)->setToolTip(ayuda);
}

void PanelDiseno::llenarIncertidumbre(const Contenido& c, const QString& idioma) {
    const kv::Uncertainty& u = c.incertidumbre;
    tablaIncertidumbre_->setVisible(u.available);
    if (!u.available) {
        tablaIncertidumbre_->setRowCount(0);
        notaIncertidumbre_->setText(td::kSinIncertidumbre.en(idioma).arg(c.sinIncertidumbre));
        return;
    }
    // The engine's parameter rows: moduli already in the solve's units, each row the key, value
    // and unit, then the standard error and interval or why there are none. Parameters given
    // rather than fitted have no uncertainty to show here.
    using K = kv::TableCell::Kind;
    std::vector<const std::vector<kv::TableCell>*> filas;
    for (std::size_t r = 1; r < c.parametros.size(); ++r)
        if (c.parametros[r][3].kind != K::Held) filas.push_back(&c.parametros[r]);
    tablaIncertidumbre_->setRowCount(int(filas.size()));
    for (int i = 0; i < tablaIncertidumbre_->rowCount(); ++i) {
        const std::vector<kv::TableCell>& p = *filas[static_cast<std::size_t>(i)];
        tablaIncertidumbre_->setItem(i, 0, new QTableWidgetItem(nombreParametro(p[0].key, p[2].key)));
        celda(tablaIncertidumbre_, i, 1, kvapp::numeroCorto(p[1].value));
        // A parameter held at its bound has no standard error or interval: the row says so.
        const bool conError = p[3].kind == K::StandardError;
        celda(tablaIncertidumbre_, i, 2,
              conError                     ? kvapp::numeroCorto(p[3].value)
              : p[3].kind == K::AtBound ? tr("en su límite")
                                           : QString());
        celda(tablaIncertidumbre_, i, 3, conError ? kvapp::numeroCorto(p[4].value) : QString());
        celda(tablaIncertidumbre_, i, 4, conError ? kvapp::numeroCorto(p[5].value) : QString());
    }
    alturaJusta(tablaIncertidumbre_);
    notaIncertidumbre_->setText(td::kNotaIncertidumbre.en(idioma)
                                    .arg(u.dof)
                                    .arg(QString::number(u.t, 'f', 3))
                                    .arg(kvapp::numeroCorto(u.s2)));
}

void PanelDiseno::dibujarFactores(const Contenido& c, const QString& idioma) {
    QVector<double> tEnsayada, aEnsayada, tDiseno, aDiseno;
    for (const kv::ShiftFactor& f : c.factores) {
        (f.tested ? tEnsayada : tDiseno) << f.temperature;
        (f.tested ? aEnsayada : aDiseno) << f.logAT;
    }
    Figure* f = figura_;
    f->clear();
    f->setAxesFractions(0.97, 0.17, 0.15);
    f->plotLine(c.curvaT, c.curvaLogA, td::kCurvaLogA.en(idioma), Qt::gray, 0.8);
    // The design temperatures are often tested ones too: their larger diamonds go first, so a
    // tested point stays visible inside.
    f->plotMarkers(tDiseno, aDiseno, kColorDiseno, kTamanoDiseno, td::kLeyendaDiseno.en(idioma),
                   QCPScatterStyle::ssDiamond);
    f->plotMarkers(tEnsayada, aEnsayada, kColorEnsayada, kTamanoEnsayada, td::kLeyendaEnsayadas.en(idioma));
    f->setLabels(td::kEjeTemperatura.en(idioma).arg(unidadTemperatura(c.unidades)), td::kEjeLogA.en(idioma),
                 kTamanoEtiquetas);
    f->setGrid(0.5, 0.2);
    f->showLegend();
    f->redraw();
}
