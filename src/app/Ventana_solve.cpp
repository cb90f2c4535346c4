// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ventana.h"

#include <QAction>
#include <QColor>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <utility>

#include "PestanaSolucion.h"
#include "TablaEntrada.h"
#include "errorTexts.h"
#include "modelos.h"
#include "pestana.h"
#include "numbers.h"
#include "texts.h"

namespace {

constexpr int kTabSolucion = 2;

double leerNumero(QLineEdit* campo) {
    const kv::TypedNumber v = kv::readTypedNumber(campo->text().toStdString());
    if (!v.value) throw ErrorEntrada(campo, campo->text(), v.maybeThousands);
    return *v.value;
}

QString fijo(double v, int decimales) { return QString::fromStdString(kv::formatFixed(v, decimales)); }

}  // namespace

kv::SolveInput Ventana::leerEntrada() const {
    kv::SolveInput in = tablaEntrada->entrada(ajustarMedias, limiteCv, toleranciaK);
    in.tref = leerNumero(le_temp);
    const auto claves = kvapp::clavesDesplazamiento();
    const int indice = comboBox->currentIndex();
    if (indice < 0 || indice >= int(claves.size())) throw kv::ComputationError(kv::Reason::UnknownShift);
    const std::string desplazamiento = claves[std::size_t(indice)];
    in.model = modeloElegido();
    if (in.model == "sigmoid" && desplazamiento == "arrhenius") {
        in.shift = kv::Shift::arrhenius();
    } else if (in.model == "sigmoid" && desplazamiento == "wlf") {
        // C2 is a difference of absolute temperatures (K) in either unit system, so both
        // constants go to the fit unchanged; fitted, they are only the first guess.
        const double c1 = leerNumero(lineC1);
        const double c2 = leerNumero(lineC2);
        in.shift = chkAjustarC->isChecked() ? kv::Shift::wlfFitted(c1, c2) : kv::Shift::wlf(c1, c2);
    } else {
        // Any other pair is a catalogue fit; WLF's typed constants are held there unless they
        // are to be fitted (then the catalogue starts from the data).
        in.shiftKey = desplazamiento;
        if (desplazamiento == "wlf" && !chkAjustarC->isChecked())
            in.held = {{"C1", leerNumero(lineC1)}, {"C2", leerNumero(lineC2)}};
    }
    in.fit = metodoAjuste;
    // The quality indicators of rows from summary files go with the solve to its exports (not
    // with the means, which are no one test's points).
    if (!ajustarMedias && !calidadFilas.empty()) {
        const std::vector<kv::ProjectRow> filas = tablaEntrada->filasProyecto();
        if (filas.size() == in.data.size()) {
            for (const kv::ProjectRow& f : filas) {
                const auto q = calidadFilas.find(claveCalidad(f));
                in.quality.push_back(q == calidadFilas.end() ? kv::QualityIndicators{} : q->second);
            }
        }
    }
    return in;
}

// Everything is computed before any widget is written: a failure anywhere leaves the
// fields, their colours, the note, the plot, the kept results and the tab as they were.
void Ventana::solve() {
    kv::Solution sol;
    try {
        sol = kv::solve(leerEntrada());
    } catch (const std::exception& e) {
        mostrarFallo(e);
        return;
    }

    solucion = std::move(sol);
    solucionDesactualizada = false;
    btnCopiarParametros->setEnabled(true);
    aCopiarParametros->setEnabled(true);
    aInforme->setEnabled(true);
    escribirTextosUnidades(false);  // the modulus captions follow the new results' units
    mostrarPestanas();  // the Solution tab and the Checkup tab's model curves among them
    ponerAceleradores();  // the result tabs' buttons were just written (and built, the first time)
    tabWidget->setCurrentIndex(kTabSolucion);
}

