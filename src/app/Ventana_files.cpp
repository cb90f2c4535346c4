// SPDX-License-Identifier: GPL-3.0-or-later
// Files in the window: loading a data file into the table, the three input templates, the
// results export, and the dialogs and warnings they show. The layouts, typing, printed texts
// and file contents come from the engine (datafiles.h); here they meet widgets and disk.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "Ventana.h"
#include "machine_summary.h"
#include "csv.h"
#include "datafiles.h"
#include "savefile.h"
#include "solution_exports.h"
#include "texts.h"

namespace {

const QString kFiltroCarga = QStringLiteral("Comma Separated Values Spreadsheet (*.csv);;All Files (*)");
const QString kFiltroCSV = QStringLiteral("CSV (Comma delimited) (*.csv)");
const QString kKeyCarga = QStringLiteral("CD_Directory");
const QString kKeyBase = QStringLiteral("AB_Directory");
const QString kKeyEjemplo = QStringLiteral("AE_Directory");
const QString kKeyResultados = QStringLiteral("R_Directory");

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Why the reader refused the file, where it did, in the window's language.
QString detalleCsv(const kv::CsvError& e, const QString& idioma) {
    const auto linea = static_cast<qulonglong>(e.line());
    const auto columna = static_cast<qulonglong>(e.column());
    switch (e.reason()) {
    case kv::CsvError::Reason::NotText:
        return textos::kCsvNoTexto.en(idioma).arg(linea).arg(columna);
    case kv::CsvError::Reason::UnclosedQuote:
        return textos::kCsvComillas.en(idioma).arg(linea).arg(columna);
    case kv::CsvError::Reason::TooManyFields:
        return textos::kCsvCamposDeMas.en(idioma).arg(linea).arg(columna);
    case kv::CsvError::Reason::NoLine:
        return textos::kCsvSinLineas.en(idioma);
    case kv::CsvError::Reason::NoDataRow:
        return textos::kCsvSinDatos.en(idioma);
    case kv::CsvError::Reason::TooManyColumns:
        return textos::kCsvColumnasDeMas.en(idioma).arg(linea).arg(columna).arg(kv::kMaxColumns);
    case kv::CsvError::Reason::ThousandsSeparator:
        return textos::kCsvMiles.en(idioma).arg(linea).arg(columna).arg(qs(e.cell()));
    }
    return QString::fromUtf8(e.what());
}

}  // namespace

// ---------------------------------------------------------------- dialogs and warnings

QString Ventana::_abrirArchivo(const QString& sugerenciaDir, const QString& sugerenciaTipo) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir archivo"), sugerenciaDir, sugerenciaTipo);
}

QStringList Ventana::_abrirArchivos(const QString& sugerenciaDir, const QString& sugerenciaTipo) {
    return QFileDialog::getOpenFileNames(this, QStringLiteral("Abrir archivo"), sugerenciaDir, sugerenciaTipo);
}

QString Ventana::_guardarArchivo(const QString& sugerenciaDir, const QString& sugerenciaTipo) {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Guardar archivo"), sugerenciaDir,
                                        sugerenciaTipo);
}

