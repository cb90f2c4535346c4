// SPDX-License-Identifier: GPL-3.0-or-later
// The data check: the Checkup tab (PestanaRevision) draws the Black-space diagram (phase angle
// against log |E*|, quadratic fit) and the Cole-Cole diagram (loss against storage modulus,
// cubic fit with its R²) from the raw table in the units it is typed in.

#include "Ventana.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

#include "PestanaRevision.h"

namespace {
constexpr int kCheckTab = 1;
}  // namespace

// The form's second page, listed with the other result tabs so a solve and a language switch
// reach its model curves.
void Ventana::crearPestanaRevision() {
    kvapp::PestanaRevision::Campos c;
    c.pagina = tabWidget->widget(kCheckTab);
    c.black = figure2;
    c.coleCole = figure3;
    c.fila = findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout_check"));
    c.tituloModelo = label_20;
    pestanaRevision = std::make_unique<kvapp::PestanaRevision>(c);
    pestanas.push_back(pestanaRevision.get());
}

void Ventana::compDat() {
    try {
        // Read and fit before touching either figure: a failure leaves both diagrams as they were.
        const kv::Comparison c = kv::grafComp(tomardatA());
        pestanaRevision->mostrarComprobacion(c, comboBox_2->currentIndex() == 1, idioma);
        tabWidget->setCurrentIndex(kCheckTab);
    } catch (const std::exception& e) {
        mostrarFallo(e);
    } catch (...) {
        errorD();
    }
}