// The warning names the cell or field and the text found, and the engine's reason where the
// engine refused a value that reads as a number; the cell or field is selected so the fault
// can be mended at once.
void Ventana::mostrarFallo(const std::exception& e) {
    // The field a refusal of the settings concerns: Tref, or the first WLF constant that is
    // not a finite number.
    const auto campoDelRechazo = [this](kv::Reason r) -> QLineEdit* {
        switch (r) {
        case kv::Reason::ReferenceNotFinite:
        case kv::Reason::ReferenceBelowAbsoluteZero:
        case kv::Reason::ReferenceNoReciprocal: return le_temp;
        case kv::Reason::WlfConstantsNotFinite: return std::isfinite(leerNumero(lineC1)) ? lineC2 : lineC1;
        default: return nullptr;
        }
    };
    int fila = -1, columna = -1;
    QLineEdit* campo = nullptr;
    QString texto, razon;
    if (const auto* entrada = dynamic_cast<const ErrorEntrada*>(&e)) {
        fila = entrada->fila;
        columna = entrada->columna;
        campo = entrada->campo;
        texto = entrada->texto;
        if (entrada->miles) razon = textos::kMiles.en(idioma).arg(texto.trimmed());
    } else if (const auto* rechazo = dynamic_cast<const kv::ComputationError*>(&e)) {
        const kv::Refusal& r = rechazo->refusal();
        razon = errores::textoRechazo(r, idioma);
        fila = filaDeTabla(r.row - 1);  // the engine's data rows are the table's rows, or its means
        columna = static_cast<int>(r.column);
        campo = campoDelRechazo(r.reason);
        if (fila >= 0 && columna >= 0 && fila < tableWidget->rowCount()) {
            const QTableWidgetItem* celda = tableWidget->item(fila, columna);
            texto = celda ? celda->text() : QString();
        } else if (campo) {
            texto = campo->text();
        }
    } else {
        razon = QString::fromUtf8(e.what());
    }
    QString donde;
    if (fila >= 0 && columna >= 0)
        donde = textos::kFila.en(idioma).arg(fila + 1) + QStringLiteral(", ") +
                textos::kColumnas[std::min(columna, 3)].en(idioma);
    else if (campo)
        donde = (campo == lineC1   ? textos::kCampoC1
                 : campo == lineC2 ? textos::kCampoC2
                                   : textos::kCampoTref)
                    .en(idioma);
    QStringList detalle;
    if (!donde.isEmpty()) detalle << textos::kDetalleCampo.en(idioma).arg(donde, texto);
    if (!razon.isEmpty()) detalle << razon;

    if (fila >= 0 && fila < tableWidget->rowCount()) {
        tabWidget->setCurrentIndex(0);
        tableWidget->setCurrentCell(fila, std::max(columna, 0));
        tableWidget->scrollToItem(tableWidget->item(fila, std::max(columna, 0)));
    } else if (campo) {
        tabWidget->setCurrentIndex(0);
        campo->setFocus();
        campo->selectAll();
    }
    errorD(detalle.join(QLatin1Char('\n')));
}

// The modulus at the typed frequency, at Tref, in the last solve's units: from the solve's
// full-precision parameters, or from the parameter fields as shown once someone has edited
// them. A frequency that is empty, not a number, not finite, zero or negative clears le_m, so
// no modulus stands beside a frequency it was not computed for.
void Ventana::valueFrec() {
    std::optional<double> modulo;
    const std::optional<double> f = kv::readTypedNumber(le_f->text().toStdString()).value;
    if (solucion && f && std::isfinite(*f) && *f > 0.0) {
        QLineEdit* campos[] = {lineEdit, lineEdit_2, lineEdit_3, lineEdit_4, lineEdit_5};
        QStringList mostrados;
        for (QLineEdit* c : campos) mostrados << c->text();
        try {
            if (mostrados == parametrosMostrados || solucion->catalogue) {
                modulo = kv::modulusAt(*solucion, *f);
            } else {
                kv::Theta parametros;
                for (std::size_t i = 0; i < 5; ++i) parametros[i] = leerNumero(campos[i]);
                modulo = kv::datFrec(parametros, *f);
            }
        } catch (const std::exception&) {
            modulo.reset();
        }
    }
    le_m->setText(modulo && std::isfinite(*modulo) ? fijo(*modulo, kv::kModulusDecimals) : QString());
}

// Every result tab shows the new solve and the project, in the order they are listed (the
// Solution tab draws its band after the Design tab computed the uncertainty); then the plot
// toolbars of tabs built just now get their texts and status messages.
void Ventana::mostrarPestanas() {
    const kv::Solution* s = solucion ? &*solucion : nullptr;
    const kv::Project p = proyectoDeVentana();
    for (kvapp::PestanaResultado* t : pestanas) {
        t->mostrar(s, idioma);
        t->mostrarProyecto(p, mezclaActual, idioma);
    }
    prepararBarras();
}

void Ventana::traducirPestanas() {
    for (kvapp::PestanaResultado* t : pestanas) {
        tabWidget->setTabText(tabWidget->indexOf(t->pagina()), t->rotuloPestana(idioma));
        t->traducir(idioma);
    }
    mostrarPestanas();
}

void Ventana::errorD(const QString& detalle) {
    if (idioma != QLatin1String("Es") && idioma != QLatin1String("In")) return;
    QMessageBox aviso(QMessageBox::Warning, textos::kErrorTitulo.en(idioma), textos::kErrorTexto.en(idioma),
                      QMessageBox::Ok, this);
    aviso.setInformativeText(detalle);
    aviso.exec();
}
