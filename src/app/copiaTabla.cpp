// SPDX-License-Identifier: GPL-3.0-or-later
#include "copiaTabla.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>
#include <climits>

#include "clipboard.h"

namespace kvapp {

std::optional<QString> textoSeleccion(const QTableWidget* tabla, bool comaDecimal) {
    const QModelIndexList celdas = tabla->selectionModel()->selectedIndexes();
    if (celdas.isEmpty()) return std::nullopt;
    int arriba = INT_MAX, izquierda = INT_MAX, abajo = -1, derecha = -1;
    for (const QModelIndex& i : celdas) {
        arriba = std::min(arriba, i.row());
        abajo = std::max(abajo, i.row());
        izquierda = std::min(izquierda, i.column());
        derecha = std::max(derecha, i.column());
    }
    kv::Grid grid(abajo - arriba + 1, std::vector<std::string>(derecha - izquierda + 1));
    for (const QModelIndex& i : celdas)
        grid[i.row() - arriba][i.column() - izquierda] = i.data(Qt::DisplayRole).toString().toStdString();
    return QString::fromStdString(kv::formClipboardText(grid, comaDecimal));
}

QString textoTabla(const QTableWidget* tabla, bool comaDecimal) {
    kv::Grid grid(1);
    for (int c = 0; c < tabla->columnCount(); ++c) {
        const QTableWidgetItem* cabecera = tabla->horizontalHeaderItem(c);
        QString texto = cabecera ? cabecera->text() : QString();
        grid[0].push_back(texto.replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString());
    }
    for (int r = 0; r < tabla->rowCount(); ++r) {
        std::vector<std::string> fila;
        for (int c = 0; c < tabla->columnCount(); ++c) {
            const QTableWidgetItem* celda = tabla->item(r, c);
            fila.push_back(celda ? celda->text().toStdString() : std::string());
        }
        grid.push_back(std::move(fila));
    }
    return QString::fromStdString(kv::formClipboardText(grid, comaDecimal));
}

}  // namespace kvapp
