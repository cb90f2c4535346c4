// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Input tab's data table: the four measured columns (the form's tableWidget, untouched) and,
// beside them, the specimen column of replicate tests. The specimen column is a one-column table
// of its own that scrolls with the data table, so the data table keeps exactly its four columns
// (copy, paste, undo and the unit conversion work on those) while each row carries its label.

#include <QObject>
#include <QString>

#include <set>
#include <vector>

#include "replicates.h"

class QSpinBox;
class QTableWidget;

namespace kvapp {

class TablaEntrada final : public QObject {
    Q_OBJECT
public:
    // `tabla` is the form's four-column table and `filas` its row-count box; the specimen column
    // is put beside `tabla` in its layout, hidden until shown.
    TablaEntrada(QTableWidget* tabla, QSpinBox* filas);

    QTableWidget* columnaProbetas() const { return probetas_; }
    QString probeta(int fila) const;  // trimmed; empty where the row has none
    void ponerProbeta(int fila, const QString& etiqueta);
    void vaciarProbetas();
    bool hayProbetas() const;  // a label in any row in use
    void mostrarColumna(bool visible);
    bool columnaVisible() const;
    void escribirTextos();  // the header, in the language installed

    // Rows moved as the data table's rows are: an empty row at `fila`, or the chosen rows gone
    // with the rows below moving up.
    void insertarFila(int fila);
    void quitarFilas(const std::set<int>& filas);

    // The rows in use as the replicate statistics take them, one per table row, in the table's
    // units: a row whose temperature, frequency or modulus does not read as a number counts as
    // excluded (the solve names it), an unreadable or empty phase angle is NaN.
    std::vector<kv::ReplicateRow> filasReplicas(const std::vector<bool>& excluidas) const;

signals:
    void probetaEditada();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void igualarFilas();
    QTableWidget* tabla_;
    QSpinBox* filas_;
    QTableWidget* probetas_;
};

}  // namespace kvapp
