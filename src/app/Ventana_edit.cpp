// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu (undo and redo of the table, rows inserted and deleted, the parameters copied)
// and the access keys of every menu and button, written after each language switch.

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <set>

#include "TablaDeshacer.h"
#include "Ventana.h"
#include "TablaEntrada.h"
#include "aceleradores.h"
#include "texts.h"

namespace {

QAction* accionEdicion(QMenu* menu, const char* nombre, const QKeySequence& atajo) {
    auto* a = menu->addAction(QString());
    a->setObjectName(QString::fromLatin1(nombre));
    if (!atajo.isEmpty()) a->setShortcut(atajo);
    return a;
}

// The texts of one row, all four columns (an empty text for a cell without an item).
std::array<QString, 4> textosFila(const QTableWidget* t, int fila) {
    std::array<QString, 4> celdas;
    for (int c = 0; c < 4; ++c)
        if (const QTableWidgetItem* item = t->item(fila, c))
            celdas[static_cast<std::size_t>(c)] = item->text();
    return celdas;
}

void escribirFila(QTableWidget* t, int fila, const std::array<QString, 4>& celdas) {
    for (int c = 0; c < 4; ++c) {
        const QString& texto = celdas[static_cast<std::size_t>(c)];
        if (texto.isEmpty())
            delete t->takeItem(fila, c);
        else
            t->setItem(fila, c, new QTableWidgetItem(texto));
    }
}

}  // namespace

