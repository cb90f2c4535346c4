// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Solution tab of the form (GUI.ui's third page) behind the result-tab interface: the
// parameter fields, R² and Se/Sy with their colours and note, the status line, the master-curve
// plot with its band. Its widgets keep the form's object names; the window hands them over at
// construction, with the few pieces of its own state the tab draws through (small callbacks).

#include <functional>
#include <vector>

#include "pestana.h"

class Figure;
class QLabel;
class QLineEdit;

namespace kvapp {

// The frequencies (Hz) the Solution plot draws its curves at: 1e-10 … 1e10, 20 a decade.
std::vector<double> frecuenciasCurva();

class PestanaSolucion : public PestanaResultado {
public:
    struct Campos {
        QWidget* pagina = nullptr;
        Figure* figura = nullptr;    // the master-curve plot (`figure`)
        QLineEdit* r2 = nullptr;     // le_r2
        QLineEdit* sesy = nullptr;   // le_sesy
        QLabel* nota = nullptr;      // lb_r2, the AASHTO note
    };
    // What the window keeps and this tab shows, called in this order after a solve.
    struct Llamadas {
        std::function<void(const kv::Solution&)> parametros;  // fields and captions of the parameters
        std::function<void()> frecuencia;                     // le_m at the typed frequency
        std::function<void()> estado;                         // the notice and the status line
        std::function<void(double)> excluidas;                // excluded rows over the curve (marker px)
        // The band and the parameter tooltips from the uncertainty the Design tab computed for
        // this solve: the tab is listed after the Design tab for that reason.
        std::function<void()> banda;
    };

    PestanaSolucion(const Campos& campos, Llamadas llamadas);

    QWidget* pagina() override { return campos_.pagina; }
    QString rotuloPestana(const QString& idioma) const override;
    // A new solve fills every field and draws the curve; the same solve again after traducir()
    // (a language switch) only rewords: fields, zoom and the user's edits stay.
    void mostrar(const kv::Solution* s, const QString& idioma) override;
    void traducir(const QString& idioma) override;

private:
    void dibujarCurvaMaestra(const kv::Solution& s, const QString& idioma);
    void rotularCurvaMaestra(const kv::Solution* s, const QString& idioma);

    Campos campos_;
    Llamadas llamadas_;
    bool soloTextos_ = false;  // set by traducir(): the next mostrar() is of the solve already shown
};

}  // namespace kvapp
