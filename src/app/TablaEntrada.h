// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Input tab's data table, one mixture's rows: the four measured columns (the form's
// tableWidget, untouched), the exclusion of each row with its reason, and beside them the
// specimen column of replicate tests and the series column of temperature series. It gives the
// solve its input (rows, units, exclusions, series, the means when asked) and the project its
// rows, so nothing else reads the cells. The specimen and series columns are a two-column
// table of their own that scrolls with the data table, so the data table keeps exactly its four
// columns (copy, paste, undo and the unit conversion work on those) while each row carries its
// labels.

#include <QObject>
#include <QString>
#include <QVariantList>

#include <set>
#include <vector>

#include "project.h"
#include "replicates.h"
#include "solve.h"

class QComboBox;
class QHeaderView;
class QSpinBox;
class QTableWidget;

namespace kvapp {

class TablaEntrada final : public QObject {
    Q_OBJECT
public:
    // `tabla` is the form's four-column table, `filas` its row-count box and `unidades` the
    // units selector (0 US, 1 SI); the specimen column is put beside `tabla` in its layout,
    // hidden until shown.
    TablaEntrada(QTableWidget* tabla, QSpinBox* filas, QComboBox* unidades);

    // The solve's input from the rows in use: °F, Hz, ksi (SI rows converted), phase angles
    // (NaN where empty or unreadable), units, exclusions, series labels and the grouping
    // tolerance (K); with `medias`, one row per test temperature and frequency holding the means
    // of the rows not excluded. Throws ErrorEntrada naming the first cell that does not read as
    // a number. Tref, model and shift are the window's.
    kv::SolveInput entrada(bool medias, double limiteCv, double toleranciaK) const;
    kv::DataMatrix datos() const;
    kv::RawMatrix crudos() const;  // the four columns as typed, never converted (data check)
    std::vector<double> fases() const;
    kv::Units unidades() const;

    // The rows in use as the project keeps them (texts as typed, exclusion, reason, labels),
    // and back: the table shows them (the row count already set by the caller).
    std::vector<kv::ProjectRow> filasProyecto() const;
    void mostrarFilas(const std::vector<kv::ProjectRow>& filas);

    // A row's exclusion from the fit, kept on its header item.
    bool excluida(int fila) const;
    QString motivo(int fila) const;
    void excluir(int fila, bool excluida, const QString& motivo);
    std::vector<bool> excluidas() const;  // one flag per row in use; empty when none is

    QTableWidget* columnaProbetas() const { return probetas_; }
    QString probeta(int fila) const;  // trimmed; empty where the row has none
    void ponerProbeta(int fila, const QString& etiqueta);
    void vaciarProbetas();
    bool hayProbetas() const;  // a label in any row in use
    void mostrarColumna(bool visible);
    bool columnaVisible() const;
    // The series column (column 1 beside the specimens): which temperature series a row belongs
    // to, where the temperatures alone do not tell (kv::TemperatureGrouping).
    QString serie(int fila) const;  // trimmed; empty where the row has none
    void ponerSerie(int fila, const QString& etiqueta);
    bool haySeries() const;  // a label in any row in use
    void mostrarColumnaSerie(bool visible);
    bool columnaSerieVisible() const;
    void escribirTextos();  // the header, in the language installed

    // Every row's exclusion, reason and labels as they stand, and back (undo and redo of the
    // edits that moved or changed them).
    QVariantList aparte() const;
    void restaurarAparte(const QVariantList& filas);

    // Labels and exclusions moved as the data table's cells are: an empty row at `fila`, or the
    // chosen rows gone with the rows below moving up.
    void insertarFila(int fila);
    void quitarFilas(const std::set<int>& filas);

    // The rows in use as the replicate statistics take them, one per table row, in the table's
    // units: a row whose temperature, frequency or modulus does not read as a number counts as
    // excluded (the solve names it), an unreadable or empty phase angle is NaN.
    std::vector<kv::ReplicateRow> filasReplicas(const std::vector<bool>& excluidas) const;

signals:
    void probetaEditada();
    void serieEditada();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void anchoCabeceras();  // columns at least as wide as their headers' texts

private:
    QHeaderView* cabeceraDatos_ = nullptr;  // the data table's, watched for its height
    void igualarFilas();
    void anchoEtiquetas();  // the side table as wide as the label columns shown
    QString etiqueta(int fila, int columna) const;
    void ponerEtiqueta(int fila, int columna, const QString& texto);
    QTableWidget* tabla_;
    QSpinBox* filas_;
    QComboBox* unidades_;
    QTableWidget* probetas_;
};

}  // namespace kvapp