// After the File menu; undo and redo are the table's own actions (their shortcuts stay the
// table's, so a line edit with the focus keeps Ctrl+Z for itself).
void Ventana::crearMenuEdicion() {
    menuEdicion = new QMenu(this);
    menuEdicion->setObjectName(QStringLiteral("menuEdicion"));
    menuEdicion->addAction(aDeshacer);
    menuEdicion->addAction(aRehacer);
    menuEdicion->addSeparator();
    aInsertarArriba =
        accionEdicion(menuEdicion, "aInsertarArriba", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    aInsertarAbajo =
        accionEdicion(menuEdicion, "aInsertarAbajo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));
    aBorrarFilas = accionEdicion(menuEdicion, "aBorrarFilas", QKeySequence(Qt::CTRL | Qt::Key_Minus));
    menuEdicion->addSeparator();
    file_menu->removeAction(aCopiarParametros);  // moved here, where a copy is looked for
    menuEdicion->addAction(aCopiarParametros);
    // Their keys act on the table only, as undo's do: a field with the focus keeps them.
    for (QAction* a : {aInsertarArriba, aInsertarAbajo, aBorrarFilas}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        tableWidget->addAction(a);
    }
    connect(aInsertarArriba, &QAction::triggered, this, [this] { insertarFila(false); });
    connect(aInsertarAbajo, &QAction::triggered, this, [this] { insertarFila(true); });
    connect(aBorrarFilas, &QAction::triggered, this, &Ventana::borrarFilas);
    const QList<QAction*> barra = menuBar()->actions();
    const int despuesDeArchivo = barra.indexOf(file_menu->menuAction()) + 1;
    menuBar()->insertMenu(barra.value(despuesDeArchivo), menuEdicion);
}

void Ventana::escribirTextosEdicion() {
    menuEdicion->setTitle(textos::kMenuEdicion.en(idioma));
    aInsertarArriba->setText(textos::kInsertarArriba.en(idioma));
    aInsertarAbajo->setText(textos::kInsertarAbajo.en(idioma));
    aBorrarFilas->setText(textos::kBorrarFilas.en(idioma));
}

// A new empty row above or below the current one (the last row when none is current). The
// rows kept beyond the row count move down with the others. One undo step.
void Ventana::insertarFila(bool debajo) {
    const int n = spinBox->value();
    if (n >= spinBox->maximum()) return;
    const int actual = tableWidget->currentRow();
    const int fila = actual < 0 ? n : std::min(n, actual + (debajo ? 1 : 0));
    const FotoTabla antes = fotoTabla();
    std::map<int, std::array<QString, 4>> ocultas;
    for (auto& [r, celdas] : filasOcultas) ocultas[r >= n ? r + 1 : r] = celdas;
    filasOcultas = std::move(ocultas);
    spinBox->setValue(n + 1);
    tablaEntrada->insertarFila(fila);
    for (int r = n; r > fila; --r) escribirFila(tableWidget, r, textosFila(tableWidget, r - 1));
    escribirFila(tableWidget, fila, {});
    tableWidget->setCurrentCell(fila, std::max(0, tableWidget->currentColumn()));
    registrarEdicion(antes, textos::kEdicionInsertar.en(idioma));
}

// The rows with a selected cell (or the current row) leave the table; the rows below move up.
// At least one row stays, emptied when every row was chosen. One undo step.
void Ventana::borrarFilas() {
    const int n = spinBox->value();
    std::set<int> elegidas;
    for (const QModelIndex& i : tableWidget->selectionModel()->selectedIndexes())
        if (i.row() < n) elegidas.insert(i.row());
    if (elegidas.empty() && tableWidget->currentRow() >= 0 && tableWidget->currentRow() < n)
        elegidas.insert(tableWidget->currentRow());
    if (elegidas.empty()) return;
    const FotoTabla antes = fotoTabla();
    int destino = 0;
    for (int r = 0; r < n; ++r)
        if (!elegidas.count(r)) escribirFila(tableWidget, destino++, textosFila(tableWidget, r));
    for (int r = destino; r < n; ++r) escribirFila(tableWidget, r, {});
    const int quedan = std::max(1, destino);
    std::map<int, std::array<QString, 4>> ocultas;
    for (auto& [r, celdas] : filasOcultas) ocultas[r - (n - quedan)] = celdas;
    filasOcultas = std::move(ocultas);
    tablaEntrada->quitarFilas(elegidas);
    spinBox->setValue(quedan);
    registrarEdicion(antes, textos::kEdicionBorrarFilas.en(idioma));
}

// Access keys in the language shown: the menu bar's titles, each menu's entries, and each
// tab's buttons (which avoid the menu bar's letters, so Alt+letter is never ambiguous).
void Ventana::ponerAceleradores() {
    auto grupo = [](const QList<QAction*>& acciones, QSet<QChar>& ocupadas) {
        QList<QAction*> conTexto;
        QStringList textos;
        for (QAction* a : acciones)
            if (!a->isSeparator() && !a->text().isEmpty()) {
                conTexto << a;
                textos << a->text();
            }
        const QStringList nuevos = kvapp::conAceleradores(textos, ocupadas);
        for (int i = 0; i < conTexto.size(); ++i) {
            if (QMenu* m = conTexto[i]->menu())
                m->setTitle(nuevos[i]);
            else
                conTexto[i]->setText(nuevos[i]);
        }
    };
    QSet<QChar> barra;
    grupo(menuBar()->actions(), barra);
    for (QMenu* m : findChildren<QMenu*>()) {
        QSet<QChar> propias;
        grupo(m->actions(), propias);
    }
    for (int p = 0; p < tabWidget->count(); ++p) {
        QList<QAbstractButton*> botones;
        QStringList textos;
        for (QAbstractButton* b : tabWidget->widget(p)->findChildren<QAbstractButton*>())
            // A toolbar's buttons show their actions' texts, which are left as they are.
            if (!b->text().isEmpty() &&
                !(qobject_cast<QToolButton*>(b) && qobject_cast<QToolBar*>(b->parentWidget()))) {
                botones << b;
                textos << b->text();
            }
        QSet<QChar> ocupadas = barra;
        const QStringList nuevos = kvapp::conAceleradores(textos, ocupadas);
        for (int i = 0; i < botones.size(); ++i) botones[i]->setText(nuevos[i]);
    }
}
