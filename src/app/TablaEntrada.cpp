// SPDX-License-Identifier: GPL-3.0-or-later
#include "TablaEntrada.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <cmath>
#include <optional>

#include "Ventana.h"  // ErrorEntrada
#include "numbers.h"

namespace kvapp {
namespace {
constexpr int kAnchoProbetas = 110;  // px, each label column: a label such as "P-12 B" and the header's word
constexpr int kColumnaProbeta = 0;
constexpr int kColumnaSerie = 1;
// The exclusion and its reason live on the row's header item; the cells are only painted from it.
constexpr int kRolExcluida = Qt::UserRole;
constexpr int kRolMotivo = Qt::UserRole + 1;

// A cell that never held content has no item; it fails like an empty one.
double leerCelda(const QTableWidget* tabla, int fila, int columna) {
    const QTableWidgetItem* celda = tabla->item(fila, columna);
    const kv::TypedNumber valor =
        celda ? kv::readTypedNumber(celda->text().toStdString()) : kv::TypedNumber{};
    if (!valor.value)
        throw ErrorEntrada(fila, columna, celda ? celda->text() : QString(), valor.maybeThousands);
    return *valor.value;
}

std::optional<double> numero(const QTableWidget* tabla, int fila, int columna) {
    const QTableWidgetItem* celda = tabla->item(fila, columna);
    if (!celda) return std::nullopt;
    return kv::readTypedNumber(celda->text().toStdString()).value;
}
}  // namespace

TablaEntrada::TablaEntrada(QTableWidget* tabla, QSpinBox* filas, QComboBox* unidades)
    : QObject(tabla),
      tabla_(tabla),
      filas_(filas),
      unidades_(unidades),
      probetas_(new QTableWidget(tabla->rowCount(), 2)) {
    probetas_->setObjectName(QStringLiteral("tablaProbetas"));
    probetas_->setAlternatingRowColors(tabla->alternatingRowColors());
    probetas_->verticalHeader()->hide();
    probetas_->verticalHeader()->setDefaultSectionSize(tabla->verticalHeader()->defaultSectionSize());
    probetas_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    probetas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    probetas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    probetas_->setColumnHidden(kColumnaSerie, true);
    probetas_->setFixedWidth(kAnchoProbetas);
    probetas_->hide();
    // In the data table's place in its layout, the two side by side with no gap.
    if (auto* padre =
            qobject_cast<QBoxLayout*>(tabla->parentWidget() ? tabla->parentWidget()->layout() : nullptr)) {
        QBoxLayout* destino = nullptr;
        int indice = -1;
        const std::function<bool(QLayout*)> buscar = [&](QLayout* l) {
            for (int i = 0; i < l->count(); ++i) {
                if (l->itemAt(i)->widget() == tabla) {
                    destino = qobject_cast<QBoxLayout*>(l);
                    indice = i;
                    return true;
                }
                if (QLayout* hijo = l->itemAt(i)->layout(); hijo && buscar(hijo)) return true;
            }
            return false;
        };
        if (buscar(padre) && destino) {
            destino->removeWidget(tabla);
            auto* par = new QHBoxLayout;
            par->setSpacing(0);
            par->addWidget(tabla, 1);
            par->addWidget(probetas_);
            destino->insertLayout(indice, par, 1);
        }
    }
    connect(tabla_->verticalScrollBar(), &QScrollBar::valueChanged, probetas_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(probetas_->verticalScrollBar(), &QScrollBar::valueChanged, tabla_->verticalScrollBar(),
            &QScrollBar::setValue);
    for (auto senal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(tabla_->model(), senal, this, &TablaEntrada::igualarFilas);
    connect(probetas_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == kColumnaSerie)
            emit serieEditada();
        else
            emit probetaEditada();
    });
    cabeceraDatos_ = tabla_->horizontalHeader();
    cabeceraDatos_->installEventFilter(this);
    connect(tabla_->model(), &QAbstractItemModel::headerDataChanged, this, &TablaEntrada::anchoCabeceras);
    escribirTextos();
}

// No column narrower than its header's text (in either language and unit system): on a
// narrow window the table scrolls sideways rather than cutting "Temperatura (°F)" short.
void TablaEntrada::anchoCabeceras() {
    QHeaderView* cabecera = tabla_->horizontalHeader();
    const int margen = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera) +
                       cabecera->fontMetrics().averageCharWidth();
    int ancho = 0;
    for (int c = 0; c < tabla_->columnCount(); ++c)
        if (const QTableWidgetItem* item = tabla_->horizontalHeaderItem(c))
            ancho = std::max(ancho, cabecera->fontMetrics().horizontalAdvance(item->text()) + margen);
    cabecera->setMinimumSectionSize(std::max(ancho, cabecera->minimumSectionSize()));
}

