// SPDX-License-Identifier: GPL-3.0-or-later
// Table editing from the keyboard: clear, copy, cut and paste of blocks of cells, exchanged
// with spreadsheets through the system clipboard as tab-separated text. The text is formed
// and split by the engine (clipboard.h); here the result is only applied to cells.

#include <QClipboard>
#include <QGuiApplication>
#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QUndoStack>

#include <algorithm>
#include <memory>

#include "Ventana.h"
#include "TablaDeshacer.h"
#include "clipboard.h"
#include "copiaTabla.h"
#include "texts.h"

void Ventana::activarBotones() {
    compData->setEnabled(true);
    resButton->setEnabled(true);
    resButton2->setEnabled(true);
    saveButt->setEnabled(true);
}

void Ventana::keyPressEvent(QKeyEvent* event) {
    // The table leaves these sequences to its parent while no cell editor is open. The order
    // matters where a platform binds one key to two commands.
    // Each edit is kept on the undo stack with the cells it changed.
    const FotoTabla antes = fotoTabla();
    if (event->matches(QKeySequence::Delete)) {
        borrarSeleccion();
        registrarEdicion(antes, textos::kEdicionBorrar.en(idioma));
    } else if (event->matches(QKeySequence::Copy)) {
        copiarSeleccion();
    } else if (event->matches(QKeySequence::Cut)) {
        if (copiarSeleccion()) borrarSeleccion();
        registrarEdicion(antes, textos::kEdicionCortar.en(idioma));
    } else if (event->matches(QKeySequence::Paste)) {
        pegar();
        registrarEdicion(antes, textos::kEdicionPegar.en(idioma));
    } else {
        QMainWindow::keyPressEvent(event);
    }
}

// Clears the first selected range only; every cell gets new, empty content, which fires the
// table's change signal and so enables the action buttons.
void Ventana::borrarSeleccion() {
    const QList<QTableWidgetSelectionRange> ranges = tableWidget->selectedRanges();
    if (ranges.isEmpty()) return;
    const QTableWidgetSelectionRange& r = ranges.first();
    for (int row = r.topRow(); row <= r.bottomRow(); ++row)
        for (int col = r.leftColumn(); col <= r.rightColumn(); ++col)
            tableWidget->setItem(row, col, new QTableWidgetItem(QString()));
}

// Copies the bounding box of every selected cell; cells inside the box that are not selected
// give empty fields. Returns false (clipboard untouched) when nothing is selected.
bool Ventana::copiarSeleccion() {
    const std::optional<QString> texto = kvapp::textoSeleccion(tableWidget, aComaDecimal->isChecked());
    if (!texto) return false;
    QGuiApplication::clipboard()->setText(*texto);
    return true;
}

// Writes the clipboard's rows from the top-left cell of the first selected range; the engine's
// plan says how far the table grows and which cells get which text.
void Ventana::pegar() {
    const QList<QTableWidgetSelectionRange> ranges = tableWidget->selectedRanges();
    if (!ranges.isEmpty()) {
        const std::string text = QGuiApplication::clipboard()->text().toStdString();
        const kv::PastePlan plan = kv::planPaste(ranges.first().topRow(), ranges.first().leftColumn(),
                                                 spinBox->value(), kv::splitClipboardText(text));
        if (plan.rowCount > spinBox->value())
            spinBox->setValue(plan.rowCount);  // the row-count link grows the table
        for (const kv::PasteWrite& w : plan.writes)
            if (w.row < tableWidget->rowCount())
                tableWidget->setItem(w.row, w.column, new QTableWidgetItem(QString::fromStdString(w.text)));
    }
    activarBotones();
}

// ---- undo and redo of table edits

FotoTabla Ventana::fotoTabla() const { return fotografiar(tableWidget, spinBox); }

Ventana::EstadoUnidades Ventana::estadoUnidades() const {
    return {comboBox_2->currentIndex(), filasOcultas, le_temp->text(), recuerdoConversion};
}

// The selector moves without a question: the table's cells are the command's other half.
void Ventana::restaurarUnidades(const EstadoUnidades& estado) {
    cambioUnidadesInterno = true;
    comboBox_2->setCurrentIndex(estado.indice);
    cambioUnidadesInterno = false;
    filasOcultas = estado.ocultas;
    le_temp->setText(estado.tref);
    recuerdoConversion = estado.recuerdo;
}

void Ventana::registrarCambioUnidades(const EstadoUnidades& antes, const FotoTabla& tablaAntes) {
    const QString texto = textos::kEdicionUnidades.en(idioma);
    auto paso = std::make_unique<QUndoCommand>(texto);
    new CambioTabla(tableWidget, spinBox, tablaAntes, fotoTabla(), texto, paso.get());
    const EstadoUnidades despues = estadoUnidades();
    new PasoDeshacer([this, antes] { restaurarUnidades(antes); },
                     [this, despues] { restaurarUnidades(despues); }, paso.get());
    pilaDeshacer->push(paso.release());
}

void Ventana::registrarEdicion(const FotoTabla& antes, const QString& texto) {
    auto cambio = std::make_unique<CambioTabla>(tableWidget, spinBox, antes, fotoTabla(), texto);
    if (!cambio->vacio()) pilaDeshacer->push(cambio.release());
}
