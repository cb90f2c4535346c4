// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts.h"

#include <QRegularExpression>
#include <QTranslator>

#include <map>

// The catalogues are a resource of this static library; a program linking it must register
// them itself, since no symbol of the resource's object file is referenced.
static void registrarCatalogos() { Q_INIT_RESOURCE(translations); }

namespace textos {

bool ingles(const QString& idioma) { return idioma == QLatin1String("In"); }

QTranslator* catalogo(const QString& idioma) {
    // Language code → the catalogue's suffix (translations/korvel-vistrel_<suffix>.ts).
    static const struct {
        const char* codigo;
        const char* sufijo;
    } kCatalogos[] = {{"In", "en"}};
    static std::map<QString, QTranslator*> cargados;
    for (const auto& c : kCatalogos) {
        if (idioma != QLatin1String(c.codigo)) continue;
        QTranslator*& t = cargados[idioma];
        if (!t) {
            registrarCatalogos();
            t = new QTranslator(QCoreApplication::instance());
            if (!t->load(QStringLiteral(":/i18n/korvel-vistrel_%1.qm").arg(QLatin1String(c.sufijo))))
                qWarning("korvel-vistrel: the catalogue %s is missing from the program", c.sufijo);
        }
        return t;
    }
    return nullptr;  // Spanish, the sources' language
}

QString traducir(const char* contexto, const char* es, const QString& idioma) {
    if (const QTranslator* t = catalogo(idioma)) {
        const QString texto = t->translate(contexto, es);
        if (!texto.isEmpty()) return texto;
    }
    return QString::fromUtf8(es);
}

QString Par::en(const QString& idioma) const {
    if (in) return QString::fromUtf8(ingles(idioma) ? in : es);
    return traducir(kContexto, es, idioma);
}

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
const Par kSinDispersion{QT_TRANSLATE_NOOP("textos", "sin dispersión: los puntos no determinan el ajuste")};
const Par kEncabezadoEncontrado{QT_TRANSLATE_NOOP("textos", "Encabezado encontrado: %1")};
const Par kNoEsArchivo{
    QT_TRANSLATE_NOOP("textos", "%1 no es un archivo regular (carpeta, FIFO o dispositivo).")};
const Par kArchivoGrande{QT_TRANSLATE_NOOP(
    "textos", "El archivo tiene %1 MiB; no se aceptan archivos de datos de más de %2 MiB.")};
const Par kEjeFrecuencia{"Frecuencia reducida (Hz)", "Reduced frequency (Hz)"};
const Par kEjeModuloPsi{"Módulo dinámico (PSI)", "Dynamic modulus (PSI)"};
const Par kEjeModuloMPa{"Módulo dinámico (MPa)", "Dynamic modulus (MPa)"};

// ---- the last solve: its notice, its status line, the unit question, detailed messages

const Par kAjustarC{QT_TRANSLATE_NOOP("textos", "Ajustar C1 y C2")};
const Par kAjusteReferencia{QT_TRANSLATE_NOOP("textos", "Ajuste de referencia (BFGS)")};
const Par kFiltroPuntoYComa{
    QT_TRANSLATE_NOOP("textos", "CSV (separado por punto y coma, coma decimal) (*.csv)")};
const Par kComaDecimal{QT_TRANSLATE_NOOP("textos", "Copiar tablas con coma decimal")};
const Par kAvisoDesactualizado{
    QT_TRANSLATE_NOOP("textos", "Resultados para %1, %2, Tref %3 — los datos cambiaron: presione Resolver")};
const Par kAjusteOptimo{QT_TRANSLATE_NOOP("textos", "Ajuste: óptimo de mínimos cuadrados, S = %1")};
const Par kAjusteRef{QT_TRANSLATE_NOOP("textos", "Ajuste: referencia (BFGS), S = %1, %2 iteraciones")};
const Par kConstantesAjustadas{QT_TRANSLATE_NOOP("textos", ", C1 = %1, C2 = %2 K ajustadas")};
const Par kConstantesSinAjustar{
    QT_TRANSLATE_NOOP("textos", ", C1 = %1, C2 = %2 K sin ajustar (se mantienen las escritas)")};
const Par kTopeIteraciones{QT_TRANSLATE_NOOP(
    "textos", "El ajuste de referencia se detuvo en su límite de iteraciones: puede no ser un mínimo")};
const Par kBusquedaLineal{QT_TRANSLATE_NOOP(
    "textos", "El ajuste de referencia se detuvo en la búsqueda lineal: puede no ser un mínimo")};
const Par kNoFinito{QT_TRANSLATE_NOOP("textos", "El ajuste de referencia llegó a valores no finitos")};
const Par kEnCota{QT_TRANSLATE_NOOP("textos", "Sin óptimo finito: %1 alcanza su límite")};
const Par kWlfNoAdecuadas{
    QT_TRANSLATE_NOOP("textos", "; las constantes WLF pueden no ser adecuadas para estos datos")};
const Par kSinVariacion{QT_TRANSLATE_NOOP("textos", "sin variación")};
const Par kSinVariacionEstado{
    QT_TRANSLATE_NOOP("textos", "Los módulos no varían: sin R² ni Se/Sy, no cumple AASHTO R 62")};
const Par kCopiarParametros{QT_TRANSLATE_NOOP("textos", "Copiar parámetros")};
const Par kParametrosCopiados{QT_TRANSLATE_NOOP("textos", "Parámetros copiados con precisión completa")};
const Par kWlfAjustado{QT_TRANSLATE_NOOP("textos", "WLF con C1 y C2 ajustados")};
const Par kPreguntaUnidadesTitulo{"Unidades de cálculo", "Calculation units"};
const Par kPreguntaUnidadesTexto{QT_TRANSLATE_NOOP(
    "textos",
    "La tabla tiene datos en %1.\n¿Convertir las temperaturas, los módulos y la temperatura de "
    "referencia a %2, o solo cambiar las etiquetas?")};
const Par kConvertir{QT_TRANSLATE_NOOP("textos", "Convertir")};
const Par kSoloEtiquetas{QT_TRANSLATE_NOOP("textos", "Solo etiquetas")};
const Par kColumnas[4] = {{QT_TRANSLATE_NOOP("textos", "Temperatura")},
                          {QT_TRANSLATE_NOOP("textos", "Frecuencia")},
                          {QT_TRANSLATE_NOOP("textos", "Módulo E*")},
                          {QT_TRANSLATE_NOOP("textos", "Ángulo de fase")}};
const Par kCampoTref{QT_TRANSLATE_NOOP("textos", "Temperatura de referencia")};
const Par kCampoC1{QT_TRANSLATE_NOOP("textos", "C1")};
const Par kCampoC2{QT_TRANSLATE_NOOP("textos", "C2")};
const Par kFila{QT_TRANSLATE_NOOP("textos", "Fila %1")};
const Par kDetalleCampo{QT_TRANSLATE_NOOP("textos", "%1: «%2»")};

QString nombreParametro(const std::string& nombre, const QString& idioma) {
    static const struct {
        const char* clave;
        Par texto;
    } nombres[] = {
        {"delta", {QT_TRANSLATE_NOOP("textos", "la asíntota inferior (δ)")}},
        {"max", {QT_TRANSLATE_NOOP("textos", "la asíntota superior (max)")}},
        {"beta", {QT_TRANSLATE_NOOP("textos", "β")}},
        {"gamma", {QT_TRANSLATE_NOOP("textos", "γ")}},
        {"dEa", {QT_TRANSLATE_NOOP("textos", "ΔEa")}},
        {"C1", {QT_TRANSLATE_NOOP("textos", "C1")}},
        {"C2", {QT_TRANSLATE_NOOP("textos", "C2")}},
    };
    for (const auto& n : nombres)
        if (nombre == n.clave) return n.texto.en(idioma);
    return QString::fromStdString(nombre);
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

const Par kMenuCargar{QT_TRANSLATE_NOOP("textos", "Cargar datos…")};
const Par kMenuExportar{QT_TRANSLATE_NOOP("textos", "Exportar resultados…")};
const Par kMenuRecientes{QT_TRANSLATE_NOOP("textos", "Archivos recientes")};
const Par kMenuSinRecientes{QT_TRANSLATE_NOOP("textos", "(ninguno)")};
const Par kMenuBorrarRecientes{QT_TRANSLATE_NOOP("textos", "Borrar la lista")};
const Par kDeshacer{QT_TRANSLATE_NOOP("textos", "Deshacer")};
const Par kRehacer{QT_TRANSLATE_NOOP("textos", "Rehacer")};
const Par kEdicionEscribir{QT_TRANSLATE_NOOP("textos", "escribir en la tabla")};
const Par kEdicionUnidades{QT_TRANSLATE_NOOP("textos", "cambiar las unidades")};
const Par kEdicionPegar{QT_TRANSLATE_NOOP("textos", "pegar")};
const Par kEdicionCortar{QT_TRANSLATE_NOOP("textos", "cortar")};
const Par kEdicionBorrar{QT_TRANSLATE_NOOP("textos", "borrar")};
const Par kMenuEdicion{QT_TRANSLATE_NOOP("textos", "Edición")};
const Par kInsertarArriba{QT_TRANSLATE_NOOP("textos", "Insertar fila arriba")};
const Par kInsertarAbajo{QT_TRANSLATE_NOOP("textos", "Insertar fila debajo")};
const Par kBorrarFilas{QT_TRANSLATE_NOOP("textos", "Borrar filas")};
const Par kEdicionInsertar{QT_TRANSLATE_NOOP("textos", "insertar una fila")};
const Par kEdicionBorrarFilas{QT_TRANSLATE_NOOP("textos", "borrar filas")};
const Par kEstadoExportado{QT_TRANSLATE_NOOP("textos", "Exportado: %1")};
const Par kEstadoCargado{QT_TRANSLATE_NOOP("textos", "Cargado: %1")};
const Par kArchivoNoExiste{QT_TRANSLATE_NOOP("textos", "%1 no existe.")};
const Par kEstadoFiguraGuardada{QT_TRANSLATE_NOOP("textos", "Figura guardada: %1")};
const Par kEstadoFiguraCopiada{QT_TRANSLATE_NOOP("textos", "Figura copiada al portapapeles")};
const Par kRecienteNoExiste{QT_TRANSLATE_NOOP("textos", "El archivo ya no existe:\n%1")};
const Par kCopiarFigura{QT_TRANSLATE_NOOP("textos", "Copiar")};
const Par kAyudaCopiarFigura{QT_TRANSLATE_NOOP("textos", "Copiar la figura al portapapeles")};
const Par kAyudaFigura{QT_TRANSLATE_NOOP(
    "textos", "Rueda: acercar o alejar · Arrastrar: desplazar · Doble clic: vista completa")};

const std::vector<Fijo>& ayudas() {
    static const std::vector<Fijo> tabla{
        {"tableWidget",
         {QT_TRANSLATE_NOOP(
             "textos",
             "Mediciones: temperatura, frecuencia, módulo dinámico y ángulo de fase, una fila cada una. "
             "Ctrl+C/Ctrl+V con hojas de cálculo, Supr borra, Ctrl+Z deshace.")}},
        {"spinBox", {QT_TRANSLATE_NOOP("textos", "Número de filas de la tabla en uso (1 a 999)")}},
        {"datButton",
         {QT_TRANSLATE_NOOP("textos",
                            "Cargar las mediciones de un archivo CSV (Ctrl+O); también puede soltar el "
                            "archivo en la ventana")}},
        {"le_temp", {QT_TRANSLATE_NOOP("textos", "Temperatura de referencia de la curva maestra")}},
        {"le_temp_copy", {QT_TRANSLATE_NOOP("textos", "Temperatura de referencia de la curva maestra")}},
        {"comboBox",
         {QT_TRANSLATE_NOOP("textos", "Función de desplazamiento: Arrhenius, Williams-Landel-Ferry o una del catálogo")}},
        {"comboBox_2", {QT_TRANSLATE_NOOP("textos", "Unidades de la tabla y de los resultados")}},
        {"lineC1", {QT_TRANSLATE_NOOP("textos", "Constante C1 de Williams-Landel-Ferry")}},
        {"lineC2", {QT_TRANSLATE_NOOP("textos", "Constante C2 de Williams-Landel-Ferry")}},
        {"resButton", {QT_TRANSLATE_NOOP("textos", "Ajustar la curva maestra (F5)")}},
        {"resButton2", {QT_TRANSLATE_NOOP("textos", "Ajustar la curva maestra (F5)")}},
        {"compData",
         {QT_TRANSLATE_NOOP("textos", "Dibujar los diagramas Black Space y Cole Cole de la tabla")}},
        {"saveButt", {QT_TRANSLATE_NOOP("textos", "Exportar los resultados a un archivo CSV (Ctrl+S)")}},
        {"toolButton", {QT_TRANSLATE_NOOP("textos", "Guía rápida (F1)")}},
        {"le_f", {QT_TRANSLATE_NOOP("textos", "Frecuencia en Hz para leer el módulo en la curva")}},
    };
    return tabla;
}

// ---- Data check and quick guide

const Par kTituloGuia{"Información", "Information"};
const Par kAjusteCuadratico{"Ajuste grado 2", "Quadratic adjusment"};
const Par kAjusteCubico{"Ajuste grado 3 \n$R^{2}$ = ", "Cubic adjusment \n$R^{2}$ = "};
const Par kEjeAnguloFase{"Ángulo de fase (°)", "Phase angle (°)"};
const Par kEjeAlmacenamiento{QT_TRANSLATE_NOOP("textos", "Módulo de almacenamiento, E1 (%1)")};
const Par kEjePerdida{QT_TRANSLATE_NOOP("textos", "Módulo de perdida, E2 (%1)")};

QString etiquetaC2(bool si) { return QString::fromUtf8(si ? "C2 (°C)" : "C2 (°F)"); }
QString etiquetaC2() { return QStringLiteral("C2 (K)"); }

namespace visco {
const Par kPestana{QT_TRANSLATE_NOOP("textos", "Viscoelástico")};
const Par kTituloFase{QT_TRANSLATE_NOOP("textos", "Ángulo de fase sobre la curva maestra")};
const Par kEjeFase{"Ángulo de fase (°)", "Phase angle (°)"};
const Par kPredicho{QT_TRANSLATE_NOOP("textos", "Predicho por la pendiente de la curva")};
const Par kMedido{QT_TRANSLATE_NOOP("textos", "Medido, desplazado")};
const Par kFuera{QT_TRANSLATE_NOOP("textos", "A más de %1° del predicho")};
const Par kNotaFase{
    QT_TRANSLATE_NOOP("textos", "Diferencia RMS: %1°. %2 de %3 puntos a más de %4° (en rojo).")};
const Par kSinFases{QT_TRANSLATE_NOOP("textos", "No hay ángulos de fase medidos que comparar.")};
const Par kTituloProny{QT_TRANSLATE_NOOP("textos", "Serie de Prony del módulo de relajación")};
const Par kColumnaTau{QT_TRANSLATE_NOOP("textos", "τᵢ (s)")};
const Par kColumnaE{QT_TRANSLATE_NOOP("textos", "Eᵢ (%1)")};
const Par kColumnaG{QT_TRANSLATE_NOOP("textos", "gᵢ = Eᵢ/E₀")};
const Par kResumen{QT_TRANSLATE_NOOP(
    "textos", "E₀ = %1 %3    E∞ = %2 %3\nMayor diferencia de |E*| con la curva maestra: %4 %")};
const Par kSinProny{
    QT_TRANSLATE_NOOP("textos",
                      "Esta curva maestra no da una serie de Prony: su pendiente es tan grande que el módulo "
                      "de almacenamiento no es positivo.")};
const Par kEjeTiempo{QT_TRANSLATE_NOOP("textos", "Tiempo (s)")};
const Par kEjeRelajacion{QT_TRANSLATE_NOOP("textos", "Módulo de relajación (%1)")};
const Par kRelajacion{QT_TRANSLATE_NOOP("textos", "E(t), serie de Prony")};
const Par kVacio{
    QT_TRANSLATE_NOOP("textos", "Resuelva la curva maestra para ver el ángulo de fase y la serie de Prony.")};
const Par kBotonCsv{QT_TRANSLATE_NOOP("textos", "Exportar serie a CSV")};
const Par kBotonCopiarAbaqus{QT_TRANSLATE_NOOP("textos", "Copiar bloque Abaqus")};
const Par kBotonGuardarAbaqus{QT_TRANSLATE_NOOP("textos", "Guardar bloque Abaqus")};
const Par kBotonCopiarAnsys{QT_TRANSLATE_NOOP("textos", "Copiar bloque ANSYS")};
const Par kBotonGuardarAnsys{QT_TRANSLATE_NOOP("textos", "Guardar bloque ANSYS")};
const Par kCopiado{QT_TRANSLATE_NOOP("textos", "Bloque %1 copiado al portapapeles.")};
const Par kSinResultados{QT_TRANSLATE_NOOP(
    "textos", "Todavía no hay serie de Prony que exportar: calcule primero la curva maestra.")};
}  // namespace visco

namespace diseno {
const Par kPestana{QT_TRANSLATE_NOOP("textos", "Diseño")};
const Par kVacio{
    QT_TRANSLATE_NOOP("textos",
                      "Resuelva la curva maestra para ver la tabla |E*| de diseño, los factores de "
                      "desplazamiento y la incertidumbre del ajuste.")};
const Par kTituloTabla{QT_TRANSLATE_NOOP("textos", "Módulo dinámico |E*| de diseño (%1)")};
const Par kColumnaT{QT_TRANSLATE_NOOP("textos", "T (%1)")};
const Par kColumnaFrecuencia{QT_TRANSLATE_NOOP("textos", "%1 Hz\n(%2)")};
const Par kSinTabla{QT_TRANSLATE_NOOP("textos", "La tabla de diseño no se puede calcular: %1")};
const Par kCopiarTabla{QT_TRANSLATE_NOOP("textos", "Copiar tabla")};
const Par kTablaCopiada{QT_TRANSLATE_NOOP("textos", "Tabla de diseño copiada al portapapeles.")};
const Par kTituloFactores{QT_TRANSLATE_NOOP("textos", "Factores de desplazamiento")};
const Par kColumnaLogA{QT_TRANSLATE_NOOP("textos", "log a(T)")};
const Par kColumnaTipo{QT_TRANSLATE_NOOP("textos", "Temperatura")};
const Par kEnsayada{QT_TRANSLATE_NOOP("textos", "ensayada")};
const Par kDeDiseno{QT_TRANSLATE_NOOP("textos", "de diseño")};
const Par kEjeLogA{QT_TRANSLATE_NOOP("textos", "Factor de desplazamiento, log a(T)")};
const Par kEjeTemperatura{QT_TRANSLATE_NOOP("textos", "Temperatura (%1)")};
const Par kLeyendaEnsayadas{QT_TRANSLATE_NOOP("textos", "Temperaturas ensayadas")};
const Par kLeyendaDiseno{QT_TRANSLATE_NOOP("textos", "Temperaturas de diseño")};
const Par kCurvaLogA{QT_TRANSLATE_NOOP("textos", "log a(T) del ajuste")};
const Par kTituloIncertidumbre{QT_TRANSLATE_NOOP("textos", "Incertidumbre de los parámetros")};
const Par kColumnasIncertidumbre[5] = {{QT_TRANSLATE_NOOP("textos", "Parámetro")},
                                       {QT_TRANSLATE_NOOP("textos", "Valor")},
                                       {QT_TRANSLATE_NOOP("textos", "Error estándar")},
                                       {QT_TRANSLATE_NOOP("textos", "IC 95 % inferior")},
                                       {QT_TRANSLATE_NOOP("textos", "IC 95 % superior")}};
const Par kNotaIncertidumbre{QT_TRANSLATE_NOOP("textos", "%1 grados de libertad, t = %2, s² = %3 (log)²")};
const Par kSinIncertidumbre{QT_TRANSLATE_NOOP("textos", "Sin errores estándar: %1.")};
const Par kPocosDatos{QT_TRANSLATE_NOOP("textos", "muy pocos datos (%1 para %2 parámetros)")};
const Par kSingular{QT_TRANSLATE_NOOP(
    "textos", "la matriz de covarianza es singular; los datos no determinan todos los parámetros")};
const Par kEnLimite{QT_TRANSLATE_NOOP("textos", "%1 está en su límite")};
const Par kExportarLibro{QT_TRANSLATE_NOOP("textos", "Exportar libro (.xlsx)")};
const Par kAyudaLibro{
    QT_TRANSLATE_NOOP("textos",
                      "Guardar un libro con el resumen, los datos, la curva maestra, la tabla de diseño "
                      "y los factores de desplazamiento")};
const Par kSinLibro{
    QT_TRANSLATE_NOOP("textos", "Esta versión del programa se compiló sin soporte de libros .xlsx.")};
const Par kColumnasEnsayos[4] = {{QT_TRANSLATE_NOOP("textos", "T media\n(%1)")},
                                 {QT_TRANSLATE_NOOP("textos", "Filas")},
                                 {QT_TRANSLATE_NOOP("textos", "log a(T)\nlibre")},
                                 {QT_TRANSLATE_NOOP("textos", "Dife-\nrencia")}};
const Par kUnaFrecuencia{QT_TRANSLATE_NOOP("textos", "menos de dos frecuencias")};
const Par kSinLibreFinito{QT_TRANSLATE_NOOP("textos", "sin valor finito")};
const Par kAyudaEnsayos{QT_TRANSLATE_NOOP(
    "textos",
    "Cada temperatura ensayada reúne las filas de una serie de ensayo. Su log a(T) libre se ajusta a esas "
    "filas con la forma de la curva maestra fija y se compara con el log a(T) que la función de "
    "desplazamiento les da (su media).")};
const Par kAyudaEnsayo{QT_TRANSLATE_NOOP("textos", "%1 filas, %2 frecuencias")};
const Par kAyudaSerie{QT_TRANSLATE_NOOP("textos", "serie %1")};
const Par kSinResultados{
    QT_TRANSLATE_NOOP("textos", "Todavía no hay resultados que exportar: calcule primero la curva maestra.")};
const Par kLibroFallo{QT_TRANSLATE_NOOP("textos", "No se pudo escribir el libro:\n%1\n\n%2")};
const Par kBanda{QT_TRANSLATE_NOOP("textos", "Banda de confianza 95 %")};
const Par kAyudaBanda{
    QT_TRANSLATE_NOOP("textos", "Sombrear la banda de confianza del 95 % de la curva maestra")};
const Par kLeyendaExtrapolado{QT_TRANSLATE_NOOP(
    "textos",
    "Sombreado: extrapolado, fuera de las temperaturas ensayadas (%1 a %2 %3) o de las frecuencias "
    "reducidas de los datos ajustados (%4 a %5 Hz).")};
const Par kTituloFaseModelo{QT_TRANSLATE_NOOP("textos", "Ángulo de fase de diseño (°), el del modelo")};
const Par kTituloFasePendiente{QT_TRANSLATE_NOOP("textos", "Ángulo de fase de diseño (°), de la pendiente de |E*|")};
const Par kMagnitudModulo{QT_TRANSLATE_NOOP("textos", "|E*|")};
const Par kMagnitudFase{QT_TRANSLATE_NOOP("textos", "Ángulo de fase")};
const Par kAyudaFase{QT_TRANSLATE_NOOP(
    "textos",
    "La tabla muestra |E*| o el ángulo de fase a la frecuencia reducida de cada celda: el propio del "
    "modelo (2S2P1D) o, en los modelos de |E*| solo, 90° × d log|E*| / d log fr.")};
const Par kExtrapolado{QT_TRANSLATE_NOOP("textos", "Extrapolado:")};
const Par kFueraTemperatura{
    QT_TRANSLATE_NOOP("textos", "%1 %2 está fuera de las temperaturas ensayadas (%3 a %4 %2).")};
const Par kFueraFrecuencia{QT_TRANSLATE_NOOP(
    "textos", "Su frecuencia reducida, %1 Hz, está fuera de las de los datos ajustados (%2 a %3 Hz).")};
}  // namespace diseno

const Par kAdvertencia{"Advertencia", "Warning"};
const Par kArchivoNoValido{"Archivo no válido", "Invalid file"};
const Par kNoSeEscribio{QT_TRANSLATE_NOOP("textos", "No se pudo escribir el archivo:\n%1\n\n%2")};
const Par kFilasOmitidas{QT_TRANSLATE_NOOP("textos",
                                           "La tabla admite %1 filas de datos: se cargaron las primeras %1 "
                                           "y se omitieron %2 filas del archivo.")};
const Par kResultadosNoValidos{QT_TRANSLATE_NOOP("textos",
                                                 "Los resultados mostrados no son números válidos; "
                                                 "calcule de nuevo la curva maestra antes de exportar.")};
const Par kFiltroLibro{QT_TRANSLATE_NOOP("textos", "Libro de Excel (*.xlsx);;Todos los archivos (*)")};
const Par kFiltroAbaqus{QT_TRANSLATE_NOOP("textos", "Entrada de Abaqus (*.inp);;Todos los archivos (*)")};
const Par kFiltroAnsys{
    QT_TRANSLATE_NOOP("textos", "Entrada de ANSYS APDL (*.inp *.mac *.txt);;Todos los archivos (*)")};
const Par kFiltroLsdyna{
    QT_TRANSLATE_NOOP("textos", "Archivo de palabras clave de LS-DYNA (*.k *.key *.dyn);;Todos los archivos (*)")};

const Par kCsvNoTexto{
    QT_TRANSLATE_NOOP("textos", "Línea %1, byte %2: el texto no es UTF-8 ni Windows-1252.")};
const Par kCsvComillas{
    QT_TRANSLATE_NOOP("textos", "Línea %1, columna %2: un campo entre comillas no se cierra.")};
const Par kCsvCamposDeMas{
    QT_TRANSLATE_NOOP("textos", "Línea %1, columna %2: la fila tiene más campos que el encabezado.")};
const Par kCsvSinLineas{QT_TRANSLATE_NOOP("textos", "El archivo no tiene ninguna línea.")};
const Par kCsvSinDatos{QT_TRANSLATE_NOOP("textos", "El archivo no tiene filas de datos.")};
const Par kCsvColumnasDeMas{
    QT_TRANSLATE_NOOP("textos", "Línea %1, columna %2: una hoja de cálculo tiene como mucho %3 columnas.")};
const Par kCsvMiles{QT_TRANSLATE_NOOP("textos", "Línea %1, columna %2: %3: ¿separador de miles?")};
const Par kMiles{QT_TRANSLATE_NOOP("textos", "%1: ¿separador de miles?")};
const Par kEncabezadoMezcla{QT_TRANSLATE_NOOP(
    "textos", "Los nombres de las columnas muestran unidades de los dos sistemas (ksi-°F y MPa-°C).")};
const Par kEncabezadoFueraDeSitio{QT_TRANSLATE_NOOP("textos",
                                                    "Una unidad está sobre la columna equivocada (el orden "
                                                    "es temperatura, frecuencia, módulo, fase, Tref).")};

}  // namespace textos
