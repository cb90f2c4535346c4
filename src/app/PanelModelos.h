// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Models tab: every catalogue model × shift function fitted to the table's data on request,
// ranked by AICc (the engine's compareFits), the residuals of the chosen row coloured by test
// temperature, and the button that takes the chosen row's model and shift function to the solve.

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "catalogue_fit.h"
#include "datafiles.h"
#include "pestana.h"

class Figure;
class NavToolbar;
class QLabel;
class QPushButton;
class QTableWidget;

class PanelModelos final : public QWidget, public kvapp::PestanaResultado {
    Q_OBJECT

public:
    // One comparison: the data as fitted and the ranked fits.
    struct Comparacion {
        kv::FitData datos;
        kv::DataMatrix filas;  // °F, Hz, ksi, the rows of `datos`
        kv::Units unidades = kv::Units::US;
        std::vector<kv::CompareRow> ajustes;  // ranked, failed fits last
    };

    explicit PanelModelos(QWidget* padre = nullptr);

    void mostrar(std::shared_ptr<const Comparacion> c, const QString& idioma);
    void vaciar(const QString& idioma);  // no comparison (new data, or it failed)
    void calculando(bool si);            // the button waits while the fits run
    void marcarAntigua();                // the table's data changed after the comparison
    void escribirTextos(const QString& idioma);

    // The result-tab interface: the ranking is made on request from the table's data, so a
    // solve leaves it as it is.
    QWidget* pagina() override { return this; }
    QString rotuloPestana(const QString& idioma) const override;
    void mostrar(const kv::Solution*, const QString&) override {}
    void traducir(const QString& idioma) override { escribirTextos(idioma); }
    // The comparison shown and the chosen row of it (−1: none).
    const Comparacion* comparacion() const { return comparacion_.get(); }
    int filaElegida() const;

signals:
    void comparar();
    void usar(const QString& modelo, const QString& desplazamiento);

private:
    void llenarTabla();
    void dibujarResiduos();
    void pedirUso();

    std::shared_ptr<const Comparacion> comparacion_;
    QString idioma_;
    bool antigua_ = false;
    QLabel* nota_ = nullptr;
    QPushButton* botonComparar_ = nullptr;
    QTableWidget* tabla_ = nullptr;
    Figure* figura_ = nullptr;
    NavToolbar* barra_ = nullptr;
    QPushButton* botonUsar_ = nullptr;
};