int Ventana::errorUnidadesArchivo(const QString& unidadesSeleccionadas, const QString& unidadesArchivo) {
    const bool es = idioma != QLatin1String("In");
    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(textos::kAdvertencia.en(idioma));
    box.setTextFormat(Qt::RichText);
    const QString texto =
        es ? QStringLiteral("<p>Se ha cargado un archivo base con unidades <b>") + unidadesArchivo +
                 QStringLiteral("</b>.<br>Las unidades de cálculo seleccionadas son <b>") +
                 unidadesSeleccionadas +
                 QStringLiteral("</b>.</p> <p><nobr>¿Desea cambiar las unidades de cálculo a <b>") +
                 unidadesArchivo + QStringLiteral("</b>?</nobr></p>")
           : QStringLiteral("<p>You have loaded a base file with <b>") + unidadesArchivo +
                 QStringLiteral("</b> units.<br>Selected calculation units are <b>") + unidadesSeleccionadas +
                 QStringLiteral("</b>.</p> <p><nobr>¿Would you like to change calculation units to <b>") +
                 unidadesArchivo + QStringLiteral("</b>?</nobr></p>");
    box.setText(texto);
    QAbstractButton* aceptar = nullptr;
    if (es) {
        aceptar = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        box.setEscapeButton(box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole));
    } else {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        aceptar = box.button(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    box.exec();
    // Escape and the close button report the escape (cancel) button, or none at all.
    return box.clickedButton() == aceptar ? 0 : 1;
}

// The short message first, as users know it, then in plain sight the file refused and the
// detail (the line and column, or the header found, and why).
void Ventana::errorCarg(const QString& detalle) {
    QString texto = textos::kArchivoNoValido.en(idioma);
    if (!rutaEnCarga.isEmpty()) texto += QStringLiteral("\n\n") + QDir::toNativeSeparators(rutaEnCarga);
    if (!detalle.isEmpty())
        texto += (rutaEnCarga.isEmpty() ? QStringLiteral("\n\n") : QStringLiteral("\n")) + detalle;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), texto, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("errorCarg"));
    box.exec();
}

void Ventana::avisoArchivo(const QString& title, const QString& text) {
    QMessageBox::warning(this, title, text);
}

// ---------------------------------------------------------------- helpers

// Sets a remembered directory and its settings key together.
void Ventana::recordarDirectorio(std::optional<QString>& atributo, const QString& clave,
                                 const QString& rutaElegida) {
    atributo = QString::fromStdString(kv::directoryPart(rutaElegida.toStdString()));
    settings.setValue(clave, *atributo);
}

