// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Replicates window: per temperature and frequency of the table, the specimens tested,
// the mean |E*| and phase angle and their coefficients of variation, the conditions whose
// |E*| scatter is above the limit set here marked, and the choice of what the fit takes (every
// row, or the means). A window of its own beside the main one, so it can stay open while the
// table is edited; it shows what it is given and says what the user changed.

#include <QDialog>

#include <vector>

#include "replicates.h"

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kvapp {

class DialogoReplicas final : public QDialog {
    Q_OBJECT
public:
    explicit DialogoReplicas(QWidget* padre);

    // The groups in the table's units (°F and ksi, or °C and MPa).
    void mostrar(const std::vector<kv::ReplicateGroup>& grupos, bool si);
    void ponerLimite(double porcentaje);  // emits nothing
    void ponerMedias(bool medias);        // emits nothing

signals:
    void limiteCambiado(double porcentaje);
    void ajusteCambiado(bool medias);

protected:
    void changeEvent(QEvent* evento) override;

private:
    void escribirTextos();
    void llenar();
    std::vector<kv::ReplicateGroup> grupos_;
    bool si_ = false;
    QLabel* intro_;
    QLabel* etiquetaLimite_;
    QDoubleSpinBox* limite_;
    QTableWidget* tabla_;
    QLabel* resumen_;
    QLabel* etiquetaAjuste_;
    QRadioButton* todos_;
    QRadioButton* medias_;
    QPushButton* cerrar_;
};

}  // namespace kvapp
