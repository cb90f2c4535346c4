// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelModelos.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>
#include <cmath>

#include "Figure.h"
#include "NavToolbar.h"
#include "modelos.h"
#include "numbers.h"
#include "paneles.h"

namespace {

// Column order of the table. The header labels in escribirTextos follow the same order, so a new
// column needs its label at the matching place; kColumnas stays last because it is the column
// count given to the table.
enum Columna { kRango, kModelo, kDesplazamiento, kAicc, kS, kSeSy, kR2, kP, kLibres, kCota, kColumnas };
// px: the table keeps its header and three rows (scrolling the others itself), the residuals
// their axis titles; on a short screen (1920x1080 at 200 %) the two stand side by side.
constexpr int kAltoMinimoTabla = 110;
constexpr int kAltoMinimoGrafico = 260;
constexpr int kTamanoEtiquetas = 11;     // pt
constexpr double kTamanoPuntos = 6.0;    // pt
const QColor kRojo(255, 0, 0);           // an AASHTO limit missed, as on the Solution tab

// One colour per tested temperature, cold (blue) to hot (red), readable on white.
QColor colorTemperatura(std::size_t i, std::size_t n) {
    // Position from 0 (first) to 1 (last); a single temperature gets 0, which avoids 0/0. With
    // five temperatures, i = 2 gives t = 0.5 and a hue of 0.33, a green halfway between blue
    // (0.66) and red (0).
    const double t = n > 1 ? double(i) / double(n - 1) : 0.0;
    return QColor::fromHsvF((1.0 - t) * 0.66, 0.9, 0.85);
}

// A value that is not finite shows as a dash instead of as a number.
QString numero(double v, int decimales) {
    return std::isfinite(v) ? QString::fromStdString(kv::formatFixed(v, decimales)) : QStringLiteral("—");
}

}  // namespace

// Builds the widgets and their connections but no captions: those, and the table headers, come
// from escribirTextos, which both vaciar and mostrar call.
PanelModelos::PanelModelos(QWidget* padre) : QWidget(padre) {
    auto* contenido = new QWidget(this);
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(6, 6, 6, 6);  // as the form's tabs: height for the plot
    auto* arriba = new QHBoxLayout;
    arriba->setContentsMargins(0, 0, 0, 0);
    botonComparar_ = new QPushButton(contenido);
    botonComparar_->setObjectName(QStringLiteral("btnCompararModelos"));
    arriba->addWidget(botonComparar_);
    nota_ = new QLabel(contenido);
    nota_->setObjectName(QStringLiteral("lb_notaModelos"));
    nota_->setWordWrap(true);
    arriba->addWidget(nota_, 1);
    columna->addLayout(arriba);

    tabla_ = new QTableWidget(0, kColumnas, contenido);
    tabla_->setObjectName(QStringLiteral("tablaModelos"));
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // filaElegida depends on this: selectedRows() reports only rows selected across all columns.
    // Single selection then makes its first entry the only one.
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tabla_->horizontalHeader()->setStretchLastSection(true);
    tabla_->setMinimumHeight(kAltoMinimoTabla);

    // Beside the comparison's button and note: the rows below keep the height for the table
    // and the residuals on a short screen.
    botonUsar_ = new QPushButton(contenido);
    botonUsar_->setObjectName(QStringLiteral("btnUsarModelo"));
    botonUsar_->setEnabled(false);
    arriba->addWidget(botonUsar_);

    figura_ = new Figure(contenido);
    figura_->setObjectName(QStringLiteral("figuraResiduos"));
    figura_->setMinimumHeight(kAltoMinimoGrafico);
    barra_ = new NavToolbar(figura_, contenido);
    auto* abajo = new QWidget(contenido);
    auto* flujo = new kvapp::Columnas(abajo);
    flujo->setContentsMargins(0, 0, 0, 0);
    flujo->addWidget(tabla_);
    auto* residuos = new QWidget(abajo);
    auto* v = new QVBoxLayout(residuos);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(barra_);
    v->addWidget(figura_, 1);
    flujo->addWidget(residuos);
    columna->addWidget(abajo, 1);

    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(contenido);

    connect(botonComparar_, &QPushButton::clicked, this, &PanelModelos::comparar);
    connect(botonUsar_, &QPushButton::clicked, this, &PanelModelos::pedirUso);
    // A change of row drives both the button and the plot. llenarTabla blocks this signal while it
    // refills, and so repeats the two steps itself at its end.
    connect(tabla_, &QTableWidget::itemSelectionChanged, this, [this] {
        botonUsar_->setEnabled(filaElegida() >= 0);
        dibujarResiduos();
    });
}

