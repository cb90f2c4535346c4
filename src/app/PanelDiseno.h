// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Design tab: the |E*| table at the design temperatures and frequencies, the shift factors
// as a table and a plot of log a(T), the uncertainty of the fitted parameters, and the buttons
// that copy the table and export the workbook. It shows what the window hands it and keeps no
// results. Before the first solve it holds only a hint: the tables and the plot are built the
// first time there is something to show, so the window starts without them.

#include <QString>
#include <QVector>
#include <QWidget>
#include <optional>
#include <vector>

#include "design.h"
#include "pestana.h"

class Figure;
class NavToolbar;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTableWidget;

class PanelDiseno final : public QWidget, public kvapp::PestanaResultado {
    Q_OBJECT

public:
    explicit PanelDiseno(QWidget* parent = nullptr);

    // What one solve gives the tab, in the units of that solve.
    struct Contenido {
        kv::Units unidades = kv::Units::US;
        std::optional<kv::DesignTable> tabla;  // none when a modulus is out of range
        QString sinTabla;                      // why there is no table, in the language
        std::vector<kv::ShiftFactor> factores;
        QVector<double> curvaT, curvaLogA;  // log a(T) of the fit across the temperatures shown
        kv::Uncertainty incertidumbre;
        kv::TableRows parametros;  // the engine's parameter rows, from that uncertainty
        QString sinIncertidumbre;  // the reason in the language, when not available
        bool libroDisponible = false;
        // The test temperatures with the check of the shift function against free shifts.
        struct Ensayo {
            double nominal = 0.0, media = 0.0;  // °F or °C
            std::size_t filas = 0, frecuencias = 0;
            QString serie;
            double logA = 0.0, libre = 0.0;  // decades; libre NaN without a free shift
            QString sinLibre;                // why not, in the language
            bool aviso = false;              // the difference above the threshold
        };
        std::vector<Ensayo> ensayos;  // in the order of the shift factors' tested rows
    };
    // Draws everything in the given language ("Es" or "In").
    void mostrar(const Contenido& c, const QString& idioma);
    // The state before the first solve: the hint alone.
    void vaciar(const QString& idioma);

    // The result-tab interface (pestanas.cpp): the Contenido of a solve, or the hint.
    QWidget* pagina() override { return this; }
    QString rotuloPestana(const QString& idioma) const override;
    void mostrar(const kv::Solution* s, const QString& idioma) override;
    // The uncertainty of the solve shown (empty before one): the window's band draws from it.
    const kv::Uncertainty& incertidumbre() const { return incertidumbre_; }
    // Its parameter rows (kv::parameterRows; empty before one): the parameter tooltips.
    const kv::TableRows& parametros() const { return parametros_; }
    void traducir(const QString& idioma) override { escribirTextos(idioma); }
    // Why a solve has no standard errors, in the language; empty when it has them.
    static QString motivoIncertidumbre(const kv::Solution& s, const kv::Uncertainty& u, const QString& idioma);

    // Null until the first mostrar().
    QTableWidget* tablaDiseno() const { return tablaDiseno_; }
    // What the design table shows: |E*| (0, the default) or the phase angle (1).
    QComboBox* magnitud() const { return magnitud_; }
    QLabel* leyendaExtrapolado() const { return leyenda_; }
    QTableWidget* tablaFactores() const { return tablaFactores_; }
    QTableWidget* tablaIncertidumbre() const { return tablaIncertidumbre_; }
    Figure* figuraFactores() const { return figura_; }
    QLabel* notaIncertidumbre() const { return notaIncertidumbre_; }
    QLabel* hint() const { return vacio_; }
    // The whole design table with its headers, as the copy button puts it on the clipboard.
    QString textoTablaDiseno() const;
    // A short confirmation (copied) under the buttons.
    void avisar(const QString& texto);
    // Copies (the button and Ctrl+C in every table) with decimal commas, or points.
    void usarComaDecimal(bool coma) { comaDecimal_ = coma; }

signals:
    void copiarTabla();
    void exportarLibro();

private:
    void construir();
    QWidget* crearColumnaTablas(QWidget* padre);
    QWidget* crearColumnaFactores(QWidget* padre);
    void escribirTextos(const QString& idioma);
    void llenarDiseno(const Contenido& c, const QString& idioma);
    void llenarFilas(const kv::DesignTable& t, const QString& idioma);
    void marcarExtrapoladas(QTableWidget* t, const kv::TableRows& filas, const kv::DesignTable& d,
                            const QString& idioma);
    void llenarFactores(const Contenido& c, const QString& idioma);
    void llenarIncertidumbre(const Contenido& c, const QString& idioma);
    void llenarEnsayo(int fila, const Contenido::Ensayo& e, const QString& idioma);
    static void ensayosDe(const kv::Solution& s, const QString& idioma, Contenido& c);
    void dibujarFactores(const Contenido& c, const QString& idioma);

    bool comaDecimal_ = false;
    kv::Uncertainty incertidumbre_;
    kv::TableRows parametros_;
    QStackedLayout* pila_ = nullptr;
    QLabel* vacio_ = nullptr;
    QWidget* contenido_ = nullptr;
    QLabel* tituloDiseno_ = nullptr;
    QTableWidget* tablaDiseno_ = nullptr;
    QLabel* sinTabla_ = nullptr;
    QLabel* leyenda_ = nullptr;
    QComboBox* magnitud_ = nullptr;
    // The table shown and its language, drawn again when the selector changes.
    std::optional<kv::DesignTable> tabla_;
    kv::Units unidades_ = kv::Units::US;
    QString idioma_;
    QLabel* tituloIncertidumbre_ = nullptr;
    QTableWidget* tablaIncertidumbre_ = nullptr;
    QLabel* notaIncertidumbre_ = nullptr;
    QPushButton* botonCopiar_ = nullptr;
    QPushButton* botonLibro_ = nullptr;
    QLabel* aviso_ = nullptr;
    QLabel* tituloFactores_ = nullptr;
    Figure* figura_ = nullptr;
    NavToolbar* barra_ = nullptr;
    QTableWidget* tablaFactores_ = nullptr;
};
