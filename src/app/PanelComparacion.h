// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Comparison tab: a check list of the project's mixtures and the control, the master
// curves of the chosen ones overlaid at the control's reference temperature and units, their
// log a(T) on a second plot, and their |E*| at the design temperatures and frequencies side by
// side with the ratio of each to the control. It solves the mixtures itself (each with its own
// settings, unchanged ones not again) and only while it is shown.

#include <QString>
#include <QWidget>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "comparacion.h"
#include "pestana.h"
#include "project.h"

class Figure;
class NavToolbar;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class PanelComparacion final : public QWidget, public kvapp::PestanaResultado {
    Q_OBJECT

public:
    explicit PanelComparacion(QWidget* padre = nullptr);

    QWidget* pagina() override { return this; }
    QString rotuloPestana(const QString& idioma) const override;
    void mostrar(const kv::Solution*, const QString&) override {}
    void mostrarProyecto(const kv::Project& p, int actual, const QString& idioma) override;
    void traducir(const QString& idioma) override;

    // The comparison shown; none before the tab was first shown with mixtures.
    const kvapp::Comparacion* comparacion() const { return comparacion_ ? &*comparacion_ : nullptr; }
    QListWidget* lista() const { return lista_; }
    QComboBox* control() const { return control_; }
    QTableWidget* tabla() const { return tabla_; }
    QLabel* nota() const { return nota_; }
    Figure* figuraCurvas() const { return figuraCurvas_; }
    Figure* figuraFactores() const { return figuraFactores_; }
    void avisar(const QString& texto);

signals:
    void copiarTabla();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void actualizar();  // the list, the control, the comparison and its drawing
    void llenarLista();
    void leerEleccion();
    void escribirTextos();
    void dibujar();
    void dibujarLineas(Figure* f, const std::vector<double>& x, const std::vector<std::vector<double>>& y,
                       const QString& ejeX, const QString& ejeY, bool logaritmica);
    void dibujarCurvas();
    void dibujarFactores();
    void llenarTabla();
    QString textoNota() const;

    kv::Project proyecto_;
    kvapp::SolucionesProyecto soluciones_;
    std::optional<kvapp::Comparacion> comparacion_;
    std::set<std::string> noElegidas_;  // by name: a new mixture comes in chosen
    std::string nombreControl_;
    QString idioma_ = QStringLiteral("Es");
    bool pendiente_ = false;  // the project changed while the tab was hidden
    bool llenando_ = false;   // the list and the control being written, not chosen

    QLabel* etiquetaMezclas_ = nullptr;
    QListWidget* lista_ = nullptr;
    QLabel* etiquetaControl_ = nullptr;
    QComboBox* control_ = nullptr;
    QLabel* nota_ = nullptr;
    Figure* figuraCurvas_ = nullptr;
    NavToolbar* barraCurvas_ = nullptr;
    Figure* figuraFactores_ = nullptr;
    NavToolbar* barraFactores_ = nullptr;
    QLabel* tituloTabla_ = nullptr;
    QTableWidget* tabla_ = nullptr;
    QPushButton* botonCopiar_ = nullptr;
    QLabel* aviso_ = nullptr;
};