// The header rows are kept the same height, so the rows of both tables stay level. The header
// is known by the pointer kept at construction: the filter also sees the events of the data
// table's destruction, when the table is no longer one to ask.
bool TablaEntrada::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Resize && objeto == cabeceraDatos_)
        probetas_->horizontalHeader()->setFixedHeight(cabeceraDatos_->height());
    return QObject::eventFilter(objeto, evento);
}

// Rows cut off by the row count keep their labels (hidden) while the data table keeps their cells.
void TablaEntrada::igualarFilas() {
    if (probetas_->rowCount() < tabla_->rowCount()) probetas_->setRowCount(tabla_->rowCount());
    for (int r = 0; r < probetas_->rowCount(); ++r) probetas_->setRowHidden(r, r >= tabla_->rowCount());
    probetas_->verticalScrollBar()->setValue(tabla_->verticalScrollBar()->value());
}

QString TablaEntrada::etiqueta(int fila, int columna) const {
    const QTableWidgetItem* item = probetas_->item(fila, columna);
    return item ? item->text().trimmed() : QString();
}

void TablaEntrada::ponerEtiqueta(int fila, int columna, const QString& texto) {
    if (fila >= probetas_->rowCount()) probetas_->setRowCount(fila + 1);
    if (texto.isEmpty() && !probetas_->item(fila, columna)) return;
    probetas_->setItem(fila, columna, new QTableWidgetItem(texto));
}

QString TablaEntrada::probeta(int fila) const { return etiqueta(fila, kColumnaProbeta); }
void TablaEntrada::ponerProbeta(int fila, const QString& texto) { ponerEtiqueta(fila, kColumnaProbeta, texto); }
QString TablaEntrada::serie(int fila) const { return etiqueta(fila, kColumnaSerie); }
void TablaEntrada::ponerSerie(int fila, const QString& texto) { ponerEtiqueta(fila, kColumnaSerie, texto); }

void TablaEntrada::vaciarProbetas() {
    probetas_->clearContents();
    probetas_->setRowCount(tabla_->rowCount());
}

bool TablaEntrada::hayProbetas() const {
    for (int r = 0; r < filas_->value(); ++r)
        if (!probeta(r).isEmpty()) return true;
    return false;
}

bool TablaEntrada::haySeries() const {
    for (int r = 0; r < filas_->value(); ++r)
        if (!serie(r).isEmpty()) return true;
    return false;
}

void TablaEntrada::mostrarColumna(bool visible) {
    probetas_->setColumnHidden(kColumnaProbeta, !visible);
    anchoEtiquetas();
}

void TablaEntrada::mostrarColumnaSerie(bool visible) {
    probetas_->setColumnHidden(kColumnaSerie, !visible);
    anchoEtiquetas();
}

