// SPDX-License-Identifier: GPL-3.0-or-later
#include "TablaEntrada.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <cmath>
#include <optional>

#include "numbers.h"

namespace kvapp {
namespace {
constexpr int kAnchoProbetas = 110;  // px: a label such as "P-12 B" and the header's word

std::optional<double> numero(const QTableWidget* tabla, int fila, int columna) {
    const QTableWidgetItem* celda = tabla->item(fila, columna);
    if (!celda) return std::nullopt;
    return kv::readTypedNumber(celda->text().toStdString()).value;
}
}  // namespace

TablaEntrada::TablaEntrada(QTableWidget* tabla, QSpinBox* filas)
    : QObject(tabla), tabla_(tabla), filas_(filas), probetas_(new QTableWidget(tabla->rowCount(), 1)) {
    probetas_->setObjectName(QStringLiteral("tablaProbetas"));
    probetas_->setAlternatingRowColors(tabla->alternatingRowColors());
    probetas_->verticalHeader()->hide();
    probetas_->verticalHeader()->setDefaultSectionSize(tabla->verticalHeader()->defaultSectionSize());
    probetas_->horizontalHeader()->setStretchLastSection(true);
    probetas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    probetas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    probetas_->setFixedWidth(kAnchoProbetas);
    probetas_->hide();
    // In the data table's place in its layout, the two side by side with no gap.
    if (auto* padre = qobject_cast<QBoxLayout*>(tabla->parentWidget() ? tabla->parentWidget()->layout() : nullptr)) {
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
    connect(probetas_, &QTableWidget::itemChanged, this, &TablaEntrada::probetaEditada);
    tabla_->horizontalHeader()->installEventFilter(this);
    escribirTextos();
}

// The header rows are kept the same height, so the rows of both tables stay level.
bool TablaEntrada::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == tabla_->horizontalHeader() && evento->type() == QEvent::Resize)
        probetas_->horizontalHeader()->setFixedHeight(tabla_->horizontalHeader()->height());
    return QObject::eventFilter(objeto, evento);
}

// Rows cut off by the row count keep their labels (hidden) while the data table keeps their cells.
void TablaEntrada::igualarFilas() {
    if (probetas_->rowCount() < tabla_->rowCount()) probetas_->setRowCount(tabla_->rowCount());
    for (int r = 0; r < probetas_->rowCount(); ++r) probetas_->setRowHidden(r, r >= tabla_->rowCount());
    probetas_->verticalScrollBar()->setValue(tabla_->verticalScrollBar()->value());
}

QString TablaEntrada::probeta(int fila) const {
    const QTableWidgetItem* item = probetas_->item(fila, 0);
    return item ? item->text().trimmed() : QString();
}

void TablaEntrada::ponerProbeta(int fila, const QString& etiqueta) {
    if (fila >= probetas_->rowCount()) probetas_->setRowCount(fila + 1);
    if (etiqueta.isEmpty() && !probetas_->item(fila, 0)) return;
    probetas_->setItem(fila, 0, new QTableWidgetItem(etiqueta));
}

void TablaEntrada::vaciarProbetas() {
    probetas_->clearContents();
    probetas_->setRowCount(tabla_->rowCount());
}

bool TablaEntrada::hayProbetas() const {
    for (int r = 0; r < filas_->value(); ++r)
        if (!probeta(r).isEmpty()) return true;
    return false;
}

// The one scroll bar of the pair sits at the right edge of what shows.
void TablaEntrada::mostrarColumna(bool visible) {
    probetas_->setVisible(visible);
    tabla_->setVerticalScrollBarPolicy(visible ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    probetas_->setVerticalScrollBarPolicy(visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    probetas_->setFixedWidth(kAnchoProbetas + (visible ? probetas_->verticalScrollBar()->sizeHint().width() : 0));
}

bool TablaEntrada::columnaVisible() const { return !probetas_->isHidden(); }

void TablaEntrada::escribirTextos() {
    probetas_->setHorizontalHeaderItem(0, new QTableWidgetItem(tr("Probeta")));
}

// Called after the data table has grown by its new row.
void TablaEntrada::insertarFila(int fila) {
    probetas_->insertRow(std::min(fila, probetas_->rowCount()));
    const int sobra = tabla_->rowCount();  // the empty row the growth added at the end
    if (probetas_->rowCount() > sobra && probeta(sobra).isEmpty()) probetas_->removeRow(sobra);
    igualarFilas();
}

void TablaEntrada::quitarFilas(const std::set<int>& filas) {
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
        fila.excluded = !t || !f || !e ||
                        (static_cast<std::size_t>(r) < excluidas.size() && excluidas[static_cast<std::size_t>(r)]);
        filas.push_back(std::move(fila));
    }
    return filas;
}

}  // namespace kvapp
