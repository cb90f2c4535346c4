// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one main window: builds itself from the form GUI.ui, owns every piece of state of the
// application, and runs the workflows (solve, data check, load, export, help) in its slots.
// Each workflow lives in its own source file (Ventana_*.cpp); this header is shared by them.

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Arrenius.h"
#include "csv.h"
#include "replicates.h"
#include "solve.h"
#include "project.h"
#include "viscoelastic.h"
#include <memory>

class QAction;
class QActionGroup;
class QPixmap;
class QDragEnterEvent;
class QDropEvent;
class QTranslator;
class QUndoStack;
class QCheckBox;
class QFile;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QDoubleSpinBox;
class QTabWidget;
class QTimer;
class QLockFile;
class QListWidget;
class QDateTime;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class Figure;
struct FotoTabla;
class NavToolbar;
class PanelVisco;
class PanelDiseno;
class PanelModelos;
class PanelComparacion;
namespace kvapp {
class PestanaResultado;
class PestanaSolucion;
class PestanaRevision;
}
class QCPGraph;
namespace kvapp {
class TablaEntrada;
class DialogoReplicas;
}  // namespace kvapp
namespace kv {
struct Uncertainty;
struct TableCell;
}

// A value of the table or of an input field that does not read as a number: where it is and
// the text found, so the warning can name it and select it. Still a kv::ComputationError.
class ErrorEntrada : public kv::ComputationError {
public:
    // miles: the text ("1,234") may group thousands as well as hold a decimal comma.
    ErrorEntrada(int fila, int columna, const QString& texto, bool miles = false)
        : kv::ComputationError(kv::Reason::NotANumber, fila + 1, static_cast<kv::DataColumn>(columna)),
          fila(fila),
          columna(columna),
          texto(texto),
          miles(miles) {}
    ErrorEntrada(QLineEdit* campo, const QString& texto, bool miles = false)
        : kv::ComputationError(kv::Reason::NotANumber), campo(campo), texto(texto), miles(miles) {}
    int fila = -1;  // table cell, 0-based; -1 for a field
    int columna = -1;
    QLineEdit* campo = nullptr;
    QString texto;
    bool miles = false;
};

class Ventana : public QMainWindow {
    Q_OBJECT

public:
    // Reads GUI.ui (working directory, beside the executable, or ../share/korvel-vistrel);
    // throws std::runtime_error naming the file or the missing widget when the form cannot be
    // used (main() reports it and exits).
    explicit Ventana(QWidget* parent = nullptr);
    ~Ventana() override;

    // Readers of the table (first spinBox rows). Throw kv::ComputationError on a cell that
    // does not read as a number.
    kv::DataMatrix tomardat() const;  // T °F, f Hz, E ksi (SI converted)
    kv::RawMatrix tomardatA() const;  // the four columns as typed, never converted

    // Top-left corner that centres a frame of `marco` pixels on a screen of `pantalla` pixels;
    // each coordinate truncated toward zero (negative when the frame is the larger).
    static QPoint posicionCentrada(const QSize& pantalla, const QSize& marco);

    // Window placement on the screens of the moment (logical pixels; Ventana_desktop.cpp).
    // `bordes`: what the window manager adds around the client area (title bar on top).
    // The window's minimum: the form's, lowered to what fits inside `disponible`.
    static QSize minimoEnPantalla(const QSize& formulario, const QRect& disponible, const QMargins& bordes);
    // The client geometry of a first start: the form's size bounded to the available area (panels
    // excluded) and the frame centred there, never above or left of it.
    static QRect colocacionInicial(const QSize& formulario, const QRect& disponible, const QMargins& bordes);
    // Whether a saved frame (title bar included) still lies on one of `disponibles`.
    static bool lugarEnPantalla(const QRect& marco, const QVector<QRect>& disponibles);

public slots:
    // --- start-up and window (Ventana.cpp)
    void fileQuit();
    void valueC();
    void valueTemp();
    void valueTempCopy();
    // --- solve (Ventana_solve.cpp)
    void solve();
    void valueFrec();
    void copiarParametros();  // full-precision parameters with names and units, to the clipboard
    // --- language, units, method (Ventana.cpp, texts.cpp)
    void idEsp();
    void idIng();
    void comboUnit();
    void comboWill();
    // --- table editing (Ventana_table.cpp)
    void activarBotones();
    // --- data check (Ventana_check.cpp)
    void compDat();
    // --- files (Ventana_files.cpp)
    void cargar();
    void cargarRuta(const QString& ruta);  // the load after the file dialog (also drops, recent files)
    // Files named on the command line (a file manager's "Open with"): the first is loaded as the
    // load button does; the others are named in the status bar as not opened (Ventana_desktop.cpp).
    void abrirArchivos(const QStringList& rutas);  // command line and drops
    // Test machines' summary files, one specimen each, as the rows of the mixture on screen;
    // points failing the quality limits are listed and offered for exclusion (Ventana_resumenes.cpp).
    void cargarResumenes(const QStringList& rutas);
    static bool sonResumenes(const QStringList& rutas);  // every file is a summary file
    void archiBaseKsi();
    void archiBaseMPa();
    void archiEjem();
    void save();
    // --- help (Ventana_help.cpp)
    void usBas();
    void archiMan();
    void about();

protected:
    void keyPressEvent(QKeyEvent* event) override;         // Ventana_table.cpp
    void closeEvent(QCloseEvent* event) override;          // Ventana.cpp
    void dragEnterEvent(QDragEnterEvent* event) override;  // Ventana_desktop.cpp
    void dropEvent(QDropEvent* event) override;            // Ventana_desktop.cpp