void PanelModelos::escribirTextos(const QString& idioma) {
    // Stored before llenarTabla runs, because the model and shift names in the rows are written
    // with idioma_. The tr() texts do not use it: they follow the translator installed in the
    // application.
    idioma_ = idioma;
    botonComparar_->setText(tr("Comparar modelos"));
    botonComparar_->setToolTip(
        tr("Ajustar cada modelo con cada función de desplazamiento a los datos de la tabla y ordenarlos por AICc"));
    botonUsar_->setText(tr("Usar este modelo"));
    botonUsar_->setToolTip(tr("Elegir el modelo y la función de desplazamiento de la fila y resolver"));
    tabla_->setHorizontalHeaderLabels({tr("Puesto"), tr("Modelo"), tr("Desplazamiento"), QStringLiteral("AICc"),
                                       QStringLiteral("S"), QStringLiteral("Se/Sy"), QStringLiteral("R²"),
                                       QStringLiteral("p"), tr("Dif. con libres (déc.)"), tr("En cota")});
    // With a comparison present the note is left alone, since it holds the summary written by
    // mostrar and perhaps the warning added by marcarAntigua.
    if (!comparacion_) nota_->setText(tr("Pulse «Comparar modelos» para ajustar todos a los datos de la tabla."));
    llenarTabla();
}

void PanelModelos::vaciar(const QString& idioma) {
    // Dropped before escribirTextos, which then finds no comparison, writes the hint and empties
    // the table and the plot.
    comparacion_.reset();
    antigua_ = false;
    escribirTextos(idioma);
}

void PanelModelos::marcarAntigua() {
    // Nothing can be out of date without a comparison, and the flag keeps repeated edits of the
    // data from adding the sentence again.
    if (!comparacion_ || antigua_) return;
    antigua_ = true;
    nota_->setText(nota_->text() + QLatin1Char(' ') +
                   tr("Los datos cambiaron después de la comparación: vuelva a comparar."));
}

// Turning it off only enables the button again; the note keeps its text until another method
// writes it.
void PanelModelos::calculando(bool si) {
    botonComparar_->setEnabled(!si);
    if (si) nota_->setText(tr("Ajustando los modelos…"));
}

// The pointer must not be null: it is dereferenced below. It is stored before escribirTextos
// because that call fills the table from it, and the note is written afterwards.
void PanelModelos::mostrar(std::shared_ptr<const Comparacion> c, const QString& idioma) {
    comparacion_ = std::move(c);
    antigua_ = false;
    escribirTextos(idioma);
    std::size_t fallidos = 0;
    // Failed fits are counted apart but remain in the total: 12 rows with 2 failures read as 12
    // fits, followed by the sentence about 2 failed ones.
    for (const kv::CompareRow& r : comparacion_->ajustes) fallidos += r.fit ? 0 : 1;
    QString nota = tr("%1 ajustes ordenados por AICc (el menor primero); en rojo, fuera de los límites de "
                      "AASHTO R 62; diferencia con los desplazamientos libres en décadas de aT; residuo = "
                      "medido − ajustado.")
                       .arg(comparacion_->ajustes.size());
    if (fallidos > 0) nota += QLatin1Char(' ') + tr("%1 ajustes fallaron (al final).").arg(fallidos);
    nota_->setText(nota);
    // A new comparison starts on its first row. If that row was already selected no signal comes,
    // but llenarTabla has already drawn its residuals.
    if (tabla_->rowCount() > 0) tabla_->selectRow(0);
}

// Index into ajustes of the selected row, or -1 when there is no comparison or no selection.
int PanelModelos::filaElegida() const {
    const auto elegidas = tabla_->selectionModel()->selectedRows();
    if (!comparacion_ || elegidas.isEmpty()) return -1;
    const int fila = elegidas.front().row();
    // The table can still hold the rows of the previous comparison when llenarTabla asks: row 9
    // selected, with only 8 fits in the new one, gives -1 instead of an index past the end.
    return fila < int(comparacion_->ajustes.size()) ? fila : -1;
}

