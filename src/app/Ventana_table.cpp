// SPDX-License-Identifier: GPL-3.0-or-later
// Table editing from the keyboard: clear, copy, cut and paste of blocks of cells, exchanged
// with spreadsheets through the system clipboard as tab-separated text. The text is formed
// and split by the engine (clipboard.h); here the result is only applied to cells.

#include <QClipboard>
#include <QGuiApplication>
#include <QAction>
#include <QKeyEvent>
#include <QFont>
#include <QColor>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Ventana.h"
#include "TablaDeshacer.h"
#include "TablaEntrada.h"
#include "clipboard.h"
#include "design.h"
#include "Figure.h"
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

FotoTabla Ventana::fotoTabla() const {
    FotoTabla f = fotografiar(tableWidget, spinBox);
    f.aparte = tablaEntrada->aparte();
    return f;
}

// An undo or redo that puts back the rows' exclusions and labels shows them and counts as an
// edit of the data.
void Ventana::restaurarAparte(const QVariantList& filas) {
    tablaEntrada->restaurarAparte(filas);
    pintarExclusiones();
    marcarModificado();
    marcarDesactualizada();
}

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
    new CambioTabla(tableWidget, spinBox, tablaAntes, fotoTabla(), texto,
                    [this](const QVariantList& filas) { restaurarAparte(filas); }, paso.get());
    const EstadoUnidades despues = estadoUnidades();
    new PasoDeshacer([this, antes] { restaurarUnidades(antes); },
                     [this, despues] { restaurarUnidades(despues); }, paso.get());
    pilaDeshacer->push(paso.release());
}

void Ventana::registrarEdicion(const FotoTabla& antes, const QString& texto) {
    auto cambio = std::make_unique<CambioTabla>(tableWidget, spinBox, antes, fotoTabla(), texto,
                                                [this](const QVariantList& filas) { restaurarAparte(filas); });
    if (!cambio->vacio()) pilaDeshacer->push(cambio.release());
}

// ---- rows excluded from the fit
// The flag and the reason are the input table's (TablaEntrada); here they are asked for and
// painted (struck through, grey).

bool Ventana::filaExcluida(int fila) const { return tablaEntrada->excluida(fila); }

QString Ventana::motivoExclusion(int fila) const { return tablaEntrada->motivo(fila); }

void Ventana::excluirFila(int fila, bool excluida, const QString& motivo) {
    tablaEntrada->excluir(fila, excluida, motivo);
}

std::vector<bool> Ventana::filasExcluidas() const { return tablaEntrada->excluidas(); }

// The row numbers are written again with every repaint: a header item keeps its text when
// rows are inserted above it, so a stale number would show.
void Ventana::pintarExclusiones() {
    if (pintandoExclusiones) return;
    pintandoExclusiones = true;
    for (int r = 0; r < tableWidget->rowCount(); ++r) {
        const bool fuera = filaExcluida(r);
        const QString motivo = motivoExclusion(r);
        const QString ayuda =
            fuera ? (motivo.isEmpty() ? tr("Excluida del ajuste") : tr("Excluida del ajuste: %1").arg(motivo))
                  : QString();
        if (QTableWidgetItem* cabecera = tableWidget->verticalHeaderItem(r)) {
            cabecera->setText(fuera ? QStringLiteral("%1 ✕").arg(r + 1) : QString::number(r + 1));
            cabecera->setToolTip(ayuda);
        }
        for (int c = 0; c < tableWidget->columnCount(); ++c) {
            QTableWidgetItem* item = tableWidget->item(r, c);
            if (!item) continue;
            QFont letra = item->font();
            if (letra.strikeOut() != fuera) {
                letra.setStrikeOut(fuera);
                item->setFont(letra);
            }
            if (fuera)
                item->setForeground(QColor(Qt::gray));
            else if (item->data(Qt::ForegroundRole).isValid())
                item->setData(Qt::ForegroundRole, QVariant());
            if (item->toolTip() != ayuda) item->setToolTip(ayuda);
        }
    }
    pintarCalidad();
    pintandoExclusiones = false;
}

std::optional<QString> Ventana::preguntarMotivo() {
    bool aceptado = false;
    const QString motivo = QInputDialog::getText(this, tr("Excluir del ajuste"), tr("Motivo (opcional):"),
                                                 QLineEdit::Normal, QString(), &aceptado);
    if (!aceptado) return std::nullopt;
    return motivo.trimmed();
}

// Every row touched by the selection, up to the row count.
void Ventana::excluirSeleccion(bool excluir) {
    std::vector<int> filas;
    for (const QTableWidgetSelectionRange& r : tableWidget->selectedRanges())
        for (int f = r.topRow(); f <= r.bottomRow() && f < spinBox->value(); ++f) filas.push_back(f);
    if (filas.empty()) return;
    QString motivo;
    if (excluir) {
        const std::optional<QString> dado = preguntarMotivo();
        if (!dado) return;
        motivo = *dado;
    }
    const FotoTabla antes = fotoTabla();
    for (int f : filas) excluirFila(f, excluir, motivo);
    pintarExclusiones();
    marcarModificado();
    marcarDesactualizada();
    registrarEdicion(antes, excluir ? tr("Excluir del ajuste") : tr("Incluir en el ajuste"));
}

void Ventana::menuTabla(const QPoint& pos) {
    QMenu menu(this);
    QAction* excluir = menu.addAction(tr("Excluir del ajuste…"));
    QAction* incluir = menu.addAction(tr("Incluir en el ajuste"));
    excluir->setObjectName(QStringLiteral("aExcluirFila"));
    incluir->setObjectName(QStringLiteral("aIncluirFila"));
    bool hayExcluida = false;
    for (const QTableWidgetSelectionRange& r : tableWidget->selectedRanges())
        for (int f = r.topRow(); f <= r.bottomRow(); ++f) hayExcluida |= filaExcluida(f);
    incluir->setEnabled(hayExcluida);
    connect(excluir, &QAction::triggered, this, [this] { excluirSeleccion(true); });
    connect(incluir, &QAction::triggered, this, [this] { excluirSeleccion(false); });
    menu.addSeparator();
    menu.addAction(aColumnaProbetas);
    menu.addAction(aColumnaSerie);
    menu.addAction(aReplicas);
    menu.exec(tableWidget->viewport()->mapToGlobal(pos));
}

// Shifted with the fitted shift function like the fitted points (own temperature unit), the
// modulus in the plot's units: psi for US tables (ksi × 1000), MPa for SI ones.
void Ventana::dibujarExcluidas(double tamano) {
    const kv::Solution& s = *solucion;
    if (s.excluded.empty()) return;
    const bool si = s.input.units == kv::Units::SI;
    QVector<double> x, y;
    for (const kv::ExcludedRow& e : s.excluded) {
        const double t = si ? (e.data[0] - 32.0) / 1.8 : e.data[0];
        x << e.data[1] * std::pow(10.0, kv::logShiftAt(s, t));
        y << (si ? e.data[2] / kv::kKsiPerMPa : e.data[2] * 1000.0);
    }
    figure->plotMarkers(x, y, Qt::red, tamano, tr("Excluidos del ajuste"), QCPScatterStyle::ssCircle, true);
}