    // Every modal question goes through one of these, so tests can answer them.
    // The solve/check warning; `detalle` names the row and column or the field and the text
    // found (or the engine's reason), on a line of its own below the fixed text.
    virtual void errorD(const QString& detalle);  // Ventana_solve.cpp
    void errorD() { errorD(QString()); }
    virtual bool confirmarSalida();  // Ventana.cpp
    virtual QString _abrirArchivo(const QString& sugerenciaDir, const QString& sugerenciaTipo);
    virtual QString _guardarArchivo(const QString& sugerenciaDir, const QString& sugerenciaTipo);
    // The save dialog with several file types ("a;;b"); `tipoElegido` holds the type shown
    // first and comes back as the one the user chose (Ventana_csv.cpp).
    virtual QString _guardarArchivoTipo(const QString& sugerenciaDir, const QString& tipos,
                                        QString& tipoElegido);
    virtual int errorUnidadesArchivo(const QString& unidadesSeleccionadas, const QString& unidadesArchivo);
    virtual void errorCarg(const QString& detalle = QString());  // detail: what was refused
    QString rutaEnCarga;  // the file being loaded, named in the invalid-file box
    // Unit switch with data in the table: true converts the table's temperatures, moduli and
    // Tref to the new units, false only relabels them (Ventana_solution.cpp).
    virtual bool preguntarConversion(const QString& desde, const QString& hacia);
    virtual void avisoArchivo(const QString& title, const QString& text);  // other file warnings
    virtual bool abrirDocumento(const QString& nativePath);                // Ventana_help.cpp

    void _checkLanguage(const QString& codigo);

    // ---- state
    QSettings settings{QStringLiteral("Korvel-Vistrel"), QStringLiteral("AppData")};
    QString idioma;
    std::optional<QString> dirCargarDatos;
    std::optional<QString> dirArchivoBase;
    std::optional<QString> dirArchivoEjemplo;
    std::optional<QString> dirResultadosCSV;
    QString unidadesArchivo;
    QString unidadesSeleccionadas;

    // The last successful solve, whole: what is shown or exported about it comes from here.
    std::optional<kv::Solution> solucion;
    // The least-squares optimum by default; the reference BFGS fit on request.
    kv::FitMethod metodoAjuste = kv::FitMethod::Optimum;

