// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every fixed text of the main window, tabled once. The window writes them by the element's
// object name; tab titles are named "tabWidget:<index>" and table headers "tableWidget:<column>".
// The texts the program has always shown in its two languages stay here as Spanish/English
// pairs, exactly as they were, misspellings included ("Arcchivo base (MPa-C)", "Frecuency").
// Every other text has its Spanish source here (QT_TRANSLATE_NOOP, context "textos") and its
// other languages in the catalogues under translations/, compiled into the program.

#include <QCoreApplication>
#include <QString>
#include <string>
#include <vector>

class QTranslator;

namespace textos {

// The context of the tabled texts in the catalogue.
constexpr const char* kContexto = "textos";

// One text: `en(idioma)` gives it in the language of the code ("In" English, else Spanish).
// A pair (`in` set) is one of the texts the window has always shown in both languages; a text
// without `in` is the Spanish source of a catalogue entry, translated by the compiled catalogue.
struct Par {
    const char* es;
    const char* in = nullptr;
    QString en(const QString& idioma) const;
};

// The one test of the language code: "In" is English, every other code Spanish.
bool ingles(const QString& idioma);

// The compiled catalogue of a language code: English for "In", none (nullptr) for Spanish, the
// language of the sources. Loaded once from the program's resources; a new language adds its
// code here (texts.cpp) beside its menu entry.
QTranslator* catalogo(const QString& idioma);

// A catalogue text of any context in the language of the code, for texts outside the tables.
QString traducir(const char* contexto, const char* es, const QString& idioma);

// Texts that follow the language only.
struct Fijo {
    const char* elemento;
    Par texto;
};
const std::vector<Fijo>& segunIdioma();

// Texts that follow the language and the unit system (US: °F, ksi; SI: °C, MPa).
struct DeUnidades {
    const char* elemento;
    Par us;
    Par si;
    QString en(const QString& idioma, bool si) const;
    // True for the captions of results (the modulus at a frequency): they follow the units of
    // the last solve, not the unit selector, so old numbers are never relabelled.
    bool deLaSolucion = false;
};
const std::vector<DeUnidades>& segunIdiomaYUnidades();

// Caption of C2: "C2 (K)" in both unit systems and languages, since the WLF equation takes C2
// as a difference of absolute temperatures.
QString etiquetaC2();

// Construction texts of the menus; replaced by the language switch before the window shows.
struct Menus {
    static constexpr const char* archivo = "&Archivo";
    static constexpr const char* salir = "Salir";
    static constexpr const char* plantillas = "&Archivos para carga de datos";
    static constexpr const char* baseKsi = "&Archivo base (ksi-F)";
    static constexpr const char* baseMPa = "&Archivo base (MPa-C)";
    static constexpr const char* ejemplo = "&Archivo ejemplo (ksi-F)";
    static constexpr const char* idioma = "&Language";
    static constexpr const char* espanol = "&Español";
    static constexpr const char* ingles = "&English";
    static constexpr const char* ayuda = "&Ayuda";
    static constexpr const char* guia = "&Guía rápida";
    static constexpr const char* manual = "&Manual de usuario";
    static constexpr const char* acerca = "Acerca de";
};

// Texts shown at the moment of an action.
extern const Par kNotaAashto;   // lb_r2 when a statistic misses its limit
extern const Par kSalirTitulo;  // close question
extern const Par kSalirTexto;
extern const Par kErrorTitulo;  // generic warning of the solve and the check
extern const Par kErrorTexto;
extern const Par kSinDispersion;         // Cole-Cole legend in place of R² without spread
extern const Par kEncabezadoEncontrado;  // load error detail: the header of a refused layout
extern const Par kNoEsArchivo;           // load error detail: a folder, FIFO or device
extern const Par kArchivoGrande;         // load error detail: above the input size limit
extern const Par kEjeFrecuencia;         // x axis of the master curve
extern const Par kEjeModuloPsi;          // y axis, US units (psi, the model's unit)
extern const Par kEjeModuloMPa;          // y axis, SI units

// ---- Desktop conventions: File menu, shortcuts, status bar, tooltips, plots

// File menu entries added around the exit entry.
extern const Par kMenuCargar;        // Ctrl+O
extern const Par kMenuExportar;      // Ctrl+S
extern const Par kMenuRecientes;     // submenu of the last files loaded
extern const Par kMenuSinRecientes;  // its only, disabled entry while it is empty
extern const Par kMenuBorrarRecientes;
// Table edits that can be undone (QUndoStack command texts).
extern const Par kDeshacer;  // Ctrl+Z
extern const Par kRehacer;   // Ctrl+Y
extern const Par kEdicionEscribir;
extern const Par kEdicionUnidades;
extern const Par kEdicionPegar;
extern const Par kEdicionCortar;
extern const Par kEdicionBorrar;
// The Edit menu: its title, the row entries, and their undo texts.
extern const Par kMenuEdicion;
extern const Par kInsertarArriba;
extern const Par kInsertarAbajo;
extern const Par kBorrarFilas;
extern const Par kEdicionInsertar;
extern const Par kEdicionBorrarFilas;
// Short confirmations in the status bar; %1 is a file's native path.
extern const Par kEstadoExportado;
extern const Par kEstadoCargado;
// Files named at start: one that does not exist (load error detail; %1 the path), and the note
// that only the first of several was opened (%1 the first, %2 how many others).
extern const Par kArchivoNoExiste;
extern const Par kEstadoFiguraGuardada;
extern const Par kEstadoFiguraCopiada;
extern const Par kRecienteNoExiste;  // warning text; %1 is the path
// Plot toolbar and canvas.
extern const Par kCopiarFigura;
extern const Par kAyudaCopiarFigura;
extern const Par kAyudaFigura;  // wheel zoom, drag pan, double-click reset
// Tooltips of the inputs and buttons, by object name; the shortcut is named where one exists.
const std::vector<Fijo>& ayudas();

// ---- Texts of the data check and the quick guide's title
extern const Par kTituloGuia;
extern const Par kAjusteCuadratico;  // Black-space legend
extern const Par kAjusteCubico;      // Cole-Cole legend, before the R² value
extern const Par kEjeAnguloFase;
extern const Par kEjeAlmacenamiento;  // %1 is the modulus unit (ksi or MPa)
extern const Par kEjePerdida;         // %1 is the modulus unit
// The Viscoelastic tab (PanelVisco.cpp, Ventana_visco.cpp). %1, %2 … are filled in there.
namespace visco {
extern const Par kPestana;
extern const Par kTituloFase;
extern const Par kEjeFase;
extern const Par kPredicho;
extern const Par kMedido;
extern const Par kFuera;     // %1: threshold (°)
extern const Par kNotaFase;  // %1: RMS (°), %2 of %3 points, %4: threshold (°)
extern const Par kSinFases;
extern const Par kTituloProny;
extern const Par kColumnaTau;
extern const Par kColumnaE;  // %1: psi or MPa
extern const Par kColumnaG;
extern const Par kResumen;  // %1: E0, %2: E∞, %3: unit, %4: largest |E*| difference (%)
extern const Par kSinProny;
extern const Par kEjeTiempo;
extern const Par kEjeRelajacion;  // %1: psi or MPa
extern const Par kRelajacion;
extern const Par kVacio;
extern const Par kBotonCsv;
extern const Par kBotonCopiarAbaqus;
extern const Par kBotonGuardarAbaqus;
extern const Par kBotonCopiarAnsys;
extern const Par kBotonGuardarAnsys;
extern const Par kCopiado;  // %1: Abaqus or ANSYS
extern const Par kSinResultados;
}  // namespace visco
// The Design tab (PanelDiseno.cpp, Ventana_design.cpp) and the confidence band of the Solution
// plot. %1, %2 … are filled in there.
namespace diseno {
extern const Par kPestana;
extern const Par kVacio;
extern const Par kTituloTabla;        // %1: psi or MPa
extern const Par kColumnaT;           // %1: °F or °C
extern const Par kColumnaFrecuencia;  // %1: frequency (Hz), %2: psi or MPa
extern const Par kSinTabla;           // the table cannot be formed
extern const Par kCopiarTabla;
extern const Par kTablaCopiada;
extern const Par kTituloFactores;
extern const Par kColumnaLogA;
extern const Par kColumnaTipo;
extern const Par kEnsayada;
extern const Par kDeDiseno;
extern const Par kEjeLogA;
extern const Par kEjeTemperatura;  // %1: °F or °C
extern const Par kLeyendaEnsayadas;
extern const Par kLeyendaDiseno;
extern const Par kCurvaLogA;
extern const Par kTituloIncertidumbre;
extern const Par kColumnasIncertidumbre[5];
extern const Par kNotaIncertidumbre;  // %1 degrees of freedom, %2 Student's t, %3 s²
extern const Par kSinIncertidumbre;   // %1: the reason
extern const Par kPocosDatos;         // %1 data points, %2 parameters
extern const Par kSingular;
extern const Par kEnLimite;  // %1: the parameter
extern const Par kExportarLibro;
extern const Par kAyudaLibro;
extern const Par kSinLibro;
// The tested temperatures' columns of the shift factors: the test temperatures and the check of
// the shift function against free shifts.
extern const Par kColumnasEnsayos[4];  // %1 in the mean temperature's: °F or °C
extern const Par kUnaFrecuencia;       // why a test temperature has no free shift
extern const Par kSinLibreFinito;
extern const Par kAyudaEnsayos;
extern const Par kAyudaEnsayo;  // %1 rows, %2 frequencies
extern const Par kAyudaSerie;   // %1 the series label
extern const Par kSinResultados;
extern const Par kLibroFallo;  // %1 the file, %2 the reason
extern const Par kBanda;
extern const Par kAyudaBanda;
// Design cells beyond the data: the legend under the table, the phase table's title and the
// cells' tooltips.
extern const Par kLeyendaExtrapolado;  // %1–%2 %3 the tested temperatures, %4–%5 the reduced frequencies (Hz)
extern const Par kTituloFaseModelo;
extern const Par kTituloFasePendiente;
extern const Par kMagnitudModulo;  // the selector of what the table shows
extern const Par kMagnitudFase;
extern const Par kAyudaFase;
extern const Par kExtrapolado;
extern const Par kFueraTemperatura;  // %1 %2 the design temperature, %3–%4 the tested ones
extern const Par kFueraFrecuencia;   // %1 the cell's reduced frequency, %2–%3 the data's (Hz)
}  // namespace diseno
// Warnings of the file operations.
extern const Par kAdvertencia;          // the warnings' title
extern const Par kArchivoNoValido;      // the invalid-file box's first line
extern const Par kNoSeEscribio;         // %1 the file, %2 the reason
extern const Par kFilasOmitidas;        // %1 the rows the table holds, %2 the rows left out
extern const Par kResultadosNoValidos;  // the shown results are no numbers
// File-dialog filters that are the program's own (the specified ones stay fixed texts).
extern const Par kFiltroLibro;
extern const Par kFiltroAbaqus;
extern const Par kFiltroAnsys;
extern const Par kFiltroLsdyna;
// Why a data file was refused as text: line and column (or byte) and the reason.
extern const Par kCsvNoTexto;      // %1 line, %2 byte
extern const Par kCsvComillas;     // %1 line, %2 column
extern const Par kCsvCamposDeMas;  // %1 line, %2 column
extern const Par kCsvSinLineas;
extern const Par kCsvSinDatos;
extern const Par kCsvColumnasDeMas;        // %1 line, %2 column, %3 the most columns
extern const Par kCsvMiles;                // %1 line, %2 column, %3 the cell: a thousands separator?
extern const Par kMiles;                   // %1 a typed text: a thousands separator?
extern const Par kEncabezadoMezcla;        // load error detail: units of both systems
extern const Par kEncabezadoFueraDeSitio;  // load error detail: a unit over the wrong column
// ---- the last solve: its notice, its status line, the unit question, detailed messages
extern const Par kAjustarC;              // check box beside C1/C2
extern const Par kAjusteReferencia;      // checkable menu item
extern const Par kAvisoDesactualizado;   // %1 units, %2 method, %3 Tref with its unit
extern const Par kAjusteOptimo;          // status line: "%1" is S
extern const Par kAjusteRef;             // status line: %1 S, %2 iterations
extern const Par kConstantesAjustadas;   // ", C1 = %1, C2 = %2 K"
extern const Par kConstantesSinAjustar;  // the same when the fit kept the typed ones
extern const Par kTopeIteraciones;       // the reference fit's stops short of convergence
extern const Par kBusquedaLineal;
extern const Par kNoFinito;
extern const Par kEnCota;          // %1 the parameters held at a bound
extern const Par kWlfNoAdecuadas;  // added to kEnCota under the WLF models
extern const Par kSinVariacion;        // le_r2, le_sesy when the moduli do not vary
extern const Par kSinVariacionEstado;  // the status line's warning then
extern const Par kCopiarParametros;    // button and menu item
extern const Par kParametrosCopiados;  // status bar after the copy
extern const Par kWlfAjustado;     // the method named in the notice under fitted C1, C2
extern const Par kPreguntaUnidadesTitulo;
extern const Par kPreguntaUnidadesTexto;  // %1 old units, %2 new units
extern const Par kConvertir;
extern const Par kSoloEtiquetas;
extern const Par kColumnas[4];  // table columns named in a message
extern const Par kCampoTref;
extern const Par kCampoC1;
extern const Par kCampoC2;
extern const Par kFila;          // "Fila %1"
extern const Par kDetalleCampo;  // %1 where, %2 the text found

// ---- CSV for decimal-comma spreadsheets
extern const Par kFiltroPuntoYComa;  // the second file type of every CSV export
extern const Par kComaDecimal;       // checkable menu item: table copies with decimal commas

// Where a parameter held at a bound is named in the status line ("delta" → the lower asymptote).
QString nombreParametro(const std::string& nombre, const QString& idioma);

}  // namespace textos
