// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Viscoelastic tab: the phase angle the master curve's slope predicts beside the measured
// ones, the Prony series of the relaxation modulus as a table and a plot of E(t), and the
// buttons of its exports. It shows what the window hands it and keeps no results: the window
// computes them from its last solve and answers the buttons' signals.

#include <QString>
#include <QWidget>
#include <optional>

#include "datafiles.h"
#include "pestana.h"
#include "viscoelastic.h"

class Figure;
class NavToolbar;
class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class PanelVisco final : public QWidget, public kvapp::PestanaResultado {
    Q_OBJECT

public:
    explicit PanelVisco(QWidget* parent = nullptr);

    // What one solve gives the tab. An absent series carries no table or E(t) plot; the tab
    // shows `pronyFallo` instead and its export buttons are disabled.
    struct Contenido {
        kv::PhaseCheck fase;
        std::optional<kv::PronySeries> prony;
        std::optional<kv::CreepCompliance> fluencia;  // D(t) of the same series
        kv::Units unidades = kv::Units::US;
        bool conPoisson = false;  // ν given: the LS-DYNA card can be written
    };
    // What the fields under the table ask of the series. `error` names the first field whose
    // text is not a valid value (the series is then the default one); empty when all are.
    struct Opciones {
        kv::PronyOptions serie;
        std::optional<double> poisson;
        QString error;
    };
    Opciones opciones() const;
    // Draws everything in the given language ("Es" or "In").
    void mostrar(const Contenido& c, const QString& idioma);
    // The state before the first solve: empty plots and table, a hint, no export.
    void vaciar(const QString& idioma);

    // The result-tab interface (pestanas.cpp): the phase check and the series of a solve as
    // the fields under the table ask.
    QWidget* pagina() override { return this; }
    QString rotuloPestana(const QString& idioma) const override;
    void mostrar(const kv::Solution* s, const QString& idioma) override;
    void traducir(const QString& idioma) override { escribirTextos(idioma); }

    Figure* figuraFase() const { return figuraFase_; }
    Figure* figuraRelajacion() const { return figuraRelajacion_; }
    Figure* figuraFluencia() const { return figuraFluencia_; }
    QTableWidget* tabla() const { return tabla_; }
    QLabel* notaFase() const { return notaFase_; }
    QLabel* resumen() const { return resumen_; }
    // A short confirmation (copied, saved) under the buttons.
    void avisar(const QString& texto);

signals:
    void exportarCsv();
    void copiarAbaqus();
    void guardarAbaqus();
    void copiarAnsys();
    void guardarAnsys();
    void copiarLsdyna();
    void guardarLsdyna();
    // The number of terms, the largest error, ν or the fit of both moduli changed.
    void opcionesCambiadas();

private:
    QWidget* crearColumnaGraficos();
    QWidget* crearColumnaSerie();
    QWidget* graficos_ = nullptr;  // the plots, stacked or behind tabs on a short tab
    void dibujarFase(const kv::PhaseCheck& fase, const QString& idioma);
    void dibujarRelajacion(const kv::PronySeries& p, kv::Units unidades, const QString& idioma);
    void dibujarFluencia(const kv::CreepCompliance& d, kv::Units unidades, const QString& idioma);
    QLayout* crearOpciones(QWidget* columna);
    QString notaSerie(const kv::PronySeries& p) const;
    void llenarTabla(const kv::PronySeries& p, kv::Units unidades, const QString& idioma);
    void escribirTextos(const QString& idioma);

    Figure* figuraFase_ = nullptr;
    NavToolbar* barraFase_ = nullptr;
    Figure* figuraRelajacion_ = nullptr;
    NavToolbar* barraRelajacion_ = nullptr;
    QLabel* tituloFase_ = nullptr;
    QLabel* notaFase_ = nullptr;
    QLabel* tituloProny_ = nullptr;
    QTableWidget* tabla_ = nullptr;
    QLabel* resumen_ = nullptr;
    QLabel* aviso_ = nullptr;
    QPushButton* botonCsv_ = nullptr;
    QPushButton* botonCopiarAbaqus_ = nullptr;
    QPushButton* botonGuardarAbaqus_ = nullptr;
    QPushButton* botonCopiarAnsys_ = nullptr;
    QPushButton* botonGuardarAnsys_ = nullptr;
    QPushButton* botonCopiarLsdyna_ = nullptr;
    QPushButton* botonGuardarLsdyna_ = nullptr;
    Figure* figuraFluencia_ = nullptr;
    NavToolbar* barraFluencia_ = nullptr;
    QLabel* etiquetaTerminos_ = nullptr;
    QLabel* etiquetaErrorMax_ = nullptr;
    QLabel* etiquetaPoisson_ = nullptr;
    QSpinBox* terminos_ = nullptr;    // 0: one relaxation time per decade
    QLineEdit* errorMax_ = nullptr;   // %, empty: none
    QLineEdit* poisson_ = nullptr;    // ν, empty: none
    QCheckBox* componentes_ = nullptr;
};