    // ---- the last solve against the inputs (Ventana_solution.cpp)
    // The parameter fields' texts as the solve wrote them: while they are unchanged the
    // modulus at a frequency comes from the full-precision parameters of `solucion`.
    QStringList parametrosMostrados;
    // True from an input change after a solve until the next solve (the notice shows).
    bool solucionDesactualizada = false;
    // Rows beyond the row count, kept by row index (four cell texts) until the count is
    // raised again; a load or template replaces the table and forgets them.
    std::map<int, std::array<QString, 4>> filasOcultas;
    // Set while the window itself switches the units (a load): no conversion question.
    bool cambioUnidadesInterno = false;
    int unidadesAnteriores = 0;  // comboBox_2 index before the switch being handled
    // The texts of the last conversion, by place ("c r,c" a cell, "o r,c" a row beyond the
    // count, "tref"): converting back restores a text that was not edited in between exactly
    // ("14", "2194"), instead of its conversion there and back ("14.0", "2194.000001").
    struct RecuerdoConversion {
        int desde = 0;                                          // comboBox_2 index converted from
        std::map<QString, std::pair<QString, QString>> textos;  // place → (before, after)
    };
    std::optional<RecuerdoConversion> recuerdoConversion;
    // What a unit switch changes besides the table's cells, for its undo and redo.
    struct EstadoUnidades {
        int indice = 0;
        std::map<int, std::array<QString, 4>> ocultas;
        QString tref;
        std::optional<RecuerdoConversion> recuerdo;
    };
    EstadoUnidades estadoUnidades() const;
    void restaurarUnidades(const EstadoUnidades& estado);
    // One undoable step: the switch and its conversion together, the selector included.
    void registrarCambioUnidades(const EstadoUnidades& antes, const FotoTabla& tablaAntes);
    QCheckBox* chkAjustarC = nullptr;
    QAction* aAjusteReferencia = nullptr;
    QAction* aComaDecimal = nullptr;  // File > table copies with decimal commas (remembered)
    QLabel* lb_aviso = nullptr;   // the notice: results older than the inputs
    QLabel* lb_estado = nullptr;  // the status line: how the fit went
    QPushButton* btnCopiarParametros = nullptr;  // under the parameters; enabled by a solve
    QAction* aCopiarParametros = nullptr;        // File menu, Ctrl+Shift+C

    // The offscreen tests' window reaches the widgets below as a friend; nothing else does.
    friend class VentanaPruebaBase;

private:
    // ---- menus
    QMenu* file_menu = nullptr;
    QAction* salir = nullptr;
    QMenu* arch = nullptr;
    QAction* aBaseKsi = nullptr;
    QAction* aBaseMPa = nullptr;
    QAction* aEjem = nullptr;
    QMenu* help_idioma = nullptr;
    QAction* aEsp = nullptr;
    QAction* aIng = nullptr;
    QMenu* help_menu = nullptr;
    QAction* aGuia = nullptr;
    QAction* aMan = nullptr;
    QAction* aboutButton = nullptr;

    // ---- desktop conventions (Ventana_desktop.cpp): File menu entries, window-wide shortcuts,
    // recent files, the language check marks, table undo, Qt's own texts in the language.
    QAction* aCargar = nullptr;    // File > Load data (Ctrl+O)
    QAction* aExportar = nullptr;  // File > Export results (Ctrl+S)
    QMenu* menuRecientes = nullptr;
    QAction* aResolver = nullptr;  // F5, window-wide, not in a menu
    QActionGroup* grupoIdioma = nullptr;
    QUndoStack* pilaDeshacer = nullptr;  // table edits
    QAction* aDeshacer = nullptr;        // Ctrl+Z, while the table has the focus
    QAction* aRehacer = nullptr;         // Ctrl+Y
    QTranslator* traductorQt = nullptr;  // qtbase_es.qm, installed while the window is in Spanish
    QStringList recientes;               // last files loaded, newest first

    // ---- plots
    Figure* figure = nullptr;
    NavToolbar* toolbar = nullptr;
    Figure* figure2 = nullptr;
    NavToolbar* toolbar2 = nullptr;
    Figure* figure3 = nullptr;
    NavToolbar* toolbar3 = nullptr;
    PanelVisco* panelVisco = nullptr;    // the Viscoelastic tab, made from code
    PanelDiseno* panelDiseno = nullptr;  // the Design tab, made from code
    QCheckBox* chkBanda = nullptr;       // the 95 % band on the Solution plot
    // The band's two graphs while they are drawn; a cleared plot deletes them (null then).
    QPointer<QCPGraph> bandaInferior;
    QPointer<QCPGraph> bandaSuperior;