void PanelModelos::llenarTabla() {
    // Read before the row count changes, since removing rows can drop the selection.
    const int elegida = filaElegida();
    // Without the blocker, the selection handler could run while the rows are only partly
    // replaced.
    const QSignalBlocker bloqueo(tabla_);
    tabla_->setRowCount(comparacion_ ? int(comparacion_->ajustes.size()) : 0);
    if (!comparacion_) {
        figura_->clear();
        figura_->redraw();
        return;
    }
    // Writes one cell, with text columns at the left and figures at the right. The table owns the
    // item; the returned pointer serves to add a colour or a tooltip.
    const auto celda = [this](int fila, int col, const QString& texto) {
        auto* item = new QTableWidgetItem(texto);
        if (col != kModelo && col != kDesplazamiento && col != kCota)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tabla_->setItem(fila, col, item);
        return item;
    };
    // Counts only the fits that succeeded, so a failed row takes a dash and uses up no place.
    int rango = 0;
    for (int i = 0; i < int(comparacion_->ajustes.size()); ++i) {
        const kv::CompareRow& r = comparacion_->ajustes[std::size_t(i)];
        celda(i, kModelo, kvapp::nombreModelo(r.model, idioma_));
        celda(i, kDesplazamiento, kvapp::nombreDesplazamiento(r.shift, idioma_));
        if (!r.fit) {
            celda(i, kRango, QStringLiteral("—"));
            celda(i, kCota, tr("sin ajuste"));  // the engine's reason is English text: not shown
            continue;
        }
        const kv::CatalogueFit& f = *r.fit;
        celda(i, kRango, QString::number(++rango));
        celda(i, kAicc, numero(f.aicc, 2));
        celda(i, kS, numero(f.S, 5));
        QTableWidgetItem* sesy = celda(i, kSeSy, numero(f.stats.SeSy, kv::kStatisticDecimals));
        QTableWidgetItem* r2 = celda(i, kR2, numero(f.stats.R2, kv::kStatisticDecimals));
        if (f.flagSeSy) sesy->setBackground(kRojo);
        if (f.flagR2) r2->setBackground(kRojo);
        celda(i, kP, QString::number(f.p));
        // A check that is absent or whose difference is not finite takes the dash below.
        if (r.freeCheck && std::isfinite(r.freeCheck->maxDiff)) {
            QTableWidgetItem* d = celda(i, kLibres, numero(r.freeCheck->maxDiff, 2));
            d->setToolTip(kvapp::textoTemperatura(kv::testTemperatureF(comparacion_->datos, r.freeCheck->temperatureIndex),
                                                  comparacion_->unidades));
            if (r.freeCheck->warn) d->setForeground(kRojo);
        } else {
            // No test temperature has the two frequencies a free shift needs.
            celda(i, kLibres, QStringLiteral("—"))->setToolTip(tr("ninguna temperatura de ensayo tiene dos frecuencias"));
        }
        QStringList cota;
        for (const std::string& n : f.atBound) cota << QString::fromStdString(n);
        celda(i, kCota, cota.isEmpty() ? tr("no") : cota.join(QStringLiteral(", ")));
    }
    // The signals are still blocked here, so the button and the plot are brought up to date by the
    // next two lines.
    if (elegida >= 0) tabla_->selectRow(elegida);
    botonUsar_->setEnabled(filaElegida() >= 0);
    dibujarResiduos();
}

// log10 |E*| measured − fitted (decades) of every row against its reduced frequency, one colour
// per test temperature: a shift function that misses a temperature shows as a band of one
// colour away from zero.
void PanelModelos::dibujarResiduos() {
    figura_->clear();
    const int fila = filaElegida();
    const kv::CompareRow* r = fila >= 0 ? &comparacion_->ajustes[std::size_t(fila)] : nullptr;
    // Rows of failed fits can be selected too; they leave the plot empty.
    if (!r || !r->fit) {
        figura_->redraw();
        return;
    }
    const kv::FitData& d = comparacion_->datos;
    const std::size_t m = d.tests.size();
    // One series per test temperature, because each is plotted with its own colour and legend
    // entry.
    std::vector<QVector<double>> x(m), y(m);
    for (std::size_t i = 0; i < d.rows(); ++i) {
        // Row i of filas must be the same measurement as row i of datos; its second column is the
        // test frequency.
        const double f = comparacion_->filas[i][1];
        // The shift is a base-10 logarithm: 10 Hz with log aT = 2 is drawn at 1000 Hz, and with
        // log aT = -1 at 1 Hz.
        const double fr = f * std::pow(10.0, kv::fittedRowLogAT(*r->fit, d, i));
        // Positive when the measurement lies above the fit: 3.00 against 2.95 gives 0.05 decades,
        // a modulus about 12 % higher.
        const double res = d.logE[i] - kv::fittedRowLogModulus(*r->fit, d, i);
        x[std::size_t(d.testOf[i])] << fr;
        y[std::size_t(d.testOf[i])] << res;
    }
    for (std::size_t t = 0; t < m; ++t) {
        const QString leyenda =
            QStringLiteral("T = ") + kvapp::textoTemperatura(kv::testTemperatureF(d, t), comparacion_->unidades);
        figura_->plotMarkers(x[t], y[t], colorTemperatura(t, m), kTamanoPuntos, leyenda);
    }
    figura_->setLogX(true);
    figura_->setLabels(tr("Frecuencia reducida (Hz)"), tr("Residuo de log|E*| (décadas)"), kTamanoEtiquetas);
    figura_->setGrid(0.5, 0.2);
    figura_->showLegend();
    figura_->redraw();
}

void PanelModelos::pedirUso() {
    const int fila = filaElegida();
    if (fila < 0) return;
    const kv::CompareRow& r = comparacion_->ajustes[std::size_t(fila)];
    // Sends the engine's own names, not the translated ones in the table. The panel itself changes
    // nothing; whoever receives the signal acts on it.
    emit usar(QString::fromStdString(r.model), QString::fromStdString(r.shift));
}