// The side table shows while either column does; the one scroll bar of the pair sits at the
// right edge of what shows.
void TablaEntrada::anchoEtiquetas() {
    const int columnas = int(!probetas_->isColumnHidden(kColumnaProbeta)) + int(!probetas_->isColumnHidden(kColumnaSerie));
    const bool visible = columnas > 0;
    probetas_->setVisible(visible);
    tabla_->setVerticalScrollBarPolicy(visible ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    probetas_->setVerticalScrollBarPolicy(visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    probetas_->setFixedWidth(kAnchoProbetas * std::max(columnas, 1) +
                             (visible ? probetas_->verticalScrollBar()->sizeHint().width() : 0));
}

bool TablaEntrada::columnaVisible() const { return !probetas_->isHidden() && !probetas_->isColumnHidden(kColumnaProbeta); }
bool TablaEntrada::columnaSerieVisible() const {
    return !probetas_->isHidden() && !probetas_->isColumnHidden(kColumnaSerie);
}

void TablaEntrada::escribirTextos() {
    probetas_->setHorizontalHeaderItem(kColumnaProbeta, new QTableWidgetItem(tr("Probeta")));
    probetas_->setHorizontalHeaderItem(kColumnaSerie, new QTableWidgetItem(tr("Serie")));
}

QVariantList TablaEntrada::aparte() const {
    QVariantList filas;
    const int n = std::max(tabla_->rowCount(), probetas_->rowCount());
    const auto texto = [this](int r, int c) {
        const QTableWidgetItem* item = probetas_->item(r, c);
        return item ? item->text() : QString();
    };
    for (int r = 0; r < n; ++r)
        filas.append(QVariant(QVariantList{excluida(r), motivo(r), texto(r, kColumnaProbeta), texto(r, kColumnaSerie)}));
    return filas;
}

void TablaEntrada::restaurarAparte(const QVariantList& filas) {
    const int n = std::max({tabla_->rowCount(), probetas_->rowCount(), static_cast<int>(filas.size())});
    for (int r = 0; r < n; ++r) {
        const QVariantList fila =
            r < filas.size() ? filas[r].toList() : QVariantList{false, QString(), QString(), QString()};
        if (r < tabla_->rowCount()) excluir(r, fila.value(0).toBool(), fila.value(1).toString());
        for (const int c : {kColumnaProbeta, kColumnaSerie}) {
            const QTableWidgetItem* item = probetas_->item(r, c);
            const QString texto = fila.value(2 + c).toString();
            if ((item ? item->text() : QString()) != texto) ponerEtiqueta(r, c, texto);
        }
    }
    igualarFilas();
}

// Called after the data table has grown by its new row and moved the cells below it down:
// the exclusions (on header items, which the cell copy leaves in place) and labels follow.
void TablaEntrada::insertarFila(int fila) {
    for (int r = tabla_->rowCount() - 1; r > fila; --r) excluir(r, excluida(r - 1), motivo(r - 1));
    excluir(fila, false, QString());
    probetas_->insertRow(std::min(fila, probetas_->rowCount()));
    const int sobra = tabla_->rowCount();  // the empty row the growth added at the end
    if (probetas_->rowCount() > sobra && probeta(sobra).isEmpty() && serie(sobra).isEmpty())
        probetas_->removeRow(sobra);
    igualarFilas();
}

// Called before the data table shrinks, its remaining cells already moved up.
void TablaEntrada::quitarFilas(const std::set<int>& filas) {
    std::vector<std::pair<bool, QString>> quedan;
    for (int r = 0; r < tabla_->rowCount(); ++r)
        if (!filas.count(r)) quedan.emplace_back(excluida(r), motivo(r));
    for (int r = 0; r < tabla_->rowCount(); ++r) {
        const bool hay = r < static_cast<int>(quedan.size());
        excluir(r, hay && quedan[static_cast<std::size_t>(r)].first,
                hay ? quedan[static_cast<std::size_t>(r)].second : QString());
    }
    for (auto r = filas.rbegin(); r != filas.rend(); ++r)
        if (*r < probetas_->rowCount()) probetas_->removeRow(*r);
    igualarFilas();
}

std::vector<kv::ReplicateRow> TablaEntrada::filasReplicas(const std::vector<bool>& excluidas) const {
    std::vector<kv::ReplicateRow> filas;
    const int n = std::min(filas_->value(), tabla_->rowCount());
    for (int r = 0; r < n; ++r) {
        const auto t = numero(tabla_, r, 0), f = numero(tabla_, r, 1), e = numero(tabla_, r, 2);
        const double nan = std::nan("");
        kv::ReplicateRow fila;
        fila.temperature = t.value_or(nan);
        fila.frequency = f.value_or(nan);
        fila.modulus = e.value_or(nan);
        fila.phase = numero(tabla_, r, 3).value_or(nan);
        fila.specimen = probeta(r).toStdString();
        fila.series = serie(r).toStdString();
        fila.excluded =
            !t || !f || !e ||
            (static_cast<std::size_t>(r) < excluidas.size() && excluidas[static_cast<std::size_t>(r)]);
        filas.push_back(std::move(fila));
    }
    return filas;
}

kv::Units TablaEntrada::unidades() const {
    return unidades_->currentIndex() == 1 ? kv::Units::SI : kv::Units::US;
}

kv::DataMatrix TablaEntrada::datos() const {
    const int n = filas_->value();
    const kv::Units u = unidades();
    kv::DataMatrix datos(static_cast<std::size_t>(n));
    for (int fila = 0; fila < n; ++fila) {
        kv::DataRow& d = datos[static_cast<std::size_t>(fila)];
        for (int col = 0; col < 3; ++col) d[static_cast<std::size_t>(col)] = leerCelda(tabla_, fila, col);
        if (u == kv::Units::SI) {
            d[0] = kv::toFahrenheit(d[0], u);
            d[2] *= kv::kKsiPerMPa;  // MPa → ksi
        }
    }
    return datos;
}

kv::RawMatrix TablaEntrada::crudos() const {
    const int n = filas_->value();
    kv::RawMatrix datos(static_cast<std::size_t>(n));
    for (int fila = 0; fila < n; ++fila)
        for (int col = 0; col < 4; ++col)
            datos[static_cast<std::size_t>(fila)][static_cast<std::size_t>(col)] =
                leerCelda(tabla_, fila, col);
    return datos;
}

std::vector<double> TablaEntrada::fases() const {
    std::vector<double> fases;
    for (int fila = 0; fila < filas_->value(); ++fila)
        fases.push_back(numero(tabla_, fila, 3).value_or(std::nan("")));
    return fases;
}

kv::SolveInput TablaEntrada::entrada(bool medias, double limiteCv, double toleranciaK) const {
    kv::SolveInput in;
    in.data = datos();
    in.phase = fases();
    in.units = unidades();
    in.temperatureToleranceK = toleranciaK;
    if (haySeries())
        for (int r = 0; r < filas_->value(); ++r) in.series.push_back(serie(r).toStdString());
    in.excluded = excluidas();
    for (std::size_t r = 0; r < in.excluded.size(); ++r)  // the reasons go with the Solution into the files
        in.reasons.push_back(in.excluded[r] ? motivo(static_cast<int>(r)).toStdString() : std::string());
    if (!medias) return in;
    // Every number has been read by now; with every row excluded the rows are left for the
    // solve to refuse. Excluded rows took no part in the means, so none is left to exclude.
    const std::vector<kv::ReplicateGroup> grupos =
        kv::replicateGroups(filasReplicas(in.excluded), limiteCv, in.units, toleranciaK);
    if (grupos.empty()) return in;
    kv::MeanRows m = kv::meanRows(grupos, in.units);
    in.data = std::move(m.data);
    in.phase = std::move(m.phase);
    if (!in.series.empty()) in.series = std::move(m.series);
    in.excluded.clear();
    in.reasons.clear();
    return in;
}

std::vector<kv::ProjectRow> TablaEntrada::filasProyecto() const {
    std::vector<kv::ProjectRow> filas;
    const int n = std::min(filas_->value(), tabla_->rowCount());
    for (int r = 0; r < n; ++r) {
        kv::ProjectRow fila;
        for (int c = 0; c < 4; ++c)
            if (const QTableWidgetItem* item = tabla_->item(r, c))
                fila.cells[static_cast<std::size_t>(c)] = item->text().toStdString();
        fila.excluded = excluida(r);
        if (fila.excluded) fila.reason = motivo(r).toStdString();
        fila.specimen = probeta(r).toStdString();
        fila.series = serie(r).toStdString();
        filas.push_back(std::move(fila));
    }
    return filas;
}

void TablaEntrada::mostrarFilas(const std::vector<kv::ProjectRow>& filas) {
    vaciarProbetas();
    for (int r = 0; r < tabla_->rowCount(); ++r) {
        const bool hay = r < static_cast<int>(filas.size());
        const kv::ProjectRow* fila = hay ? &filas[static_cast<std::size_t>(r)] : nullptr;
        for (int c = 0; c < 4; ++c)
            tabla_->setItem(
                r, c,
                new QTableWidgetItem(fila ? QString::fromStdString(fila->cells[static_cast<std::size_t>(c)])
                                          : QString()));
        excluir(r, fila && fila->excluded, fila ? QString::fromStdString(fila->reason) : QString());
        if (fila) ponerProbeta(r, QString::fromStdString(fila->specimen));
        if (fila) ponerSerie(r, QString::fromStdString(fila->series));
    }
}

bool TablaEntrada::excluida(int fila) const {
    const QTableWidgetItem* cabecera = tabla_->verticalHeaderItem(fila);
    return cabecera && cabecera->data(kRolExcluida).toBool();
}

QString TablaEntrada::motivo(int fila) const {
    const QTableWidgetItem* cabecera = tabla_->verticalHeaderItem(fila);
    return cabecera ? cabecera->data(kRolMotivo).toString() : QString();
}

void TablaEntrada::excluir(int fila, bool fuera, const QString& porque) {
    QTableWidgetItem* cabecera = tabla_->verticalHeaderItem(fila);
    if (!cabecera && !fuera) return;
    if (!cabecera) {
        cabecera = new QTableWidgetItem;
        tabla_->setVerticalHeaderItem(fila, cabecera);
    }
    cabecera->setData(kRolExcluida, fuera);
    cabecera->setData(kRolMotivo, fuera ? porque : QString());
}

std::vector<bool> TablaEntrada::excluidas() const {
    const int filas = std::min(filas_->value(), tabla_->rowCount());
    std::vector<bool> fuera(static_cast<std::size_t>(filas));
    bool alguna = false;
    for (int r = 0; r < filas; ++r) alguna |= (fuera[static_cast<std::size_t>(r)] = excluida(r));
    return alguna ? fuera : std::vector<bool>{};  // none: the solve of every row, as always
}

}  // namespace kvapp
