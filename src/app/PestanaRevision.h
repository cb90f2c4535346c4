// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Checkup tab of the form (GUI.ui's second page) behind the result-tab interface: the data
// check's Black-space and Cole-Cole diagrams, drawn from the raw table in the units it is typed
// in, and over them the last solve's model curves when its model gives a phase angle (2S2P1D),
// with the phase-angle master curve in a third column made the first time one is drawn.

#include <optional>

#include "Arrenius.h"
#include "pestana.h"

class Figure;
class NavToolbar;
class QHBoxLayout;
class QLabel;

namespace kvapp {

class PestanaRevision : public PestanaResultado {
public:
    struct Campos {
        QWidget* pagina = nullptr;
        Figure* black = nullptr;        // figure2
        Figure* coleCole = nullptr;     // figure3
        QHBoxLayout* fila = nullptr;    // horizontalLayout_check: the phase column goes at its end
        QLabel* tituloModelo = nullptr; // label_20: the phase column's title takes its font
    };
    explicit PestanaRevision(const Campos& campos);

    QWidget* pagina() override { return campos_.pagina; }
    QString rotuloPestana(const QString& idioma) const override;
    // The last solve's model curves, over the check's diagrams when there is a check.
    void mostrar(const kv::Solution* s, const QString& idioma) override;
    void traducir(const QString&) override {}  // every text is drawn with the diagrams by mostrar()

    // A new data check, `si` when the table it read is in MPa and °C.
    void mostrarComprobacion(const kv::Comparison& c, bool si, const QString& idioma);

    Figure* figuraFase() const { return figuraFase_; }

private:
    void dibujarComprobacion(const QString& idioma);
    void superponerModelo(const QString& idioma);
    void crearFiguraFase();
    void dibujarBlack(const kv::Comparison& c, const QString& leyenda, const QString& ejeX, const QString& ejeY);
    void dibujarColeCole(const kv::Comparison& c, const QString& leyenda, const QString& ejeX,
                         const QString& ejeY);

    Campos campos_;
    const kv::Solution* solucion_ = nullptr;  // the window's last solve, kept by the window
    // The last check, kept with the units it was drawn in.
    std::optional<kv::Comparison> comprobacion_;
    bool comprobacionSI_ = false;
    QWidget* columnaFase_ = nullptr;
    QLabel* tituloFase_ = nullptr;
    Figure* figuraFase_ = nullptr;
    NavToolbar* barraFase_ = nullptr;
};

}  // namespace kvapp
