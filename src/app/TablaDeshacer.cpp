// SPDX-License-Identifier: GPL-3.0-or-later
#include "TablaDeshacer.h"

#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

FotoTabla fotografiar(const QTableWidget* tabla, const QSpinBox* filas) {
    FotoTabla f;
    f.filas = filas->value();
    f.columnas = tabla->columnCount();
    const int n = tabla->rowCount();
    f.celdas.reserve(n * f.columnas);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < f.columnas; ++c) {
            const QTableWidgetItem* item = tabla->item(r, c);
            f.celdas.append(item ? std::optional<QString>(item->text()) : std::nullopt);
        }
    return f;
}

namespace {
std::optional<QString> celda(const FotoTabla& f, int fila, int columna) {
    if (columna >= f.columnas) return std::nullopt;
    const int i = fila * f.columnas + columna;
    return i < f.celdas.size() ? f.celdas[i] : std::nullopt;
}
}  // namespace

CambioTabla::CambioTabla(QTableWidget* tabla, QSpinBox* filas, const FotoTabla& antes,
                         const FotoTabla& despues, const QString& texto,
                         std::function<void(const QVariantList&)> restaurarAparte, QUndoCommand* padre)
    : QUndoCommand(padre),
      tabla_(tabla),
      filas_(filas),
      filasAntes_(antes.filas),
      filasDespues_(despues.filas),
      restaurarAparte_(std::move(restaurarAparte)) {
    setText(texto);
    if (restaurarAparte_ && antes.aparte != despues.aparte) {
        aparteAntes_ = antes.aparte;
        aparteDespues_ = despues.aparte;
    }
    const int columnas = std::max(antes.columnas, despues.columnas);
    const int n = std::max(antes.celdas.size(), despues.celdas.size()) / std::max(1, columnas) + 1;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < columnas; ++c) {
            const auto a = celda(antes, r, c), d = celda(despues, r, c);
            if (a != d) celdas_.append({r, c, a, d});
        }
}

void CambioTabla::undo() { aplicar(false); }

void CambioTabla::redo() {
    if (primera_) {
        primera_ = false;
        return;
    }
    aplicar(true);
}

// The row count first (the spin box's link cuts or adds rows), then the cells that exist, then
// what goes beside them.
void CambioTabla::aplicar(bool haciaAdelante) {
    filas_->setValue(haciaAdelante ? filasDespues_ : filasAntes_);
    for (const Celda& c : celdas_) {
        if (c.fila >= tabla_->rowCount() || c.columna >= tabla_->columnCount()) continue;
        const std::optional<QString>& texto = haciaAdelante ? c.despues : c.antes;
        if (texto)
            tabla_->setItem(c.fila, c.columna, new QTableWidgetItem(*texto));
        else
            delete tabla_->takeItem(c.fila, c.columna);
    }
    if (aparteAntes_ != aparteDespues_) restaurarAparte_(haciaAdelante ? aparteDespues_ : aparteAntes_);
}

DelegadoDeshacer::DelegadoDeshacer(QObject* padre, Foto foto, Aviso aviso)
    : QStyledItemDelegate(padre), foto_(std::move(foto)), aviso_(std::move(aviso)) {}

void DelegadoDeshacer::setModelData(QWidget* editor, QAbstractItemModel* modelo,
                                    const QModelIndex& indice) const {
    const FotoTabla antes = foto_();
    QStyledItemDelegate::setModelData(editor, modelo, indice);
    aviso_(antes);
}
