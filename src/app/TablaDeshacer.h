// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of the data table's edits. A photo holds the row count and every cell's text
// (or that the cell has no item); one command holds only the cells an edit changed, with
// their texts before and after, and the row count before and after.

#include <QString>
#include <QStyledItemDelegate>
#include <QUndoCommand>
#include <QVector>

#include <functional>
#include <optional>

class QSpinBox;
class QTableWidget;

struct FotoTabla {
    int filas = 0;  // the row-count spin box's value
    int columnas = 0;
    QVector<std::optional<QString>> celdas;  // row by row; no value: the cell has no item
};

FotoTabla fotografiar(const QTableWidget* tabla, const QSpinBox* filas);

class CambioTabla final : public QUndoCommand {
public:
    // The edit has already been applied: the first redo (QUndoStack::push) does nothing.
    CambioTabla(QTableWidget* tabla, QSpinBox* filas, const FotoTabla& antes, const FotoTabla& despues,
                const QString& texto, QUndoCommand* padre = nullptr);
    bool vacio() const { return filasAntes_ == filasDespues_ && celdas_.isEmpty(); }
    void undo() override;
    void redo() override;

private:
    struct Celda {
        int fila, columna;
        std::optional<QString> antes, despues;
    };
    void aplicar(bool haciaAdelante);
    QTableWidget* tabla_;
    QSpinBox* filas_;
    int filasAntes_, filasDespues_;
    QVector<Celda> celdas_;
    bool primera_ = true;
};

// A step outside the table's cells (the units selector and what goes with it), taken back and
// forth by two functions. Applied already when pushed: the first redo does nothing.
class PasoDeshacer final : public QUndoCommand {
public:
    PasoDeshacer(std::function<void()> deshacer, std::function<void()> rehacer, QUndoCommand* padre)
        : QUndoCommand(padre), deshacer_(std::move(deshacer)), rehacer_(std::move(rehacer)) {}
    void undo() override { deshacer_(); }
    void redo() override {
        if (primera_)
            primera_ = false;
        else
            rehacer_();
    }

private:
    std::function<void()> deshacer_, rehacer_;
    bool primera_ = true;
};

// The table's editor delegate, reporting every typed change with the table as it was before.
class DelegadoDeshacer final : public QStyledItemDelegate {
public:
    using Aviso = std::function<void(const FotoTabla& antes)>;
    DelegadoDeshacer(QTableWidget* tabla, QSpinBox* filas, Aviso aviso);
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

private:
    QTableWidget* tabla_;
    QSpinBox* filas_;
    Aviso aviso_;
};