// The path a save dialog proposes: the remembered folder and the default name joined with the
// platform's separator. On Windows an empty folder gives "\name" (the current drive's root);
// elsewhere an empty folder means the user's home folder.
QString Ventana::rutaSugerida(const std::optional<QString>& dir, const QString& nombre) const {
    QString carpeta = dir.value_or(QString());
#ifndef Q_OS_WIN
    if (carpeta.isEmpty()) carpeta = QDir::homePath();
#endif
    if (carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\'))) carpeta.chop(1);
    return QDir::toNativeSeparators(carpeta + QLatin1Char('/') + nombre);
}

// Writes the whole file or nothing, through the engine's one safe save that the command-line
// tool uses too: only a regular file (or a link's target) is replaced, and only once every
// byte is on disk. Every failure, a folder that has vanished included, is reported with the
// file's name and the reason: a write that silently did nothing would read as a saved file.
bool Ventana::escribirArchivo(const QString& ruta, const std::string& bytes) {
    return escribirArchivoCon(ruta, [&](const std::string& nativa) { kv::saveFile(nativa, bytes); });
}

bool Ventana::escribirArchivoCon(const QString& ruta, const std::function<void(const std::string&)>& escribir) {
#ifdef Q_OS_WIN
    const std::string nativa = ruta.toStdString();
#else
    const std::string nativa = QFile::encodeName(ruta).toStdString();
#endif
    try {
        escribir(nativa);
        return true;
    } catch (const kv::WriteError& e) {
        avisoArchivo(QStringLiteral("Error"),
                     textos::kNoSeEscribio.en(idioma).arg(QDir::toNativeSeparators(ruta),
                                                          QString::fromLocal8Bit(e.what())));
    }
    return false;
}

void Ventana::escribirPlantilla(std::optional<QString>& dir, const QString& clave, const QString& nombre,
                                const std::string& bytes) {
    const QString ruta = _guardarArchivo(rutaSugerida(dir, nombre), kFiltroCSV);
    if (ruta.isEmpty()) return;
    recordarDirectorio(dir, clave, ruta);
    if (escribirArchivo(ruta, bytes))
        confirmarEnEstado(textos::kEstadoExportado.en(idioma).arg(QDir::toNativeSeparators(ruta)));
}

// ---------------------------------------------------------------- templates

void Ventana::archiBaseKsi() {
    escribirPlantilla(dirArchivoBase, kKeyBase, QStringLiteral("Base ksi-F.csv"), kv::templateBaseUS());
}

void Ventana::archiBaseMPa() {
    escribirPlantilla(dirArchivoBase, kKeyBase, QStringLiteral("Base MPa-C.csv"), kv::templateBaseSI());
}

void Ventana::archiEjem() {
    escribirPlantilla(dirArchivoEjemplo, kKeyEjemplo, QStringLiteral("Ejemplo ksi-F.csv"),
                      kv::templateExample());
}

// ---------------------------------------------------------------- load

// One data file loads as always; several test machines' summary files load together as the
// mixture's rows; several data files open one mixture each, as when dropped on the window.
void Ventana::cargar() {
    const QStringList rutas = _abrirArchivos(dirCargarDatos.value_or(QString()), kFiltroCarga);
    if (rutas.isEmpty()) return;
    recordarDirectorio(dirCargarDatos, kKeyCarga, rutas.front());  // remembered even if the read fails
    if (rutas.size() == 1)
        cargarRuta(rutas.front());
    else
        abrirArchivos(rutas);
}

namespace {
// The first 64 KiB decide: a row of frequencies and a row of dynamic modulus.
bool esResumen(const QString& ruta) {
    QFile archivo(ruta);
    if (!QFileInfo(ruta).isFile() || !archivo.open(QIODevice::ReadOnly)) return false;
    const QByteArray inicio = archivo.read(64 * 1024);
    return kv::looksLikeMachineSummary(std::string_view(inicio.constData(), static_cast<std::size_t>(inicio.size())));
}
}  // namespace

bool Ventana::sonResumenes(const QStringList& rutas) {
    for (const QString& r : rutas)
        if (!esResumen(r)) return false;
    return !rutas.isEmpty();
}

namespace {
// The file grew past the size limit while it was read.
struct ArchivoCrecido {
    qint64 bytes;
};

// The file streamed in blocks: the reader holds one block, never the whole file.
kv::ByteSource fuenteArchivo(QFile& archivo) {
    auto total = std::make_shared<qint64>(0);
    kv::ByteSource fuente;
    fuente.read = [&archivo, total](char* destino, std::size_t n) -> std::size_t {
        const qint64 leidos = archivo.read(destino, static_cast<qint64>(n));
        if (leidos < 0) throw std::runtime_error(archivo.errorString().toStdString());
        *total += leidos;
        if (*total > static_cast<qint64>(kv::kMaxInputBytes)) throw ArchivoCrecido{*total};
        return static_cast<std::size_t>(leidos);
    };
    fuente.rewind = [&archivo, total] {
        archivo.seek(0);
        *total = 0;
    };
    return fuente;
}
}  // namespace

// Reads a data file into the table, asking the unit question where the file's units differ
// from the selected ones. Shared by the load button, dropped files and the recent files.
void Ventana::cargarRuta(const QString& ruta) {
    // Named in every refusal of this load; cleared however the load ends.
    if (kv::isProjectPath(ruta.toStdString())) {
        if (puedeDescartar()) abrirProyectoRuta(ruta);
        return;
    }
    if (sonResumenes({ruta})) {
        cargarResumenes({ruta});
        return;
    }
    rutaEnCarga = ruta;
    struct Olvidar {
        QString& ruta;
        ~Olvidar() { ruta.clear(); }
    } olvidar{rutaEnCarga};
    QFile archivo(ruta);
    if (!abrirArchivoDatos(ruta, archivo)) return;
    kv::InputFile datosArchivo;
    try {
        kv::ByteSource fuente = fuenteArchivo(archivo);
        datosArchivo = kv::readInputFile(fuente);
    } catch (const ArchivoCrecido& e) {
        errorCarg(textos::kArchivoGrande.en(idioma)
                      .arg(e.bytes / (1024 * 1024))
                      .arg(static_cast<qint64>(kv::kMaxInputBytes) / (1024 * 1024)));
        return;
    } catch (const kv::CsvError& e) {
        errorCarg(detalleCsv(e, idioma));
        return;
    } catch (const std::exception& e) {
        errorCarg(QString::fromUtf8(e.what()));
        return;
    }

    std::vector<bool> excluidas(datosArchivo.rowCount, false);
    if (!marcasExclusion(datosArchivo, excluidas)) return;
    // The file reads: only now is the edited table at stake, and only when it holds something.
    if (tablaConDatos() && !puedeDescartar()) return;
    const auto seleccion = comboBox_2->currentIndex() == 1 ? kv::Units::SI : kv::Units::US;
    unidadesSeleccionadas = qs(seleccion == kv::Units::SI ? kv::kTagSI : kv::kTagUS);
    const kv::LayoutDecision decision = kv::decideLayout(datosArchivo, seleccion);
    if (decision.action == kv::LayoutAction::Invalid) {
        QString detalle = textos::kEncabezadoEncontrado.en(idioma).arg(qs(kv::headerFound(datosArchivo)));
        if (decision.problem == kv::LayoutProblem::MixedUnits)
            detalle += QLatin1Char('\n') + textos::kEncabezadoMezcla.en(idioma);
        else if (decision.problem == kv::LayoutProblem::UnitOutOfPlace)
            detalle += QLatin1Char('\n') + textos::kEncabezadoFueraDeSitio.en(idioma);
        errorCarg(detalle);
        return;
    }
    if (decision.action == kv::LayoutAction::AskUnitQuestion) {
        unidadesArchivo = qs(decision.fileUnits == kv::Units::SI ? kv::kTagSI : kv::kTagUS);
        if (errorUnidadesArchivo(unidadesSeleccionadas, unidadesArchivo) != 0) return;
        // The file's values are in its own units already: nothing to convert.
        cambioUnidadesInterno = true;
        comboBox_2->setCurrentIndex(static_cast<int>(decision.fileUnits));
        cambioUnidadesInterno = false;
    }

    const kv::LoadPlan plan = kv::planLoad(datosArchivo, decision.columns);
    // The file replaces the table: rows kept beyond the old count are forgotten, not restored.
    olvidarFilasOcultas();
    spinBox->setValue(plan.rowCount);
    olvidarFilasOcultas();
    le_temp->setText(QString::fromStdString(plan.tref));
    const int filas = std::min(static_cast<int>(plan.cells.size()), tableWidget->rowCount());
    for (int i = 0; i < filas; ++i) {
        for (int c = 0; c < 4; ++c)
            tableWidget->setItem(i, c, new QTableWidgetItem(QString::fromStdString(plan.cells[i][c])));
        excluirFila(i, static_cast<std::size_t>(i) < excluidas.size() && excluidas[static_cast<std::size_t>(i)],
                    QString());
    }
    // Rows of a data file carry no quality indicators, nor the mixture any specimen records.
    calidadFilas.clear();
    if (!proyecto.mixtures.empty()) proyecto.mixtures[static_cast<std::size_t>(mezclaActual)].specimens.clear();
    pintarExclusiones();
    cargarProbetas(datosArchivo, filas);
    // The rows are in their file: unsaved only when they went into a saved project or beside
    // other mixtures, which are in no file yet.
    setWindowModified(!rutaProyecto.isEmpty() || proyecto.mixtures.size() > 1);
    if (!isWindowModified()) borrarRecuperacion();
    compData->setEnabled(true);
    resButton->setEnabled(true);
    resButton2->setEnabled(true);
    saveButt->setEnabled(true);
    if (plan.rowsLeftOut > 0) avisoFilasOmitidas(plan.rowsLeftOut);
    cargaTerminada(ruta);
}

// The optional "Excluir"/"Exclude" column: a row marked 1, x, sí, yes or true is loaded
// excluded from the fit. Another mark is refused with its row and column, not guessed.
bool Ventana::marcasExclusion(const kv::InputFile& archivo, std::vector<bool>& excluidas) {
    const std::optional<std::size_t> columna = kv::optionalColumns(archivo).exclude;
    if (!columna) return true;
    const kv::Column& c = archivo.columns[*columna];
    for (std::size_t r = 0; r < excluidas.size() && r < c.cells.size(); ++r) {
        if (!c.cells[r]) continue;
        const std::optional<bool> marca = kv::excludeMark(*c.cells[r]);
        if (!marca) {
            errorCarg(tr("Fila %1, columna «%2»: «%3» no es una marca de exclusión (1, x, sí, yes o true excluyen "
                         "la fila; vacía, la mantiene).")
                          .arg(r + 1)
                          .arg(QString::fromStdString(c.name), QString::fromStdString(*c.cells[r]).left(40)));
            return false;
        }
        excluidas[r] = *marca;
    }
    return true;
}

// Opens a data file, or gives false after the warning. Only a regular file of at most
// kMaxInputBytes is opened: a FIFO would freeze the window and a device never end, and a huge
// file is no data file of this program. A file that has vanished is ignored, as before.
bool Ventana::abrirArchivoDatos(const QString& ruta, QFile& archivo) {
    const QFileInfo info(ruta);
    if (!info.exists()) return false;
    if (!info.isFile()) {
        errorCarg(textos::kNoEsArchivo.en(idioma).arg(QDir::toNativeSeparators(ruta)));
        return false;
    }
    constexpr qint64 kMiB = 1024 * 1024;
    if (info.size() > static_cast<qint64>(kv::kMaxInputBytes)) {
        errorCarg(textos::kArchivoGrande.en(idioma)
                      .arg(info.size() / kMiB)
                      .arg(static_cast<qint64>(kv::kMaxInputBytes) / kMiB));
        return false;
    }
    if (!archivo.open(QIODevice::ReadOnly)) {
        errorCarg(archivo.errorString());
        return false;
    }
    return true;
}

// The table holds at most 999 rows; a longer file is loaded in part and the user told so.
void Ventana::avisoFilasOmitidas(std::size_t omitidas) {
    const QString n = QString::number(static_cast<qulonglong>(omitidas));
    avisoArchivo(textos::kAdvertencia.en(idioma), textos::kFilasOmitidas.en(idioma).arg(kv::kMaxRows).arg(n));
}

// ---------------------------------------------------------------- results export

// The content is assembled from the window as it is at the click, before the dialog opens.
void Ventana::save() {
    const QString titulo = textos::kAdvertencia.en(idioma);
    if (!solucion) {
        avisoArchivo(titulo, textos::diseno::kSinResultados.en(idioma));
        return;
    }
    // Method, units, counts and numbers of the solve shown, whatever the selectors say now.
    const kv::Solution& s = *solucion;
    kv::ResultsInput in;
    in.method = std::string(kv::methodName(s.input.shift.method));
    in.rowCount = static_cast<int>(s.input.data.size());
    const QLineEdit* campos[7] = {lineEdit, lineEdit_2, lineEdit_3, lineEdit_4, lineEdit_5, le_r2, le_sesy};
    for (int i = 0; i < 7; ++i) in.shown[i] = campos[i]->text().toStdString();
    in.noVariation = s.stats.noVariation;
    in.frequencyText = le_f->text().toStdString();
    in.modulusText = le_m->text().toStdString();
    in.units = s.input.units;
    in.curveFrequencies = s.curve.xC;
    in.curveModuli = s.curve.EC;
    in.labFrequencies = s.pointsWr;
    in.labModuli = s.pointsE;
    const kv::Language lengua = textos::ingles(idioma) ? kv::Language::English : kv::Language::Spanish;
    try {
        kv::resultsFile(s, in, lengua);  // refuses shown texts that are not numbers before the dialog opens
    } catch (const std::exception&) {
        avisoArchivo(titulo, textos::kResultadosNoValidos.en(idioma));
        return;
    }
    kv::CsvDialect dialecto = kv::CsvDialect::Comma;
    const QString ruta = guardarCsv(rutaSugerida(dirResultadosCSV, QStringLiteral("Resultados.csv")), dialecto);
    if (ruta.isEmpty()) return;
    recordarDirectorio(dirResultadosCSV, kKeyResultados, ruta);
    if (escribirArchivo(ruta, kv::resultsFile(s, in, lengua, dialecto)))
        confirmarEnEstado(textos::kEstadoExportado.en(idioma).arg(QDir::toNativeSeparators(ruta)));
}
