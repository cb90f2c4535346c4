// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts.h"

namespace textos {

bool ingles(const QString& idioma) { return idioma == QLatin1String("In"); }

QString Par::en(const QString& idioma) const { return QString::fromUtf8(ingles(idioma) ? in : es); }

QString DeUnidades::en(const QString& idioma, bool unidadesSI) const {
    return (unidadesSI ? si : us).en(idioma);
}

const Par kNotaAashto{"De acuerdo con AASHTO R 62-13", "According to AASHTO R 62-13"};
const Par kSalirTitulo{"Salir ", "Exit"};
const Par kSalirTexto{"¿Seguro que quieres salir de la aplicación?",
                      "Are you sure you want to exit the application?"};
const Par kErrorTitulo{"Error", "Error"};
const Par kErrorTexto{"Algo salió mal. \nPor favor revise los datos.",
                      "Something went wrong. \nPlease check the input data."};
const Par kSinDispersion{"sin dispersión: los puntos no determinan el ajuste",
                         "no spread: the points do not determine the fit"};
const Par kEncabezadoEncontrado{"Encabezado encontrado: %1", "Header found: %1"};
const Par kNoEsArchivo{"%1 no es un archivo regular (carpeta, FIFO o dispositivo).",
                       "%1 is not a regular file (a folder, FIFO or device)."};
const Par kArchivoGrande{"El archivo tiene %1 MiB; no se aceptan archivos de datos de más de %2 MiB.",
                         "The file is %1 MiB; data files above %2 MiB are not accepted."};
const Par kEjeFrecuencia{"Frecuencia reducida (Hz)", "Reduced frequency (Hz)"};
const Par kEjeModuloPsi{"Módulo dinámico (PSI)", "Dynamic modulus (PSI)"};
const Par kEjeModuloMPa{"Módulo dinámico (MPa)", "Dynamic modulus (MPa)"};

// ---- the last solve: its notice, its status line, the unit question, detailed messages

const Par kAjustarC{"Ajustar C1 y C2", "Fit C1 and C2"};
const Par kAjusteReferencia{"Ajuste de referencia (BFGS)", "Reference fit (BFGS)"};
const Par kFiltroPuntoYComa{"CSV (separado por punto y coma, coma decimal) (*.csv)",
                            "CSV (semicolon-separated, decimal comma) (*.csv)"};
const Par kComaDecimal{"Copiar tablas con coma decimal", "Copy tables with decimal comma"};
const Par kAvisoDesactualizado{"Resultados para %1, %2, Tref %3 — los datos cambiaron: presione Resolver",
                               "Results for %1, %2, Tref %3 — the data changed: press Solve"};
const Par kAjusteOptimo{"Ajuste: óptimo de mínimos cuadrados, S = %1", "Fit: least-squares optimum, S = %1"};
const Par kAjusteRef{"Ajuste: referencia (BFGS), S = %1, %2 iteraciones",
                     "Fit: reference (BFGS), S = %1, %2 iterations"};
const Par kConstantesAjustadas{", C1 = %1, C2 = %2 K ajustadas", ", fitted C1 = %1, C2 = %2 K"};
const Par kConstantesSinAjustar{", C1 = %1, C2 = %2 K sin ajustar (se mantienen las escritas)",
                                ", C1 = %1, C2 = %2 K kept as typed (not fitted)"};
const Par kTopeIteraciones{
    "El ajuste de referencia se detuvo en su límite de iteraciones: puede no ser un mínimo",
    "The reference fit stopped at its iteration cap: it may not be a minimum"};
const Par kBusquedaLineal{"El ajuste de referencia se detuvo en la búsqueda lineal: puede no ser un mínimo",
                          "The reference fit stopped in its line search: it may not be a minimum"};
const Par kNoFinito{"El ajuste de referencia llegó a valores no finitos",
                    "The reference fit reached values that are not finite"};
const Par kEnCota{"Sin óptimo finito: %1 alcanza su límite", "No finite optimum: %1 reaches its bound"};
const Par kWlfNoAdecuadas{"; las constantes WLF pueden no ser adecuadas para estos datos",
                          "; the WLF constants may not suit these data"};
const Par kSinVariacion{"sin variación", "no variation"};
const Par kSinVariacionEstado{"Los módulos no varían: sin R² ni Se/Sy, no cumple AASHTO R 62",
                              "The moduli do not vary: no R² or Se/Sy, fails AASHTO R 62"};
const Par kCopiarParametros{"Copiar parámetros", "Copy parameters"};
const Par kParametrosCopiados{"Parámetros copiados con precisión completa",
                              "Parameters copied at full precision"};
const Par kWlfAjustado{"WLF con C1 y C2 ajustados", "WLF with fitted C1 and C2"};
const Par kPreguntaUnidadesTitulo{"Unidades de cálculo", "Calculation units"};
const Par kPreguntaUnidadesTexto{
    "La tabla tiene datos en %1.\n¿Convertir las temperaturas, los módulos y la temperatura de "
    "referencia a %2, o solo cambiar las etiquetas?",
    "The table holds data in %1.\nConvert the temperatures, moduli and reference temperature "
    "to %2, or only change the labels?"};
const Par kConvertir{"Convertir", "Convert"};
const Par kSoloEtiquetas{"Solo etiquetas", "Labels only"};
const Par kColumnas[4] = {{"Temperatura", "Temperature"},
                          {"Frecuencia", "Frequency"},
                          {"Módulo E*", "Modulus E*"},
                          {"Ángulo de fase", "Phase angle"}};
const Par kCampoTref{"Temperatura de referencia", "Reference temperature"};
const Par kCampoC1{"C1", "C1"};
const Par kCampoC2{"C2", "C2"};
const Par kFila{"Fila %1", "Row %1"};
const Par kDetalleCampo{"%1: «%2»", "%1: «%2»"};

QString nombreParametro(const std::string& nombre, const QString& idioma) {
    static const struct {
        const char* clave;
        Par texto;
    } nombres[] = {
        {"delta", {"la asíntota inferior (δ)", "the lower asymptote (δ)"}},
        {"max", {"la asíntota superior (max)", "the upper asymptote (max)"}},
        {"beta", {"β", "β"}},
        {"gamma", {"γ", "γ"}},
        {"dEa", {"ΔEa", "ΔEa"}},
        {"C1", {"C1", "C1"}},
        {"C2", {"C2", "C2"}},
    };
    for (const auto& n : nombres)
        if (nombre == n.clave) return n.texto.en(idioma);
    return QString::fromStdString(nombre);
}

QString mensajeMotor(const std::string& mensaje, const QString& idioma) {
    // The engine writes "row N: " before a fault of one data row.
    static const Par conocidos[] = {
        {"no hay filas de datos", "there are no data rows"},
        {"la temperatura no es un número finito", "the temperature is not a finite number"},
        {"la frecuencia no es un número finito", "the frequency is not a finite number"},
        {"el módulo no es un número finito", "the modulus is not a finite number"},
        {"la temperatura está en o bajo el cero absoluto", "the temperature is at or below absolute zero"},
        {"la frecuencia es cero o negativa", "the frequency is zero or negative"},
        {"el módulo es cero o negativo", "the modulus is zero or negative"},
        {"el módulo es demasiado grande para convertirlo a psi",
         "the modulus is too large to convert to psi"},
        {"la temperatura de referencia no es un número finito",
         "the reference temperature is not a finite number"},
        {"la temperatura de referencia está en o bajo el cero absoluto",
         "the reference temperature is at or below absolute zero"},
        {"las constantes WLF C1 y C2 deben ser números finitos",
         "the WLF constants C1 and C2 must be finite numbers"},
        {"exponencial fuera de rango", "exponential out of range"},
        {"potencia de diez fuera de rango", "power of ten out of range"},
        {"un módulo de la tabla de diseño sale del rango numérico",
         "a modulus of the design table is out of range"},
        {"el desplazamiento WLF divide por cero a esta temperatura",
         "WLF shift divides by zero at this temperature"},
    };
    QString resto = QString::fromStdString(mensaje);
    QString prefijo;
    static const QLatin1String kRow("row ");
    const int dosPuntos = resto.indexOf(QLatin1String(": "));
    if (resto.startsWith(kRow) && dosPuntos > 0) {
        prefijo =
            kFila.en(idioma).arg(resto.mid(kRow.size(), dosPuntos - kRow.size())) + QStringLiteral(": ");
        resto = resto.mid(dosPuntos + 2);
    }
    for (const Par& p : conocidos)
        if (resto == QLatin1String(p.in)) return prefijo + p.en(idioma);
    return prefijo + resto;
}

const std::vector<Fijo>& segunIdioma() {
    static const std::vector<Fijo> tabla{
        {"label", {"Método de cálculo", "Calculation method"}},
        {"label_2", {"Ingresar datos", "Enter data"}},
        {"label_3", {"Número de datos", "Number of data"}},
        {"label_4", {"Cargar datos", "Load data"}},
        {"label_10", {"Solución", "Solution"}},
        {"label_12", {"Frecuencia", "Frecuency"}},
        {"label_14", {"Datos de la ecuación", "Equation data"}},
        {"label_16", {"Gráfico del módulo dinámico", "Dynamic modulus graph"}},
        {"label_17", {"Ecuación", "Equation"}},
        {"label_18", {"Gráfico Cole Cole", "Cole Cole graph"}},
        {"label_20", {"Gráfico Black Space", "Black Space graph"}},
        {"label_23", {"Datos de comprobación", "Test data"}},
        {"label_24", {"Unidades de cálculo", "Calculation units"}},
        {"lb_r2", kNotaAashto},
        {"btnCopiarParametros", kCopiarParametros},
        {"aCopiarParametros", kCopiarParametros},
        {"resButton", {"Resolver", "Solve"}},
        {"resButton2", {"Resolver", "Solve"}},
        {"datButton", {"Cargar datos", "Load data"}},
        {"compData", {"Comprobación de datos", "Test data"}},
        {"saveButt", {"Pasar datos a CSV", "Export data to CSV"}},
        {"tabWidget:0", {"Entrada", "Input"}},
        {"tabWidget:1", {"Comprobación", "Checkup"}},
        {"tabWidget:2", {"Solución", "Solution"}},
        {"file_menu", {"Archivo", "File"}},
        {"arch", {"Archivos para carga de datos", "Files for loading data"}},
        // Titled in the language not shown, so a user lost in the other one finds it.
        {"help_idioma", {"Language", "Idioma"}},
        {"help_menu", {"Ayuda", "Help"}},
        {"salir", {"Salir", "Exit"}},
        {"aBaseKsi", {"Archivo base (ksi-F)", "Base file (ksi-F)"}},
        {"aBaseMPa", {"Arcchivo base (MPa-C)", "Base file (MPa-C)"}},
        {"aEjem", {"Archivo ejemplo (ksi-F)", "Example file (ksi-F)"}},
        {"aGuia", {"Guía rápida", "Quick guide"}},
        {"aMan", {"Manual de usuario", "User manual"}},
        {"aboutButton", {"Acerca de", "About"}},
        {"aAjusteReferencia", kAjusteReferencia},
        {"aComaDecimal", kComaDecimal},
        {"chkAjustarC", kAjustarC},
    };
    return tabla;
}

const std::vector<DeUnidades>& segunIdiomaYUnidades() {
    static const std::vector<DeUnidades> tabla{
        {"label_21",
         {"Temperatura de referencia (°F)", "Reference temperature (°F)"},
         {"Temperatura de referencia (°C)", "Reference temperature (°C)"}},
        {"label_22",
         {"Temperatura de referencia (°F)", "Reference temperature (°F)"},
         {"Temperatura de referencia (°C)", "Reference temperature (°C)"}},
        {"label_13", {"Módulo (PSI)", "Modulus value"}, {"Módulo (MPa)", "Modulus value (MPa)"}, true},
        // le_m shows MPa under SI units, so the English caption names MPa there.
        {"label_15",
         {"Valor de Módulo", "Modulus value (PSI)"},
         {"Valor de Módulo", "Modulus value (MPa)"},
         true},
        {"tableWidget:0", {"Temperatura (°F)", "Temperature (°F)"}, {"Temperatura (°C)", "Temperature (°C)"}},
        {"tableWidget:1", {"Frecuencia (Hz)", "Frecuency (Hz)"}, {"Frecuencia (Hz)", "Frecuency (Hz)"}},
        {"tableWidget:2", {"E* (ksi)", "E* (ksi)"}, {"E* (MPa)", "E* (MPa)"}},
        {"tableWidget:3",
         {"Ángulo de fase (°)", "Phase angle (°)"},
         {"Ángulo de fase (°)", "Phase angle (°)"}},
    };
    return tabla;
}

// ---- Desktop conventions

const Par kMenuCargar{"Cargar datos…", "Load data…"};
const Par kMenuExportar{"Exportar resultados…", "Export results…"};
const Par kMenuRecientes{"Archivos recientes", "Recent files"};
const Par kMenuSinRecientes{"(ninguno)", "(none)"};
const Par kMenuBorrarRecientes{"Borrar la lista", "Clear the list"};
const Par kDeshacer{"Deshacer", "Undo"};
const Par kRehacer{"Rehacer", "Redo"};
const Par kEdicionEscribir{"escribir en la tabla", "typing in the table"};
const Par kEdicionUnidades{"cambiar las unidades", "changing the units"};
const Par kEdicionPegar{"pegar", "paste"};
const Par kEdicionCortar{"cortar", "cut"};
const Par kEdicionBorrar{"borrar", "delete"};
const Par kEstadoExportado{"Exportado: %1", "Exported: %1"};
const Par kEstadoCargado{"Cargado: %1", "Loaded: %1"};
const Par kArchivoNoExiste{"%1 no existe.", "%1 does not exist."};
const Par kEstadoUnoALaVez{"Abierto: %1. La ventana contiene un conjunto de datos a la vez; %2 archivo(s) más no se abrieron.",
                           "Opened: %1. The window holds one data set at a time; %2 more file(s) not opened."};
const Par kEstadoFiguraGuardada{"Figura guardada: %1", "Figure saved: %1"};
const Par kEstadoFiguraCopiada{"Figura copiada al portapapeles", "Figure copied to the clipboard"};
const Par kRecienteNoExiste{"El archivo ya no existe:\n%1", "The file no longer exists:\n%1"};
const Par kCopiarFigura{"Copiar", "Copy"};
const Par kAyudaCopiarFigura{"Copiar la figura al portapapeles", "Copy the figure to the clipboard"};
const Par kAyudaGuardarFigura{"Guardar la figura (PNG, JPEG, BMP, PDF, SVG)",
                              "Save the figure (PNG, JPEG, BMP, PDF, SVG)"};
const Par kAyudaFigura{"Rueda: acercar o alejar · Arrastrar: desplazar · Doble clic: vista completa",
                       "Wheel: zoom · Drag: pan · Double-click: full view"};

const std::vector<Fijo>& ayudas() {
    static const std::vector<Fijo> tabla{
        {"tableWidget",
         {"Mediciones: temperatura, frecuencia, módulo dinámico y ángulo de fase, una fila cada una. "
          "Ctrl+C/Ctrl+V con hojas de cálculo, Supr borra, Ctrl+Z deshace.",
          "Measurements: temperature, frequency, dynamic modulus and phase angle, one row each. "
          "Ctrl+C/Ctrl+V with spreadsheets, Del clears, Ctrl+Z undoes."}},
        {"spinBox",
         {"Número de filas de la tabla en uso (1 a 999)", "Number of table rows in use (1 to 999)"}},
        {"datButton",
         {"Cargar las mediciones de un archivo CSV (Ctrl+O); también puede soltar el archivo en la ventana",
          "Load the measurements from a CSV file (Ctrl+O); you can also drop the file on the window"}},
        {"le_temp",
         {"Temperatura de referencia de la curva maestra", "Reference temperature of the master curve"}},
        {"le_temp_copy",
         {"Temperatura de referencia de la curva maestra", "Reference temperature of the master curve"}},
        {"comboBox",
         {"Función de desplazamiento: Arrhenius o Williams-Landel-Ferry",
          "Shift function: Arrhenius or Williams-Landel-Ferry"}},
        {"comboBox_2", {"Unidades de la tabla y de los resultados", "Units of the table and of the results"}},
        {"lineC1", {"Constante C1 de Williams-Landel-Ferry", "Williams-Landel-Ferry constant C1"}},
        {"lineC2", {"Constante C2 de Williams-Landel-Ferry", "Williams-Landel-Ferry constant C2"}},
        {"resButton", {"Ajustar la curva maestra (F5)", "Fit the master curve (F5)"}},
        {"resButton2", {"Ajustar la curva maestra (F5)", "Fit the master curve (F5)"}},
        {"compData",
         {"Dibujar los diagramas Black Space y Cole Cole de la tabla",
          "Draw the Black-space and Cole-Cole diagrams of the table"}},
        {"saveButt",
         {"Exportar los resultados a un archivo CSV (Ctrl+S)", "Export the results to a CSV file (Ctrl+S)"}},
        {"toolButton", {"Guía rápida (F1)", "Quick guide (F1)"}},
        {"le_f",
         {"Frecuencia en Hz para leer el módulo en la curva",
          "Frequency in Hz to read the modulus on the curve"}},
    };
    return tabla;
}

// ---- Data check and quick guide

const Par kTituloGuia{"Información", "Information"};
const Par kAjusteCuadratico{"Ajuste grado 2", "Quadratic adjusment"};
const Par kAjusteCubico{"Ajuste grado 3 \n$R^{2}$ = ", "Cubic adjusment \n$R^{2}$ = "};
const Par kEjeAnguloFase{"Ángulo de fase (°)", "Phase angle (°)"};
const Par kEjeAlmacenamiento{"Módulo de almacenamiento, E1 (%1)", "Storage modulus, E1 (%1)"};
const Par kEjePerdida{"Módulo de perdida, E2 (%1)", "Loss modulus, E2 (%1)"};

QString etiquetaC2(bool si) { return QString::fromUtf8(si ? "C2 (°C)" : "C2 (°F)"); }
QString etiquetaC2() { return QStringLiteral("C2 (K)"); }

namespace visco {
const Par kPestana{"Viscoelástico", "Viscoelastic"};
const Par kTituloFase{"Ángulo de fase sobre la curva maestra", "Phase angle on the master curve"};
const Par kEjeFase{"Ángulo de fase (°)", "Phase angle (°)"};
const Par kPredicho{"Predicho por la pendiente de la curva", "Predicted from the curve's slope"};
const Par kMedido{"Medido, desplazado", "Measured, shifted"};
const Par kFuera{"A más de %1° del predicho", "More than %1° from the prediction"};
const Par kNotaFase{"Diferencia RMS: %1°. %2 de %3 puntos a más de %4° (en rojo).",
                    "RMS difference: %1°. %2 of %3 points more than %4° apart (in red)."};
const Par kSinFases{"No hay ángulos de fase medidos que comparar.",
                    "There are no measured phase angles to compare."};
const Par kTituloProny{"Serie de Prony del módulo de relajación", "Prony series of the relaxation modulus"};
const Par kColumnaTau{"τᵢ (s)", "τᵢ (s)"};
const Par kColumnaE{"Eᵢ (%1)", "Eᵢ (%1)"};
const Par kColumnaG{"gᵢ = Eᵢ/E₀", "gᵢ = Eᵢ/E₀"};
const Par kResumen{"E₀ = %1 %3    E∞ = %2 %3\nMayor diferencia de |E*| con la curva maestra: %4 %",
                   "E₀ = %1 %3    E∞ = %2 %3\nLargest |E*| difference from the master curve: %4 %"};
const Par kSinProny{
    "Esta curva maestra no da una serie de Prony: su pendiente es tan grande que el módulo "
    "de almacenamiento no es positivo.",
    "This master curve gives no Prony series: its slope is so steep that the storage "
    "modulus is not positive."};
const Par kEjeTiempo{"Tiempo (s)", "Time (s)"};
const Par kEjeRelajacion{"Módulo de relajación (%1)", "Relaxation modulus (%1)"};
const Par kRelajacion{"E(t), serie de Prony", "E(t), Prony series"};
const Par kVacio{"Resuelva la curva maestra para ver el ángulo de fase y la serie de Prony.",
                 "Solve the master curve to see the phase angle and the Prony series."};
const Par kBotonCsv{"Exportar serie a CSV", "Export series to CSV"};
const Par kBotonCopiarAbaqus{"Copiar bloque Abaqus", "Copy Abaqus block"};
const Par kBotonGuardarAbaqus{"Guardar bloque Abaqus", "Save Abaqus block"};
const Par kBotonCopiarAnsys{"Copiar bloque ANSYS", "Copy ANSYS block"};
const Par kBotonGuardarAnsys{"Guardar bloque ANSYS", "Save ANSYS block"};
const Par kCopiado{"Bloque %1 copiado al portapapeles.", "%1 block copied to the clipboard."};
const Par kSinResultados{"Todavía no hay serie de Prony que exportar: calcule primero la curva maestra.",
                         "There is no Prony series to export yet: solve the master curve first."};
}  // namespace visco

namespace diseno {
const Par kPestana{"Diseño", "Design"};
const Par kVacio{
    "Resuelva la curva maestra para ver la tabla |E*| de diseño, los factores de "
    "desplazamiento y la incertidumbre del ajuste.",
    "Solve the master curve to see the |E*| design table, the shift factors and the "
    "uncertainty of the fit."};
const Par kTituloTabla{"Módulo dinámico |E*| de diseño (%1)", "Design dynamic modulus |E*| (%1)"};
const Par kColumnaT{"T (%1)", "T (%1)"};
const Par kColumnaFrecuencia{"%1 Hz\n(%2)", "%1 Hz\n(%2)"};
const Par kSinTabla{"La tabla de diseño no se puede calcular: %1", "The design table cannot be computed: %1"};
const Par kCopiarTabla{"Copiar tabla", "Copy table"};
const Par kTablaCopiada{"Tabla de diseño copiada al portapapeles.", "Design table copied to the clipboard."};
const Par kTituloFactores{"Factores de desplazamiento", "Shift factors"};
const Par kColumnaLogA{"log a(T)", "log a(T)"};
const Par kColumnaTipo{"Temperatura", "Temperature"};
const Par kEnsayada{"ensayada", "tested"};
const Par kDeDiseno{"de diseño", "design"};
const Par kEjeLogA{"Factor de desplazamiento, log a(T)", "Shift factor, log a(T)"};
const Par kEjeTemperatura{"Temperatura (%1)", "Temperature (%1)"};
const Par kLeyendaEnsayadas{"Temperaturas ensayadas", "Tested temperatures"};
const Par kLeyendaDiseno{"Temperaturas de diseño", "Design temperatures"};
const Par kCurvaLogA{"log a(T) del ajuste", "log a(T) of the fit"};
const Par kTituloIncertidumbre{"Incertidumbre de los parámetros", "Uncertainty of the parameters"};
const Par kColumnasIncertidumbre[5] = {{"Parámetro", "Parameter"},
                                       {"Valor", "Value"},
                                       {"Error estándar", "Standard error"},
                                       {"IC 95 % inferior", "95 % CI lower"},
                                       {"IC 95 % superior", "95 % CI upper"}};
const Par kNotaIncertidumbre{"%1 grados de libertad, t = %2, s² = %3 (log)²",
                             "%1 degrees of freedom, t = %2, s² = %3 (log)²"};
const Par kSinIncertidumbre{"Sin errores estándar: %1.", "No standard errors: %1."};
const Par kPocosDatos{"muy pocos datos (%1 para %2 parámetros)", "too few data (%1 for %2 parameters)"};
const Par kSingular{"la matriz de covarianza es singular; los datos no determinan todos los parámetros",
                    "the covariance matrix is singular; the data do not determine every parameter"};
const Par kEnLimite{"%1 está en su límite", "%1 is held at its bound"};
const Par kExportarLibro{"Exportar libro (.xlsx)", "Export workbook (.xlsx)"};
const Par kAyudaLibro{
    "Guardar un libro con el resumen, los datos, la curva maestra, la tabla de diseño "
    "y los factores de desplazamiento",
    "Save a workbook with the summary, the data, the master curve, the design table "
    "and the shift factors"};
const Par kSinLibro{"Esta versión del programa se compiló sin soporte de libros .xlsx.",
                    "This build of the program has no workbook (.xlsx) support."};
const Par kSinResultados{"Todavía no hay resultados que exportar: calcule primero la curva maestra.",
                         "There are no results to export yet: solve the master curve first."};
const Par kLibroFallo{"No se pudo escribir el libro:\n%1\n\n%2",
                      "The workbook could not be written:\n%1\n\n%2"};
const Par kBanda{"Banda de confianza 95 %", "95 % confidence band"};
const Par kAyudaBanda{"Sombrear la banda de confianza del 95 % de la curva maestra",
                      "Shade the 95 % confidence band of the master curve"};
}  // namespace diseno

const Par kCsvNoTexto{"Línea %1, byte %2: el texto no es UTF-8 ni Windows-1252.",
                      "Line %1, byte %2: the text is neither UTF-8 nor Windows-1252."};
const Par kCsvComillas{"Línea %1, columna %2: un campo entre comillas no se cierra.",
                       "Line %1, column %2: a quoted field is not closed."};
const Par kCsvCamposDeMas{"Línea %1, columna %2: la fila tiene más campos que el encabezado.",
                          "Line %1, column %2: the row has more fields than the header."};
const Par kCsvSinLineas{"El archivo no tiene ninguna línea.", "The file holds no line."};
const Par kCsvSinDatos{"El archivo no tiene filas de datos.", "The file has no data row."};
const Par kCsvColumnasDeMas{"Línea %1, columna %2: una hoja de cálculo tiene como mucho %3 columnas.",
                            "Line %1, column %2: a spreadsheet holds at most %3 columns."};
const Par kCsvMiles{"Línea %1, columna %2: %3: ¿separador de miles?",
                    "Line %1, column %2: %3: thousands separator?"};
const Par kMiles{"%1: ¿separador de miles?", "%1: thousands separator?"};
const Par kEncabezadoMezcla{
    "Los nombres de las columnas muestran unidades de los dos sistemas (ksi-°F y MPa-°C).",
    "The column names show units of both systems (ksi-°F and MPa-°C)."};
const Par kEncabezadoFueraDeSitio{
    "Una unidad está sobre la columna equivocada (el orden es temperatura, frecuencia, módulo, fase, Tref).",
    "A unit stands over the wrong column (the order is temperature, frequency, modulus, phase, Tref)."};

}  // namespace textos