    // ---- widgets of the form, found by object name
    QTabWidget* tabWidget = nullptr;
    QTableWidget* tableWidget = nullptr;
    QSpinBox* spinBox = nullptr;
    QPushButton* datButton = nullptr;
    QLineEdit* le_temp = nullptr;
    QLineEdit* le_temp_copy = nullptr;
    QComboBox* comboBox = nullptr;
    QLabel* labModelo = nullptr;
    QComboBox* comboModelo = nullptr;  // the master-curve model, beside the method selector
    QComboBox* comboBox_2 = nullptr;
    QLabel* labC1 = nullptr;
    QLineEdit* lineC1 = nullptr;
    QLabel* labC2 = nullptr;
    QLineEdit* lineC2 = nullptr;
    QPushButton* resButton = nullptr;
    QPushButton* resButton2 = nullptr;
    QPushButton* compData = nullptr;
    QPushButton* saveButt = nullptr;
    QToolButton* toolButton = nullptr;
    QLineEdit* lineEdit = nullptr;
    QLineEdit* lineEdit_2 = nullptr;
    QLineEdit* lineEdit_3 = nullptr;
    QLineEdit* lineEdit_4 = nullptr;
    QLineEdit* lineEdit_5 = nullptr;
    QLineEdit* le_r2 = nullptr;
    QLineEdit* le_sesy = nullptr;
    QLabel* lb_r2 = nullptr;
    QLineEdit* le_f = nullptr;
    QLineEdit* le_m = nullptr;
    QLabel* img = nullptr;
    QLabel* img2 = nullptr;
    QLabel* img3 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* verticalLayout_12 = nullptr;
    QVBoxLayout* verticalLayout_13 = nullptr;
    // Caption labels whose texts follow the language and units.
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_10 = nullptr;
    QLabel* label_12 = nullptr;
    QLabel* label_13 = nullptr;
    QLabel* label_14 = nullptr;
    QLabel* label_15 = nullptr;
    QLabel* label_16 = nullptr;
    QLabel* label_17 = nullptr;
    QLabel* label_18 = nullptr;
    QLabel* label_20 = nullptr;
    QLabel* label_21 = nullptr;
    QLabel* label_22 = nullptr;
    QLabel* label_23 = nullptr;
    QLabel* label_24 = nullptr;

private:
    // Helpers of the workflows; each file adds its own below its marker.
    // -- Ventana.cpp
    void cargarFormulario();
    void buscarWidgets();
    void crearMenus();
    void crearGraficos();
    void conectar();
    std::optional<QString> leerDirectorio(const char* clave);
    void escribirTexto(const QString& elemento, const QString& texto);
    void escribirTextosUnidades(bool incluirC2);
    void aplicarIdioma(const QString& codigo);
    bool unidadesSI() const;
    // -- Ventana_desktop.cpp
    void crearAccionesEscritorio();
    void escribirTextosEscritorio();
    void cambiarTraduccionQt();
    void restaurarGeometria();
    void guardarGeometria();
    void colocarEnPantalla();
    void anchoCampos();
    void agregarReciente(const QString& ruta);
    void llenarRecientes();
    void anteponerReciente(QStringList& lista, const QString& clave, const QString& ruta);
    void llenarMenuRecientes(QMenu* menu, QStringList& lista, const QString& clave,
                             const std::function<void(const QString&)>& abrir);
    void abrirReciente(const QString& ruta);
    void confirmarEnEstado(const QString& texto);
    void prepararBarras();
    // A picture for this screen's pixel density: "name@2x.ext" where the density calls for
    // it and the file exists, else the file itself.
    QPixmap imagenNitida(const QString& archivo) const;
    // The pictures decoded off the main thread while the form is built: the equation reduced
    // to `altura` device-independent pixels at density `ratio`, and every size of the icon.
    struct ImagenesDeInicio {
        QImage ecuacion;
        QVector<QImage> icono;
    };
    static ImagenesDeInicio leerImagenesDeInicio(int altura, qreal ratio);
    void cargaTerminada(const QString& ruta);  // recent files, status bar, a fresh undo history
    // Keeps the change from `antes` to the table as it is now on the undo stack (nothing when
    // the edit changed nothing).
    void registrarEdicion(const FotoTabla& antes, const QString& texto);
    FotoTabla fotoTabla() const;
    void restaurarAparte(const QVariantList& filas);
    // -- Ventana_solve.cpp
    kv::SolveInput leerEntrada() const;
    void mostrarFallo(const std::exception& e);
    // -- Ventana_solution.cpp
    void crearControlesSolucion();
    // The Solution tab: parameters, statistics, the master curve and its band.
    std::unique_ptr<kvapp::PestanaSolucion> pestanaSolucion;
    void crearPestanaSolucion();
    void marcarDesactualizada();
    void escribirEstado();
    // The catalogue's models and shift functions (Ventana_modelos.cpp).
    void crearSelectorModelo();
    void crearPestanaModelos();
    void escribirTextosModelos();  // on every language switch
    std::string modeloElegido() const;
    void mostrarParametros(const kv::Solution& s);
    QString avisoLibres(const kv::Solution& s) const;
    std::string parametrosCatalogoPortapapeles(const kv::Solution& s) const;
    void compararModelos();
    void usarModelo(const QString& modelo, const QString& desplazamiento);
    std::vector<std::pair<QLabel*, QLineEdit*>> camposExtra;  // parameters beyond the five
    PanelModelos* panelModelos = nullptr;  // the notice and the status line, in the current language
    void cambiarAjusteReferencia(bool referencia);
    void convertirUnidades(bool aSI);
    void ajustarFilas(int filas);
    void olvidarFilasOcultas();
    // -- Ventana_table.cpp
    void borrarSeleccion();  // Delete: clears the first selected range
    bool copiarSeleccion();  // Copy: bounding box of all selected cells; false if none
    void pegar();            // Paste from the anchor of the first range, then activarBotones
    // -- Ventana_files.cpp
    QString rutaSugerida(const std::optional<QString>& dir, const QString& nombre) const;
    void recordarDirectorio(std::optional<QString>& atributo, const QString& clave,
                            const QString& rutaElegida);
    bool escribirArchivo(const QString& ruta, const std::string& bytes);
    // The same safe save for a writer that fills the file by name (the workbook); a failed
    // write is shown and gives false, any other exception of the writer goes to the caller.
    bool escribirArchivoCon(const QString& ruta, const std::function<void(const std::string&)>& escribir);
    bool abrirArchivoDatos(const QString& ruta, QFile& archivo);
    bool marcasExclusion(const kv::InputFile& archivo, std::vector<bool>& excluidas);
    void escribirPlantilla(std::optional<QString>& dir, const QString& clave, const QString& nombre,
                           const std::string& bytes);
    void avisoFilasOmitidas(std::size_t omitidas);
    // -- Ventana_csv.cpp: the CSV dialect of exports and table copies
    void crearAccionComaDecimal();
    // File > "Informe PDF…" (Ctrl+P), Ventana_report.cpp: the last solve as a PDF report.
    void crearAccionInforme();
    void informePdf();
    QAction* aInforme = nullptr;
    QString archivoDatos;  // the data file loaded last, named in the report's header
    // Edit menu and access keys (Ventana_edit.cpp).
    QMenu* menuEdicion = nullptr;
    QAction* aInsertarArriba = nullptr;  // Ctrl+Shift+Up
    QAction* aInsertarAbajo = nullptr;   // Ctrl+Shift+Down
    QAction* aBorrarFilas = nullptr;     // Ctrl+-
    void crearMenuEdicion();
    void escribirTextosEdicion();
    void insertarFila(bool debajo);
    void borrarFilas();
    void ponerAceleradores();
    void cambiarComaDecimal(bool coma);
    // The CSV save dialog: the program's own type first, the semicolon/decimal-comma type
    // second, the last choice preselected and remembered. Empty when cancelled.
    QString guardarCsv(const QString& sugerencia, kv::CsvDialect& dialecto);
    // -- Ventana_check.cpp: the Checkup tab (the data check's diagrams, the model's curves)
    std::unique_ptr<kvapp::PestanaRevision> pestanaRevision;
    void crearPestanaRevision();
    // -- Ventana_visco.cpp
    enum class BloqueFem { Csv, Abaqus, Ansys, LsDyna };
    void crearPestanaVisco();
    void actualizarVisco();  // after a change of the fields under its table
    // The phase-angle column of the rows in use (degrees); NaN for a cell that is not a number,
    // which leaves that row out of the phase-angle check and nothing else.
    std::vector<double> fasesTabla() const;
    std::optional<kv::PronySeries> serieProny() const;
    std::optional<std::string> textoBloque(BloqueFem bloque);  // warns when there is none
    void exportarPronyCsv();
    void copiarBloque(BloqueFem bloque);
    void guardarBloque(BloqueFem bloque);
    // -- Ventana_design.cpp
    void crearPestanaDiseno();
    void actualizarDiseno();  // the band on the Solution plot, after the tabs
    void cambiarBanda(bool visible);
    void dibujarBanda(const kv::Uncertainty& u);
    // Each shown parameter's standard error and 95 % interval as its field's tooltip.
    void ponerIntervalosParametros(const std::vector<std::vector<kv::TableCell>>& filas);
    void copiarTablaDiseno();
    void exportarLibro();
    // -- Ventana_project.cpp: the project file (.kvproj) behind the window. The window shows
    // one mixture of `proyecto`; the others are kept as read and written back on save.
public:
    // The answer to the question before edited work is discarded.
    enum class Descarte { Guardar, Descartar, Cancelar };
    // Opens a project file into the window (the menu, recent projects, a dropped or named file).
    bool abrirProyectoRuta(const QString& ruta);
    bool guardarProyecto();      // File > Save project; Save as when the project has no file yet
    bool guardarProyectoComo();  // File > Save project as…
    void nuevoProyecto();        // File > New project
    void abrirProyecto();        // File > Open project…

protected:
    virtual Descarte preguntarDescarte();  // Save / Discard / Cancel
    // The recovery copy left by a window that ended without closing: true restores it.
    virtual bool preguntarRecuperacion(const QString& copia, const QDateTime& fecha);
    // The reason typed for excluding rows; nullopt when the user cancels (Ventana_table.cpp).
    virtual std::optional<QString> preguntarMotivo();
    // The load dialog, several files at once (Ventana_files.cpp).
    virtual QStringList _abrirArchivos(const QString& sugerenciaDir, const QString& sugerenciaTipo);
    // The points of summary files that fail the quality limits, one per line with the reason:
    // true excludes them all from the fit with that reason (Ventana_resumenes.cpp).
    virtual bool ofrecerExclusionCalidad(const QString& lista);

public:
    // Where recovery copies are written: the program's folder under the user's data folder.
    static QString carpetaRecuperacion();

protected:
    kv::Project proyecto;
    int mezclaActual = 0;
    QString rutaProyecto;  // empty while the project has never been saved
    QTimer* temporizadorRecuperacion = nullptr;

private:
    QAction* aNuevoProyecto = nullptr;
    QAction* aAbrirProyecto = nullptr;
    QAction* aGuardarProyecto = nullptr;
    QAction* aGuardarProyectoComo = nullptr;
    QMenu* menuProyectosRecientes = nullptr;
    QStringList proyectosRecientes;
    kv::Mixture mezclaInicial;  // what a new project shows: the window as it started
    int metodoMostrado = -1;    // comboBox index when the mixture was shown
    int modeloMostrado = -1;    // comboModelo index when the mixture was shown
    bool mostrandoProyecto = false;
    std::unique_ptr<QLockFile> cerrojoRecuperacion;
    void crearAccionesProyecto();
    void escribirTextosProyecto();
    void llenarProyectosRecientes();
    void conectarModificaciones();
    void marcarModificado();
    void actualizarTitulo();
    // True when the window's work may be replaced: nothing unsaved, or saved or discarded now.
    bool puedeDescartar();
    kv::Mixture mezclaDeVentana() const;
    void mostrarMezcla(const kv::Mixture& m);
    void mostrarProyecto(kv::Project p, const QString& ruta);
    kv::Project proyectoDeVentana() const;
    bool escribirProyecto(const QString& ruta);
    QString rutaRecuperacion() const;
    void escribirRecuperacion();
    void borrarRecuperacion();
    void ofrecerRecuperacion();
    // -- Ventana_mixtures.cpp: the project's mixtures beside the table
protected:
    virtual std::optional<QString> preguntarNombreMezcla(const QString& actual);
    virtual bool confirmarQuitarMezcla(const QString& nombre);
    void anadirMezcla();
    void renombrarMezcla();
    void duplicarMezcla();
    void quitarMezcla();
    void moverMezcla(int paso);  // -1 up, +1 down
    void cambiarMezcla(int indice);
    QListWidget* listaMezclas = nullptr;

private:
    QLabel* lbMezclas = nullptr;
    QPushButton* btnMezclaNueva = nullptr;
    QPushButton* btnMezclaRenombrar = nullptr;
    QPushButton* btnMezclaDuplicar = nullptr;
    QPushButton* btnMezclaQuitar = nullptr;
    QPushButton* btnMezclaSubir = nullptr;
    QPushButton* btnMezclaBajar = nullptr;
    void crearListaMezclas();
    void escribirTextosMezclas();
    void llenarListaMezclas();
    void guardarMezclaActual();
    QString nombreLibre(const QString& base) const;  // base, else "base (2)", "base (3)"…
    kv::Mixture mezclaVacia(const QString& base) const;
    void insertarMezcla(kv::Mixture m);              // after the current one, then shown
    bool anadirMezclaDeArchivo(const QString& ruta); // a data file as a new mixture; false: not loaded
    bool tablaConDatos() const;                      // any cell not blank
    // -- Ventana_table.cpp: rows excluded from the fit, with their reasons
protected:
    bool filaExcluida(int fila) const;
    QString motivoExclusion(int fila) const;
    void excluirFila(int fila, bool excluida, const QString& motivo);
    void excluirSeleccion(bool excluir);
    void pintarExclusiones();
    // Rows from summary files whose quality indicators fail the limits: marked in the row
    // header and the cells' tooltips with the reason (Ventana_resumenes.cpp).
    void pintarCalidad();
    QString motivoCalidad(const kv::ProjectRow& fila) const;  // empty: passes or no indicators
    // The quality indicators of the rows on screen, by the row's cells and specimen: they follow
    // a row that moves, and a row edited by hand no longer has them.
    std::map<std::string, kv::QualityIndicators> calidadFilas;
    static std::string claveCalidad(const kv::ProjectRow& fila);
    void recordarCalidad(const kv::Mixture& m);
    void menuTabla(const QPoint& pos);
    std::vector<bool> filasExcluidas() const;  // one flag per row in use
    // The last solve's excluded rows on the master-curve plot: hollow, at their reduced frequency.
    void dibujarExcluidas(double tamano);
    bool pintandoExclusiones = false;

