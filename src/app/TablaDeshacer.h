// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of the data table's edits. A photo holds the row count and every cell's text
// (or that the cell has no item); one command holds only the cells an edit changed, with
// their texts before and after, and the row count before and after.

#include <QString>
#include <QStyledItemDelegate>
#include <QVariantList>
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
    // What the table's owner keeps row by row beside the cells (exclusions, specimen labels),
    // which moves with the rows: taken back with them.
    QVariantList aparte;
};

FotoTabla fotografiar(const QTableWidget* tabla, const QSpinBox* filas);

class CambioTabla final : public QUndoCommand {
public:
    // The edit has already been applied: the first redo (QUndoStack::push) does nothing.
    // `restaurarAparte` puts back the rows' state kept beside the cells, when the edit changed it.
    CambioTabla(QTableWidget* tabla, QSpinBox* filas, const FotoTabla& antes, const FotoTabla& despues,
                const QString& texto, std::function<void(const QVariantList&)> restaurarAparte = {},
                QUndoCommand* padre = nullptr);
    bool vacio() const { return filasAntes_ == filasDespues_ && celdas_.isEmpty() && aparteAntes_ == aparteDespues_; }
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
    QVariantList aparteAntes_, aparteDespues_;  // both empty when the edit left them as they were
    std::function<void(const QVariantList&)> restaurarAparte_;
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

// A table's editor delegate, reporting every typed change with the table as it was before
// (`foto` takes it: the data table's cells and what goes beside them).
class DelegadoDeshacer final : public QStyledItemDelegate {
public:
    using Foto = std::function<FotoTabla()>;
    using Aviso = std::function<void(const FotoTabla& antes)>;
    DelegadoDeshacer(QObject* padre, Foto foto, Aviso aviso);
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

private:
    Foto foto_;
    Aviso aviso_;
};