    // -- Ventana_replicas.cpp: replicate specimens (the specimen column, the Replicates window,
    // fitting every row or the means). The input table (rows, units, exclusions, specimens)
    // gives the solve and the project their rows.
protected:
    kvapp::TablaEntrada* tablaEntrada = nullptr;
    kvapp::DialogoReplicas* dialogoReplicas = nullptr;  // made when first opened
    QAction* aReplicas = nullptr;
    QAction* aColumnaProbetas = nullptr;
    bool ajustarMedias = false;                          // the mixture's choice, kept in the project
    double limiteCv = kv::kReplicateCvLimitPercent;      // percent; the user's, kept in the settings
    void crearReplicas();
    void escribirTextosReplicas();
    void abrirReplicas();
    void actualizarReplicas();  // soon: a paste's many cell changes make one refresh
    void refrescarReplicas();   // now
    QTimer* temporizadorReplicas = nullptr;
    std::vector<kv::ReplicateGroup> gruposReplicas() const;  // in the table's units
    int filaDeTabla(int filaAjustada) const;  // a solved row (0-based) as the table's first row of it
    void cargarProbetas(const kv::InputFile& archivo, int filas);  // a data file's labels

    // -- Ventana_ensayos.cpp: test temperatures. The tolerance that groups measured
    // temperatures into test temperatures (the user's, kept in the settings in kelvin like the
    // CV limit, shown in the table's unit under Tref) and the series column's action.
protected:
    QLabel* labTolerancia = nullptr;
    QDoubleSpinBox* spinTolerancia = nullptr;
    QAction* aColumnaSerie = nullptr;
    double toleranciaK = kv::kTemperatureToleranceK;
    void crearTolerancia();  // before the side panel flows into columns
    void crearEnsayos();     // after the Edit menu's replicate actions
    void escribirTextosEnsayos();
    void mostrarTolerancia();  // the kept tolerance in the table's current unit
    void cambiarTolerancia(double grados);

private:
    // -- the result tabs (Design, Viscoelastic, Models, Comparison, Solution, Checkup), in the
    // order added; each is reached through the interface in a loop, never by name (Ventana_solve.cpp)
    std::vector<kvapp::PestanaResultado*> pestanas;
    void mostrarPestanas();   // after every solve: the last Solution, the project, the band
    void traducirPestanas();  // on a language switch: captions, texts, then mostrarPestanas()
    // -- Ventana_comparison.cpp: the Comparison tab
    PanelComparacion* panelComparacion = nullptr;
    void crearPestanaComparacion();
    void actualizarComparacion();  // the project as the window holds it, while the tab is shown
    void copiarTablaComparacion();

private:
    // -- Ventana_help.cpp
    // Shows the quick guide or the About box (Qt's about box, owned by the window); virtual so
    // tests can read what would be shown without a modal box.
    virtual void mostrarInformacion(const QString& titulo, const QString& texto);
    // -- Ventana_desktop.cpp: the form's side panels flow into columns on a short screen
    void panelesEnColumnas();
};
